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

constexpr int OPT_CONVERT = 'c', OPT_INTO = 'i', OPT_PREVIEW = 'p', OPT_CHECK = 'k', OPT_HELP = 'h', OPT_VERSION = 'V';

const option long_options[] = {
    {"convert", required_argument, nullptr, OPT_CONVERT},
    {"into", required_argument, nullptr, OPT_INTO},
    {"preview", required_argument, nullptr, OPT_PREVIEW},
    {"check", required_argument, nullptr, OPT_CHECK},
    {"help", no_argument, nullptr, OPT_HELP},
    {"version", no_argument, nullptr, OPT_VERSION},
    {nullptr, 0, nullptr, 0},
};

const char* option_name(int val) {
    for (const option* o = long_options; o->name; ++o)
        if (o->val == val) return o->name;
    return "?";
}

void refuse(command_line* out, const char* fmt, const char* what) {
    out->action = RUN_USAGE_ERROR;
    std::snprintf(out->error, sizeof out->error, fmt, what);
}

}  // namespace

void parse_command_line(int argc, char** argv, command_line* out) {
    *out = command_line{};
    out->action = RUN_MENU;
    bool help = false, version = false;
    const char* convert = nullptr;
    const char* preview = nullptr;
    const char* check = nullptr;
    opterr = 0;  // the messages are ours
    optind = 0;  // a fresh scan, also when called again
    int opt;
    while ((opt = getopt_long(argc, argv, ":hV", long_options, nullptr)) != -1) {
        switch (opt) {
        case OPT_CONVERT: convert = optarg; break;
        case OPT_INTO: out->into = optarg; break;
        case OPT_PREVIEW: preview = optarg; break;
        case OPT_CHECK: check = optarg; break;
        case OPT_HELP: help = true; break;
        case OPT_VERSION: version = true; break;
        case ':': refuse(out, "option '--%s' needs a value", option_name(optopt)); return;
        default:
            if (optopt && std::strncmp(argv[optind - 1], "--", 2) == 0) {
                refuse(out, "option '--%s' takes no value", option_name(optopt));
            } else if (optopt) {
                char shown[2] = {static_cast<char>(optopt), 0};
                refuse(out, "unknown option '-%s'", shown);
            } else {
                refuse(out, "unknown option '%s'", argv[optind - 1]);
            }
            return;
        }
    }
    if (help || version) {
        out->action = help ? RUN_HELP : RUN_VERSION;
        return;
    }
    int operands = argc - optind;
    if (convert && preview) return refuse(out, "%s", "--convert and --preview cannot be given together");
    if (check && (convert || preview)) return refuse(out, "%s", "--check goes alone");
    if (out->into && !convert) return refuse(out, "%s", "--into goes with --convert");
    if (operands > ((convert || preview || check) ? 0 : 1))
        return refuse(out, "unexpected argument '%s'", argv[argc - 1]);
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

const char* version_text() { return "kinscribe " KS_VERSION; }

const char* usage_hint_text() {
    return "Usage: kinscribe [OPTION]... [FILE.GED | DATABASE-DIRECTORY]\n"
           "Try 'kinscribe --help' for more information.\n";
}

const char* usage_text() {
    return "Usage: kinscribe [FILE.GED | DATABASE-DIRECTORY]\n"
           "       kinscribe --convert FILE.GED [--into DIR]\n"
           "       kinscribe --preview FILE.GED\n"
           "       kinscribe --check DATABASE-DIRECTORY\n"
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
           "  --preview FILE.GED  prints the counts and the sorted last names of the file\n"
           "  --check DATABASE-DIRECTORY\n"
           "                      checks every file of the database in full and prints\n"
           "                      what it finds\n"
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
           "Exit status: 0 when done, 1 when a file cannot be read or converted\n"
           "or the terminal is lost, 2 for a wrong command line, 3 when --check\n"
           "finds the database damaged.\n";
}
