// The command line: the options read with getopt_long, the usage text and the
// version.
#include <getopt.h>

#include <cstdio>
#include <cstring>

#include "shell/shell.h"

#ifndef KS_VERSION
#error "the build gives KS_VERSION"
#endif

namespace {

// The val codes getopt_long returns. Only 'h' and 'V' are also in the short option string, so -h
// and --help reach one case; the other letters just label long options. All must stay distinct,
// since the switch and option_name tell options apart by them.
constexpr int OPT_CONVERT = 'c', OPT_INTO = 'i', OPT_PREVIEW = 'p', OPT_CHECK = 'k', OPT_HELP = 'h', OPT_VERSION = 'V';
constexpr int OPT_WIDE = 'w', OPT_DUMP = 'D';
constexpr int OPT_RELATE = 'r', OPT_VERIFY = 'v', OPT_DUPLICATES = 'd', OPT_DESCENDANTS = 's', OPT_ANCESTORS = 'a';

// With a null flag field getopt_long returns val itself. The row of nulls ends the table for
// getopt_long and for the loop in option_name. Unique abbreviations are accepted too, so --desc
// means --descendants, and a new name can make an abbreviation ambiguous.
const option long_options[] = {
    {"convert", required_argument, nullptr, OPT_CONVERT},
    {"into", required_argument, nullptr, OPT_INTO},
    {"preview", required_argument, nullptr, OPT_PREVIEW},
    {"check", required_argument, nullptr, OPT_CHECK},
    {"relate", required_argument, nullptr, OPT_RELATE},
    {"verify", required_argument, nullptr, OPT_VERIFY},
    {"duplicates", required_argument, nullptr, OPT_DUPLICATES},
    {"descendants", required_argument, nullptr, OPT_DESCENDANTS},
    {"ancestors", required_argument, nullptr, OPT_ANCESTORS},
    {"dump", required_argument, nullptr, OPT_DUMP},
    {"wide", no_argument, nullptr, OPT_WIDE},
    {"help", no_argument, nullptr, OPT_HELP},
    {"version", no_argument, nullptr, OPT_VERSION},
    {nullptr, 0, nullptr, 0},
};

const char* option_name(int val) {
    for (const option* o = long_options; o->name; ++o)
        if (o->val == val) return o->name;
    return "?";
}

// fmt must hold exactly one %s, which is why fixed messages are passed as what under "%s".
// snprintf cuts a message too long for error. Fields filled earlier in the scan stay as they were,
// so action has to be looked at first.
void refuse(command_line* out, const char* fmt, const char* what) {
    out->action = RUN_USAGE_ERROR;
    std::snprintf(out->error, sizeof out->error, fmt, what);
}

// The answers about a database: each option with the persons it names after it.
struct answer_option {
    int val;
    command_action action;
    // How many operands must follow, exactly; the directory is the option's own value and is not
    // counted.
    int persons;
};
// Each val here needs a matching case label in parse_command_line, which then finds the row by
// val.
const answer_option answer_options[] = {
    {OPT_RELATE, RUN_RELATE, 2},           {OPT_VERIFY, RUN_VERIFY, 0},       {OPT_DUPLICATES, RUN_DUPLICATES, 0},
    {OPT_DESCENDANTS, RUN_DESCENDANTS, 1}, {OPT_ANCESTORS, RUN_ANCESTORS, 1}, {OPT_DUMP, RUN_DUMP, 0},
};

}  // namespace

// Works in two passes: the scan only gathers what was given, then the checks after it pick one
// action or refuse the combination. So the order of options hardly matters, except that a scan
// error returns at once, even after --help.
void parse_command_line(int argc, char** argv, command_line* out) {
    *out = command_line{};
    out->action = RUN_MENU;
    bool help = false, version = false;
    // A repeated --convert, --preview or --check simply replaces the earlier value; nothing counts
    // them.
    const char* convert = nullptr;
    const char* preview = nullptr;
    const char* check = nullptr;
    const answer_option* answer = nullptr;
    // Counts occurrences rather than kinds, so --verify A --verify B gives 2 and is refused
    // although answer points at one row.
    int answers = 0;
    opterr = 0;  // the messages are ours
    optind = 0;  // a fresh scan, also when called again
    int opt;
    // The leading colon makes a missing value come back as ':' instead of '?'. By default
    // getopt_long moves operands behind the options in argv, so after the loop they run from
    // optind to argc - 1, even when typed before an option.
    while ((opt = getopt_long(argc, argv, ":hV", long_options, nullptr)) != -1) {
        switch (opt) {
        case OPT_CONVERT: convert = optarg; break;
        case OPT_INTO: out->into = optarg; break;
        case OPT_PREVIEW: preview = optarg; break;
        case OPT_CHECK: check = optarg; break;
        case OPT_HELP: help = true; break;
        case OPT_VERSION: version = true; break;
        case OPT_WIDE: out->wide = true; break;
        case OPT_DUMP:
        case OPT_RELATE:
        case OPT_VERIFY:
        case OPT_DUPLICATES:
        case OPT_DESCENDANTS:
        case OPT_ANCESTORS:
            for (const answer_option& a : answer_options)
                if (a.val == opt) answer = &a;
            ++answers;
            out->path = optarg;
            break;
        case ':': refuse(out, "option '--%s' needs a value", option_name(optopt)); return;
        default:
            // For --help=yes optopt is 'h' and the argument just read starts with two dashes, so
            // the message names help.
            if (optopt && std::strncmp(argv[optind - 1], "--", 2) == 0) {
                refuse(out, "option '--%s' takes no value", option_name(optopt));
            } else if (optopt) {
                char shown[2] = {static_cast<char>(optopt), 0};
                refuse(out, "unknown option '-%s'", shown);
            } else {
                // An unmatched or ambiguous long name leaves optopt 0, so the argument itself is
                // shown; --ver is such a case, fitting both --verify and --version.
                refuse(out, "unknown option '%s'", argv[optind - 1]);
            }
            return;
        }
    }
    // Comes before the combination checks, so --help still answers beside options that would
    // clash, and wins over --version.
    if (help || version) {
        out->action = help ? RUN_HELP : RUN_VERSION;
        return;
    }
    int operands = argc - optind;
    if (answer) {
        if (answers > 1 || convert || preview || check || out->into || out->wide)
            return refuse(out, "option '--%s' goes alone", option_name(answer->val));
        // --relate DIR 12 leaves 1 operand where 2 are needed and is refused; --verify DIR 12 has
        // one too many.
        if (operands != answer->persons) {
            // The text has two varying parts while refuse takes one, so it is put together first.
            // The longest, for --descendants, is 73 characters.
            char need[120];
            std::snprintf(need, sizeof need, "--%s takes a database directory and %s", option_name(answer->val),
                          answer->persons == 2   ? "two persons (ids or names)"
                          : answer->persons == 1 ? "one person (an id or a name)"
                                                 : "nothing more");
            return refuse(out, "%s", need);
        }
        out->action = answer->action;
        // The count test above guarantees that these argv entries exist; path was already set in
        // the scan.
        if (answer->persons >= 1) out->first = argv[optind];
        if (answer->persons == 2) out->second = argv[optind + 1];
        return;
    }
    if (convert && preview) return refuse(out, "%s", "--convert and --preview cannot be given together");
    if (check && (convert || preview)) return refuse(out, "%s", "--check goes alone");
    // This and the next test also catch --into and --wide beside --preview or --check, since
    // convert is then null.
    if (out->into && !convert) return refuse(out, "%s", "--into goes with --convert");
    if (out->wide && !convert) return refuse(out, "%s", "--wide goes with --convert");
    // A command option has its path already and allows 0 operands; without one, 1 is allowed. For
    // two operands A B the last, B, is reported.
    if (operands > ((convert || preview || check) ? 0 : 1))
        return refuse(out, "unexpected argument '%s'", argv[argc - 1]);
    // The tests above leave at most one of the three set, so the order of these branches decides
    // nothing. With none set and no operand, RUN_MENU stays.
    if (check) {
        out->action = RUN_CHECK;
        out->path = check;
    } else if (convert) {
        out->action = RUN_CONVERT;
        out->path = convert;
    } else if (preview) {
        out->action = RUN_PREVIEW;
        out->path = preview;
    } else if (operands == 1) {
        out->action = RUN_OPEN;
        out->path = argv[optind];
    }
}

// KS_VERSION must be a string literal, since it is joined to the text at compile time.
const char* version_text() { return "kinscribe " KS_VERSION; }

const char* record_formats_text() {
    return "record formats: 1 (16-bit ids, 32,767 persons and families, 5 marriages, 15 children) and "
           "2 (wide: 32-bit ids, any number of marriages and children)";
}

const char* usage_hint_text() {
    return "Usage: kinscribe [OPTION]... [FILE.GED | DATABASE-DIRECTORY]\n"
           "Try 'kinscribe --help' for more information.\n";
}

// Written by hand, not built from the tables: a change to long_options, to the person counts in
// answer_options or to a command's exit status has to be repeated here, both in the synopsis and
// in the list below it.
const char* usage_text() {
    return "Usage: kinscribe [FILE.GED | DATABASE-DIRECTORY]\n"
           "       kinscribe --convert FILE.GED [--into DIR] [--wide]\n"
           "       kinscribe --preview FILE.GED\n"
           "       kinscribe --check DATABASE-DIRECTORY\n"
           "       kinscribe --dump DATABASE-DIRECTORY\n"
           "       kinscribe --relate DATABASE-DIRECTORY PERSON PERSON\n"
           "       kinscribe --verify | --duplicates DATABASE-DIRECTORY\n"
           "       kinscribe --descendants | --ancestors DATABASE-DIRECTORY PERSON\n"
           "       kinscribe --help | --version\n"
           "\n"
           "A genealogy viewer for GEDCOM files on an 80 x 25 text screen.\n"
           "\n"
           "  (nothing)           the main menu; drive C: is the current directory\n"
           "  FILE.GED            drive C: is the file's directory; opens the newest\n"
           "                      database made from the file, converting the file first\n"
           "                      when none is newer than it, and starts View families\n"
           "                      (a GEDZIP archive, FILE.GDZ, is read as its GEDCOM file\n"
           "                      with the photographs it holds)\n"
           "  DATABASE-DIRECTORY  starts View families on that database\n"
           "  --convert FILE.GED  converts the file without a screen into a new database\n"
           "                      directory beside it and prints the counts\n"
           "  --into DIR          with --convert: makes the database directory in DIR\n"
           "  --wide              with --convert: writes the wide record format even when\n"
           "                      the tree fits the 16-bit one\n"
           "  --preview FILE.GED  prints the counts and the sorted last names of the file\n"
           "  --dump DATABASE-DIRECTORY\n"
           "                      prints every person and family record as JSON lines\n"
           "  --check DATABASE-DIRECTORY\n"
           "                      checks every file of the database in full and prints\n"
           "                      what it finds\n"
           "  --relate DATABASE-DIRECTORY PERSON PERSON\n"
           "                      how the first person is related to the second, in the\n"
           "                      words of Show Relationships\n"
           "  --verify DATABASE-DIRECTORY\n"
           "                      the tree's mistakes: what cannot be true or is likely\n"
           "                      wrong (a child born before a parent was 12, a death\n"
           "                      before the birth, a person who is his own ancestor...)\n"
           "  --duplicates DATABASE-DIRECTORY\n"
           "                      pairs of persons who are likely the same: names that\n"
           "                      sound alike, born within 2 years of each other\n"
           "  --descendants DATABASE-DIRECTORY PERSON\n"
           "                      the register of the person's descendants, numbered\n"
           "                      1, 1.1, 1.2, 1.1.1 ... as it is printed\n"
           "  --ancestors DATABASE-DIRECTORY PERSON\n"
           "                      the ancestor list as it is printed\n"
           "                      A PERSON is an id (12) or a name found as the search\n"
           "                      finds it (\"John Smith\", \"Smith 1850\")"
           "  -h, --help          this text\n"
           "  -V, --version       the version\n"
           "\n"
           "Environment:\n"
           "  KINSCRIBE_DRIVE_<L>  a host directory that becomes drive <L>:\n"
           "                       (KINSCRIBE_DRIVE_D=/media/usb)\n"
           "  KINSCRIBE_PRINTER    where printouts go: a file they are appended to\n"
           "                       (KINSCRIBE.PRN in the root of drive C: by default),\n"
           "                       or |command, which receives each printout\n"
           "  KINSCRIBE_PRINTER_CHARSET=CP437  printouts in the PC's own bytes, not UTF-8\n"
           "  KINSCRIBE_GRAPHICS   sixel, kitty or symbols: how pictures are drawn\n"
           "\n"
           "Exit status: 0 when done, 1 when a file cannot be read or converted,\n"
           "the terminal is lost or nobody has the name given, 2 for a wrong command\n"
           "line, 3 when --check finds the database damaged or --verify finds\n"
           "mistakes, 4 when several persons have the name given (they are listed).\n";
}
