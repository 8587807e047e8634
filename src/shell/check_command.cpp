// --check: the full check of a database directory, without a screen.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "db/check_database.h"
#include "shell/shell.h"

// A path that cannot be examined or is no directory gives status 1 and a message on standard
// error; report and verdict go to standard output.
int check_command(const char* host_dir) {
    struct stat st;
    // ENOTDIR is supplied by hand because stat succeeds on a plain file and sets no error.
    int why = stat(host_dir, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (why) {
        std::fprintf(stderr, "kinscribe: cannot check %s: %s\n", host_dir, std::strerror(why));
        return 1;
    }
    std::vector<std::string> report;
    int damaged = database_check_full(host_dir, &report);
    for (const std::string& line : report) std::printf("%s\n", line.c_str());
    std::printf("%s: %s\n", host_dir, damaged ? "damaged" : "whole");
    std::fflush(stdout);
    return damaged ? CHECK_DAMAGED_STATUS : 0;
}
