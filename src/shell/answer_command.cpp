// --relate, --verify, --duplicates, --descendants and --ancestors: an answer
// about the database in a host directory, printed in UTF-8 without a screen.
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "db/database.h"
#include "platform/cp437.h"
#include "platform/dos/dos.h"
#include "platform/headless/headless.h"
#include "platform/romanise.h"
#include "platform/term/term.h"
#include "reports/answers.h"
#include "search/subject_search.h"
#include "shell/shell.h"

namespace {

// A question on the way (a damaged database offered for converting again)
// is declined; one asked again and again ends the run.
constexpr int MAX_WAITS = 20;
int waits;
int decline() {
    if (++waits > MAX_WAITS) throw headless_out_of_keys();
    return PC_ESC;
}

// Most persons listed for a name that several share.
constexpr int MATCHES_MAX = 200;

// The database directory as drive C:'s, opened; false with a message.
bool open_host_database(const char* host_dir) {
    char* real = realpath(host_dir, nullptr);
    struct stat st;
    int why = !real ? errno : stat(real, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (why) {
        std::fprintf(stderr, "kinscribe: cannot open %s: %s\n", host_dir, std::strerror(why));
        std::free(real);
        return false;
    }
    std::string path = real;
    std::free(real);
    std::size_t slash = path.rfind('/');
    std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    dos_reset();
    char dos_name[13] = "";
    if (path == "/" || dos_mount(2, parent.c_str()) != 0 || dos_set_drive(2) != 0 ||
        dos_name_of("C:\\", path.substr(slash + 1).c_str(), dos_name, sizeof dos_name) != 0) {
        std::fprintf(stderr, "kinscribe: cannot open %s: the program cannot see it\n", host_dir);
        return false;
    }
    int opened = open_database_at((std::string("C:\\") + dos_name).c_str());
    if (opened == 0) return true;
    if (opened == -2)
        std::fprintf(stderr, "kinscribe: %s: the database is damaged (kinscribe --check %s tells more)\n", host_dir,
                     host_dir);
    else
        std::fprintf(stderr, "kinscribe: %s: no database there\n", host_dir);
    return false;
}

void print_lines(const std::vector<std::string>& lines, FILE* to = stdout) {
    for (const std::string& line : lines) std::fprintf(to, "%s\n", cp437_to_utf8(line).c_str());
}

// The person the argument names: its id, or 0 after saying why there is
// none (*status 1) or listing those it could be (*status 4).
int person_named(const char* text, const char* host_dir, int* status) {
    // Typed in UTF-8, looked up as the name line's PC text: romanised where
    // the set lacks the script, as the records hold the names.
    int length = static_cast<int>(std::strlen(text));
    std::vector<char> typed(static_cast<size_t>(length) * 8 + 16);
    romanise_cp437(text, length, typed.data(), static_cast<int>(typed.size()));
    int ids[MATCHES_MAX];
    int count = look_up_persons(typed.data(), ids, MATCHES_MAX);
    if (count == 1) return ids[0];
    if (count == 0) {
        std::fprintf(stderr, "kinscribe: nobody in %s is %s\n", host_dir, text);
        *status = 1;
        return 0;
    }
    std::fprintf(stderr, "kinscribe: %d persons match %s; name one by id:\n", count, text);
    std::vector<std::string> lines;
    for (int k = 0; k < count; ++k) lines.push_back(person_line(ids[k]));
    print_lines(lines);
    *status = ANSWER_SEVERAL_STATUS;
    return 0;
}

int answer_open(command_action action, const char* host_dir, const char* first, const char* second) {
    if (!open_host_database(host_dir)) return 1;
    int status = 0;
    std::vector<std::string> lines;
    switch (action) {
    case RUN_VERIFY:
        lines = mistakes_answer();
        if (!lines.empty()) status = CHECK_DAMAGED_STATUS;
        break;
    case RUN_DUPLICATES: lines = duplicates_answer(); break;
    case RUN_DUMP: lines = dump_records(); break;
    default: {
        int a = person_named(first, host_dir, &status);
        int b = a && second ? person_named(second, host_dir, &status) : 0;
        if (!a || (second && !b)) break;
        lines = action == RUN_RELATE      ? relationship_answer(a, b)
                : action == RUN_ANCESTORS ? ancestors_answer(a)
                                          : descendants_answer(a);
    }
    }
    print_lines(lines);
    close_database(1);
    return status;
}

}  // namespace

int answer_command(command_action action, const char* host_dir, const char* first, const char* second) {
    headless_start();
    waits = 0;
    headless_answer_with(decline);
    int status = 1;
    try {
        status = answer_open(action, host_dir, first, second);
    } catch (const headless_out_of_keys&) {
        std::fprintf(stderr, "kinscribe: %s: stopped at a question that has no answer here\n", host_dir);
    } catch (const headless_exit&) {
    }
    std::string out = headless_stdout();
    if (!out.empty()) std::fputs(out.c_str(), stderr);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "kinscribe: cannot write to standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return status;
}
