// Finding the databases already made from a GEDCOM file, by the time their
// person records were written; a directory that fails its check is none.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "db/check_database.h"
#include "db/database.h"

// Tells which databases a GEDCOM file produced by comparing modification times of indiv.dta, down
// to the nanosecond. database_times fills an array indexed by digit, leaving zero where no regular
// file is found. The other two functions scan such arrays for the latest time that qualifies and
// return its digit, or -1. Equal times keep the lower digit, since the comparison is strict.
static bool later(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

void database_times(const char* path, struct timespec times[DATABASE_DIGITS]) {
    for (int digit = 0; digit < DATABASE_DIGITS; ++digit) {
        times[digit] = {};
        char dir[12], records[24], host[4096];
        database_dir_name(path, digit, dir);
        std::snprintf(records, sizeof records, "%s\\indiv.dta", dir);
        struct stat st;
        if (dos_host_path(records, false, host, sizeof host) != 0 || stat(host, &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // Only a directory that passes the check on open counts as a database.
        *std::strrchr(host, '/') = 0;
        database_fault fault;
        if (database_check_open(host, &fault) == 0) times[digit] = st.st_mtim;
    }
}

int database_written_between(const struct timespec before[DATABASE_DIGITS],
                             const struct timespec after[DATABASE_DIGITS]) {
    int newest = -1;
    for (int digit = 0; digit < DATABASE_DIGITS; ++digit) {
        bool written = after[digit].tv_sec != 0 || after[digit].tv_nsec != 0;
        bool changed = after[digit].tv_sec != before[digit].tv_sec || after[digit].tv_nsec != before[digit].tv_nsec;
        // A file gone since the first look has a zero time and is passed over. Times 5, 0, 7
        // becoming 5, 9, 8 give digit 1.
        if (written && changed && (newest < 0 || later(after[digit], after[newest]))) newest = digit;
    }
    return newest;
}

int database_newest_after(const struct timespec times[DATABASE_DIGITS], const struct timespec& after) {
    int newest = -1;
    for (int digit = 0; digit < DATABASE_DIGITS; ++digit)
        if (later(times[digit], after) && (newest < 0 || later(times[digit], times[newest]))) newest = digit;
    return newest;
}
