// Starting on a file or a database named on the command line: drive C: is
// the directory that holds it, and View families starts on it before the main
// menu first waits. A GEDCOM file opens the newest database made from it
// that is younger than the file, and is converted first when there is none.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "db/database.h"
#include "gedcom/gedcom.h"
#include "platform/dos/dos.h"
#include "shell/shell.h"

namespace {

std::string start_dos_path;  // the file or the database directory, on drive C:
bool start_on_file;
struct timespec file_time;

// The file's database to open: the newest younger than the file, else the
// one that converting it now makes; -1 when there is none (the reader said why).
int database_digit() {
    struct timespec before[DATABASE_DIGITS], after[DATABASE_DIGITS];
    database_times(start_dos_path.c_str(), before);
    int digit = database_newest_after(before, file_time);
    if (digit >= 0) return digit;
    preview_mode = 0;
    if (read_gedcom_path(start_dos_path.c_str(), show_preview_names) != 0) return -1;
    // Taken by what was written, not by the file's time, which may lie ahead of the clock.
    database_times(start_dos_path.c_str(), after);
    return database_written_between(before, after);
}

void start_on_path() {
    if (!start_on_file) {
        view_families_in(start_dos_path.c_str());
        return;
    }
    int digit = database_digit();
    if (digit < 0) return;
    char dir[12];
    database_dir_name(start_dos_path.c_str(), digit, dir);
    view_families_in(dir);
}

}  // namespace

int start_path_prepare(const char* host_path) {
    char* real = realpath(host_path, nullptr);
    struct stat st;
    if (!real || stat(real, &st) != 0) {
        std::fprintf(stderr, "kinscribe: cannot open %s: %s\n", host_path, std::strerror(errno));
        std::free(real);
        return 1;
    }
    std::string path = real;
    std::free(real);
    start_on_file = !S_ISDIR(st.st_mode);
    if (start_on_file && (!S_ISREG(st.st_mode) || access(path.c_str(), R_OK) != 0)) {
        std::fprintf(stderr, "kinscribe: cannot read %s: %s\n", host_path,
                     S_ISREG(st.st_mode) ? std::strerror(errno) : "not a regular file");
        return 1;
    }
    file_time = st.st_mtim;
    // The root of the host has no parent: it is drive C: itself.
    size_t slash = path.rfind('/');
    std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    std::string name = path.substr(slash + 1);
    if (dos_mount(2, parent.c_str()) != 0 || dos_set_drive(2) != 0) {
        std::fprintf(stderr, "kinscribe: cannot open %s: %s\n", host_path, std::strerror(ENOTDIR));
        return 1;
    }
    char dos_name[13] = "";
    if (!name.empty() && dos_name_of("C:\\", name.c_str(), dos_name, sizeof dos_name) != 0) {
        std::fprintf(stderr, "kinscribe: cannot open %s: the program cannot see it\n", host_path);
        return 1;
    }
    start_dos_path = std::string("C:\\") + dos_name;
    start_up_first = start_on_path;
    return 0;
}
