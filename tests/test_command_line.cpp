// The command line: what each option asks for, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "shell/shell.h"

namespace {

// Builds an argument array of the shape main receives: the program name first, writable strings,
// and a closing null pointer that argc does not count. For {"--convert", "a.ged"} argc is 3 and
// the array has 4 entries. Whatever the result still points at among the arguments holds only
// until the next call, which replaces kept.
command_line parse(std::vector<std::string> args) {
    args.insert(args.begin(), "kinscribe");
    static std::vector<std::string> kept;  // getopt keeps pointers into argv
    kept = args;
    std::vector<char*> argv;
    // The pointers are taken once kept is complete, because a short string keeps its characters
    // inside the object and a growing vector would move them.
    for (std::string& a : kept) argv.push_back(a.data());
    argv.push_back(nullptr);
    command_line cl;
    parse_command_line(static_cast<int>(kept.size()), argv.data(), &cl);
    return cl;
}

// Makes a null pointer comparable, since building a std::string from null is undefined, and lets
// the checks compare contents instead of addresses.
std::string text(const char* s) { return s ? s : "(null)"; }

}  // namespace

TEST(CommandLine, EachOptionAndEachRefusal) {
    // A null path or into means the parser must leave that field null. A row with RUN_USAGE_ERROR
    // must give an error text, and its path and into are not compared.
    struct row {
        std::vector<std::string> args;
        command_action action;
        const char* path;
        const char* into;
        const char* error;  // a part of the refusal's text
    };
    const row rows[] = {
        {{}, RUN_MENU, nullptr, nullptr, nullptr},
        {{"family.ged"}, RUN_OPEN, "family.ged", nullptr, nullptr},
        {{"/data/SMITH0"}, RUN_OPEN, "/data/SMITH0", nullptr, nullptr},
        {{"--convert", "a.ged"}, RUN_CONVERT, "a.ged", nullptr, nullptr},
        {{"--convert=a.ged", "--into", "/tmp/x"}, RUN_CONVERT, "a.ged", "/tmp/x", nullptr},
        {{"--into", "out", "--convert", "a.ged"}, RUN_CONVERT, "a.ged", "out", nullptr},
        {{"--preview", "b.ged"}, RUN_PREVIEW, "b.ged", nullptr, nullptr},
        {{"--check", "DEMO0"}, RUN_CHECK, "DEMO0", nullptr, nullptr},
        {{"--check", "DEMO0", "--convert", "a.ged"}, RUN_USAGE_ERROR, nullptr, nullptr, "--check goes alone"},
        {{"--check", "DEMO0", "extra"}, RUN_USAGE_ERROR, nullptr, nullptr, "unexpected argument 'extra'"},
        {{"--help"}, RUN_HELP, nullptr, nullptr, nullptr},
        {{"-h"}, RUN_HELP, nullptr, nullptr, nullptr},
        {{"--version"}, RUN_VERSION, nullptr, nullptr, nullptr},
        {{"-V"}, RUN_VERSION, nullptr, nullptr, nullptr},
        {{"--conv", "a.ged"}, RUN_CONVERT, "a.ged", nullptr, nullptr},  // a unique prefix
        {{"--preview", "b.ged", "--help"}, RUN_HELP, nullptr, nullptr, nullptr},
        {{"--convert"}, RUN_USAGE_ERROR, nullptr, nullptr, "'--convert' needs a value"},
        {{"--preview"}, RUN_USAGE_ERROR, nullptr, nullptr, "'--preview' needs a value"},
        {{"--convert", "a.ged", "--into"}, RUN_USAGE_ERROR, nullptr, nullptr, "'--into' needs a value"},
        {{"--frobnicate"}, RUN_USAGE_ERROR, nullptr, nullptr, "unknown option '--frobnicate'"},
        {{"-x"}, RUN_USAGE_ERROR, nullptr, nullptr, "unknown option '-x'"},
        {{"--help=yes"}, RUN_USAGE_ERROR, nullptr, nullptr, "'--help' takes no value"},
        {{"--into", "out"}, RUN_USAGE_ERROR, nullptr, nullptr, "--into goes with --convert"},
        {{"--convert", "a.ged", "--preview", "b.ged"}, RUN_USAGE_ERROR, nullptr, nullptr, "together"},
        {{"a.ged", "b.ged"}, RUN_USAGE_ERROR, nullptr, nullptr, "unexpected argument 'b.ged'"},
        {{"--convert", "a.ged", "b.ged"}, RUN_USAGE_ERROR, nullptr, nullptr, "unexpected argument 'b.ged'"},
    };
    for (const row& r : rows) {
        std::string shown;
        for (const std::string& a : r.args) shown += a + " ";
        SCOPED_TRACE(shown);
        // All rows are parsed in one process, so parsing must start afresh on each call; a scan
        // position left by one row would spoil the next.
        command_line cl = parse(r.args);
        EXPECT_EQ(cl.action, r.action) << cl.error;
        if (r.action == RUN_USAGE_ERROR) {
            EXPECT_NE(std::string(cl.error).find(r.error), std::string::npos) << cl.error;
            // What a refused command line leaves in path and into is left open here.
            continue;
        }
        EXPECT_EQ(text(cl.path), text(r.path));
        EXPECT_EQ(text(cl.into), text(r.into));
    }
}

TEST(CommandLine, VersionAndUsageTexts) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and whatever follows "2.0." is free.
    EXPECT_EQ(std::string(version_text()).rfind("kinscribe 2.0.", 0), 0u) << version_text();
    std::string usage = usage_text();
    for (const char* part : {"--convert FILE.GED [--into DIR]", "--preview FILE.GED", "--check DATABASE-DIRECTORY",
                             "--help", "--version", "KINSCRIBE_DRIVE_", "KINSCRIBE_PRINTER"})
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    // A wrong command line gets two lines, not the whole help: the usage in short and where to read more.
    const std::string hint = usage_hint_text();
    EXPECT_EQ(std::count(hint.begin(), hint.end(), '\n'), 2) << hint;
    EXPECT_EQ(hint.rfind("Usage: kinscribe ", 0), 0u) << hint;
    // The leading line break ties this sentence to the start of the second line; with the count of
    // two, both lines must end in a break.
    EXPECT_NE(hint.find("\nTry 'kinscribe --help' for more information.\n"), std::string::npos) << hint;
}
