// --convert and --preview: the GEDCOM reader run without a terminal. The
// reader's window is read at every wait for a key and its lines become plain
// lines: those of the reader's own window on standard output, those of a
// message box above it on standard error. Each wait is answered with N, so
// that an existing database directory is kept and the next digit taken.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "db/database.h"
#include "gedcom/gedcom.h"
#include "pictures/pictures.h"
#include "platform/cp437.h"
#include "platform/dos/dos.h"
#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "shell/shell.h"

namespace {

// A reading that waits more often than this is stuck on a question.
constexpr int MAX_WAITS = 50;

struct batch_line {
    std::string text;
    bool message;  // from a box above the reader's window
};
std::vector<batch_line> lines;
std::vector<std::string> last_seen;  // the reader's window rows as last read
int waits;

// A row of the screen between two columns, blanks at both ends cut, as UTF-8.
std::string screen_text(int row, int left, int right) {
    std::string text = screen_row_utf8(row, left, right);
    size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    if (a == std::string::npos) return "";
    text = text.substr(a, b - a + 1);
    // A batch run waits for no key: "..., press any key..." loses its end.
    const std::string key_prompt = "press any key...";
    if (text.size() >= key_prompt.size()) {
        size_t at = text.size() - key_prompt.size();
        bool prompt = true;
        for (size_t i = 0; i < key_prompt.size(); ++i)
            prompt &= std::tolower(static_cast<unsigned char>(text[at + i])) == key_prompt[i];
        if (prompt) {
            while (at > 0 && (text[at - 1] == ' ' || text[at - 1] == ',')) --at;
            text.resize(at);
        }
    }
    return text;
}

// Takes the new lines of the window on top.
void take_lines() {
    int top, left, bottom, right;
    win_get_position(&top, &left, &bottom, &right);
    bool message = win_count() > 1;
    std::vector<std::string> rows;
    for (int row = top + 1; row < bottom; ++row) rows.push_back(screen_text(row, left + 1, right - 1));
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].empty()) continue;
        if (!message && i < last_seen.size() && last_seen[i] == rows[i]) continue;
        lines.push_back({rows[i], message});
    }
    if (!message) last_seen = rows;
}

int answer() {
    if (++waits > MAX_WAITS) throw headless_out_of_keys();
    take_lines();
    return term_key_to_pc('N', false);
}

void print_names() {
    for (int i = 0; preview_names[i]; ++i) lines.push_back({cp437_to_utf8(preview_names[i]), false});
}

// The reason a host file cannot be read, or null when it can.
const char* unreadable(const char* file) {
    int fd = open(file, O_RDONLY);
    if (fd < 0) return std::strerror(errno);
    struct stat st;
    const char* why = nullptr;
    char byte;
    if (fstat(fd, &st) != 0)
        why = std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        why = std::strerror(EISDIR);
    else if (!S_ISREG(st.st_mode))
        why = "not a regular file";
    else if (read(fd, &byte, 1) < 0)
        why = std::strerror(errno);
    close(fd);
    return why;
}

// The reason no directory can be made in the host directory, or null.
const char* unwritable(const char* dir) {
    struct stat st;
    if (stat(dir, &st) != 0) return std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
    if (access(dir, W_OK | X_OK) != 0) return std::strerror(errno);
    return nullptr;
}

// Whether every database directory name of the GEDCOM file is taken in C:\,
// so that the reader could only ask in vain about each; the first and the
// last name go to first and last.
bool every_digit_taken(const char* dos_path, char* first, char* last) {
    char name[12], dos_dir[16], host[PATH_MAX];
    for (int digit = 0; digit < DATABASE_DIGITS; ++digit) {
        database_dir_name(dos_path, digit, name);
        std::snprintf(dos_dir, sizeof dos_dir, "C:\\%s", name);
        if (dos_host_path(dos_dir, false, host, sizeof host) != 0) return false;
        if (digit == 0) std::strcpy(first, name);
    }
    std::strcpy(last, name);
    return true;
}

std::string parent_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

}  // namespace

int batch_read(const char* host_file, const char* into, bool preview, bool wide) {
    ged_wide_wanted = wide;
    if (const char* why = unreadable(host_file)) {
        std::fprintf(stderr, "kinscribe: cannot read %s: %s\n", host_file, why);
        return 1;
    }
    char* real = realpath(host_file, nullptr);
    std::string file = real ? real : host_file;
    std::free(real);
    std::string file_dir = parent_of(file);
    std::string name = file.substr(file.rfind('/') + 1);
    std::string target = into ? into : file_dir;
    if (const char* why = preview ? nullptr : unwritable(target.c_str())) {
        std::fprintf(stderr, "kinscribe: cannot make a database in %s: %s\n", target.c_str(), why);
        return 1;
    }
    // Drive C: is where the database is made; the file is on D: when it lies elsewhere.
    dos_reset();
    dos_mount(2, target.c_str());
    char c_host[PATH_MAX], d_host[PATH_MAX];
    bool same =
        realpath(target.c_str(), c_host) && realpath(file_dir.c_str(), d_host) && std::strcmp(c_host, d_host) == 0;
    int drive = same ? 2 : 3;
    if (!same) dos_mount(drive, file_dir.c_str());
    char dos_name[13];
    char dir[4] = {static_cast<char>('A' + drive), ':', '\\', 0};
    if (dos_name_of(dir, name.c_str(), dos_name, sizeof dos_name) != 0) {
        std::fprintf(stderr, "kinscribe: cannot read %s: the file has no name the program can use\n", host_file);
        return 1;
    }
    std::string dos_path = std::string(dir) + dos_name;
    char first[12], last[12];
    if (!preview && every_digit_taken(dos_path.c_str(), first, last)) {
        std::fprintf(stderr, "kinscribe: All ten database directories %s to %s exist; remove one\n", first, last);
        return 1;
    }

    headless_start();
    headless_answer_with(answer);
    ged_photo_attacher = attach_named_photos;
    preview_mode = preview ? 1 : 0;
    struct timespec before[DATABASE_DIGITS], after[DATABASE_DIGITS];
    database_times(dos_path.c_str(), before);
    bool done = false;
    try {
        done = read_gedcom_path(dos_path.c_str(), print_names) == 0;
    } catch (const headless_exit&) {
    } catch (const headless_out_of_keys&) {
        lines.push_back({"the reading stopped at a question that has no answer here", true});
    }
    if (done && !preview) {
        // A reading that stopped short leaves no database behind.
        database_times(dos_path.c_str(), after);
        done = database_written_between(before, after) >= 0;
    }
    for (const batch_line& l : lines) {
        if (l.message || !done)
            std::fprintf(stderr, "kinscribe: %s\n", l.text.c_str());
        else
            std::printf("%s\n", l.text.c_str());
    }
    std::string out = headless_stdout();
    if (!out.empty()) std::fputs(out.c_str(), stderr);
    if (!done && lines.empty()) std::fprintf(stderr, "kinscribe: %s: no database was made\n", host_file);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "kinscribe: cannot write to standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return done ? 0 : 1;
}
