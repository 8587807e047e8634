// Creating and closing the database directory.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "db/database.h"
#include "db/manifest.h"
#include "lives/lives.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "ui/ui.h"

int preview_mode;
FILE* indiv_file;
FILE* families_file;
index_handle ind_index, fam_index, lnames_index;
index_entry person_entry, family_entry, lname_entry;
long indiv_end, families_end;
char saved_dir[DOS_CWD_SIZE];
int database_write_error;
bool database_read_only;
char created_dir[DOS_CWD_SIZE];
static char created_host[PATH_MAX];  // the host directory of the files created last

// The three indexes of a database, in the order of indexes_open.
static index_handle* const handles[3] = {&ind_index, &fam_index, &lnames_index};
static bool indexes_open[3];

// The engine's error lines are shown in a message box, which the user sees
// and answers where it happens, and which no later drawing hides.
static void show_index_error(const char* line) {
    char text[80];
    while (*line == '\n' || *line == ' ') ++line;
    std::snprintf(text, sizeof text, "%s", line);
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == '\n') text[--n] = 0;
    sorry_box(text);
}

static int index_at_host(const char* host, index_handle* handle, int dups, bool create) {
    // Set once; a caller that gave a writer of its own (a test) keeps it.
    if (!index_error_writer) index_error_writer = show_index_error;
    return create ? index_create(host, handle, dups) : index_open(host, handle, dups);
}

// The index engine opens host paths: a DOS path is resolved through the DOS
// layer first, so that an index lands where the DOS path says.
static int index_at(const char* dos_path, index_handle* handle, int dups, bool create) {
    char host[PATH_MAX];
    if (dos_host_path(dos_path, create, host, sizeof host) != 0) return 0;
    return index_at_host(host, handle, dups, create);
}

int database_index_create(const char* dos_path, index_handle* handle, int dups) {
    return index_at(dos_path, handle, dups, true);
}

int database_index_open(const char* dos_path, index_handle* handle, int dups) {
    return index_at(dos_path, handle, dups, false);
}

// The name comes from the file's own name on the host, so that a long name
// gives its first letters rather than the letters of its short DOS name.
void database_dir_name(const char* path, int digit, char* name) {
    char host[4096];
    const char* base = host;
    size_t len;
    if (dos_host_path(path, false, host, sizeof host) == 0) {
        const char* slash = std::strrchr(host, '/');
        base = slash ? slash + 1 : host;
        const char* dot = *base ? std::strrchr(base + 1, '.') : nullptr;  // a leading dot starts no extension
        len = dot ? static_cast<size_t>(dot - base) : std::strlen(base);
    } else {
        dos_split_path(path, nullptr, nullptr, host, nullptr);
        len = std::strlen(host);
    }
    size_t n = 0;
    for (size_t i = 0; i < len && n < 7; ++i) {
        char c = base[i];
        if (c == '~' || !dos_name_char(c)) continue;
        name[n++] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (n == 0) {
        std::memcpy(name, "GEDCOM", 6);
        n = 6;
    }
    name[n] = static_cast<char>('0' + digit);
    name[n + 1] = 0;
}

static void close_files() {
    forget_person_walk();
    lives_close();
    database_format_close();
    database_flush_appends();
    if (indiv_file) std::fclose(indiv_file);
    if (families_file) std::fclose(families_file);
    indiv_file = families_file = nullptr;
    for (int i = 0; i < 3; ++i) {
        if (indexes_open[i]) index_close(handles[i]);
        indexes_open[i] = false;
    }
}

static const char* const* const file_names = database_file_names;  // the five come first

void database_note_write_error(int err) {
    if (!database_write_error) database_write_error = err ? err : EIO;
}

bool database_index_written() {
    if (index_abandoned) database_note_write_error(index_io_errno);
    return !index_abandoned;
}

const char* database_write_reason() {
    if (database_write_error == ENOSPC || database_write_error == EDQUOT) return "Not enough room on the disk";
    return std::strerror(database_write_error);
}

static void finish_record_file(FILE*& f) {
    if (!f) return;
    if (!database_flush_appends()) database_note_write_error(errno);
    if (std::fflush(f) != 0 || std::ferror(f)) database_note_write_error(errno);
    if (std::fclose(f) != 0) database_note_write_error(errno);
    f = nullptr;
}

int database_finish() {
    finish_record_file(families_file);
    finish_record_file(indiv_file);
    for (int i = 0; i < 3; ++i) {
        if (!indexes_open[i]) continue;
        // Files already given up are not written again, which would only
        // fail once more with an error line each.
        if (database_write_error) {
            index_discard(handles[i]);
        } else {
            index_close(handles[i]);
            database_index_written();
        }
        indexes_open[i] = false;
    }
    close_files();
    if (!database_write_error && !database_stage_commit()) database_note_write_error(errno);
    return database_write_error;
}

void database_abandon() { database_stage_abandon(); }

// Creates the five files in a host directory, following no link.
bool database_create_files_at(const char* host_dir) {
    if (host_dir != created_host) std::snprintf(created_host, sizeof created_host, "%s", host_dir);
    database_write_error = 0;
    char path[PATH_MAX + 16];
    // The lists of a wide conversion made here before are not of these files.
    std::snprintf(path, sizeof path, "%s/%s", host_dir, WIDE_LINKS_NAME);
    unlink(path);
    std::snprintf(path, sizeof path, "%s/%s", host_dir, file_names[0]);
    families_file = database_host_fopen(path, "w+b");
    std::snprintf(path, sizeof path, "%s/%s", host_dir, file_names[1]);
    indiv_file = database_host_fopen(path, "w+b");
    if (!families_file || !indiv_file) {
        database_note_write_error(errno);
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        std::snprintf(path, sizeof path, "%s/%s", host_dir, file_names[2 + i]);
        if (index_at_host(path, handles[i], i < 2 ? 1 : 0, true) != 1) {
            database_note_write_error(index_io_errno);
            return false;
        }
        indexes_open[i] = true;
        if (!database_index_written()) return false;
        // The indexes are built whole by the conversion and written once, at their close.
        index_build_in_memory(handles[i]);
    }
    indiv_end = families_end = 0;
    return true;
}

bool database_create_files(const char* dir) {
    if (dir != created_dir) std::snprintf(created_dir, sizeof created_dir, "%s", dir);
    char host[PATH_MAX];
    if (dos_host_path(dir, false, host, sizeof host) != 0) {
        database_note_write_error(ENOENT);
        return false;
    }
    return database_create_files_at(host);
}

const char* database_created_dir() { return created_host; }

bool database_recreate_files() {
    close_files();
    if (database_create_files_at(created_host)) return true;
    close_files();
    return false;
}

int create_database(const char* path) {
    if (preview_mode) {
        win_clear(112);
        return 0;
    }
    int digit = 0;
    char dir[12];
    database_dir_name(path, digit, dir);
    if (database_replace_name) std::snprintf(dir, sizeof dir, "%.11s", database_replace_name);
    bool staged = database_replace_name && database_stage_begin(dir, path, true);
    if (database_replace_name && !staged) {
        sorry_box("Unable to create the database files.");
        return 1;
    }
    // The database is built beside its final name and put there when whole.
    while (!staged && !database_stage_begin(dir, path, false)) {
        win_printf("\n\n  Subdirectory '%s' already exists!", dir);
        win_printf("\n       Overwrite current data? ");
        int answer = ask_yes_no(0);
        if (answer == 1 && database_stage_begin(dir, path, true)) break;
        if (answer == 1) {
            sorry_box("Unable to create the database files.");
            return 1;
        }
        if (answer == -1) return 1;
        if (++digit > 9) {
            sorry_box("Unable to create subdirectory.");
            return 1;
        }
        database_dir_name(path, digit, dir);
    }
    win_clear(112);
    win_printf("\n\n   Creating new files...");
    std::snprintf(created_dir, sizeof created_dir, "%s", dir);
    if (!database_create_files_at(database_stage_dir())) {
        database_finish();
        database_abandon();
        sorry_box("Unable to create the database files.");
        return 1;
    }
    win_clear(112);
    win_printf("  Placing files in subdirectory '%s'.", dir);
    return 0;
}

// A record file for update, or for reading where it may not be written.
static FILE* open_record_file(const char* name) {
    FILE* f = database_fopen(name, "r+b");
    if (!f && (errno == EROFS || errno == EACCES || errno == EPERM)) {
        f = database_fopen(name, "rb");
        if (f) database_read_only = true;
    }
    return f;
}

static bool open_index(const char* name, int which, int dups) {
    if (index_at(name, handles[which], dups, false) != 1) return false;
    indexes_open[which] = true;
    if (handles[which]->read_only) database_read_only = true;
    return true;
}

bool database_refuses_writes() {
    if (database_read_only) sorry_box("The database is read-only.");
    return database_read_only;
}

int database_open_files() {
    database_read_only = false;
    if (!database_check_current()) return -1;
    families_file = open_record_file("families.dta");
    indiv_file = open_record_file("indiv.dta");
    bool ok = families_file && indiv_file && open_index("ind.idx", 0, 1) && open_index("fam.idx", 1, 1);
    if (ok && !open_index("lnames.idx", 2, 0)) ok = rebuild_lnames() == 1;
    // The store beside them, when the database has one: without it (made
    // before it was kept) its reads find nothing.
    char host[PATH_MAX];
    const bool located = dos_host_path(".", false, host, sizeof host) == 0;
    if (ok && located) ok = database_format_open(host);
    if (ok && located) lives_open(host);
    if (!ok) close_files();
    return ok ? 0 : -1;
}

void close_database(int restore) {
    if (!preview_mode) close_files();
    if (restore) dos_chdir(saved_dir + 2);
}

void database_opened_index(int which) { indexes_open[which] = true; }
void database_close_files() { close_files(); }
