// The manual page renders without a warning and names what the usage names;
// it and the README list the neutral relationship words.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "e2e/tmux_session.h"
#include "shell/shell.h"

namespace {
// The page as the build makes it, its version filled in.
const std::string page = KS_MANUAL_PAGE;
}  // namespace

TEST(ManualPage, RendersWithoutWarnings) {
    if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "groff is not installed";
    // Warnings go to standard error; the page itself is thrown away.
    std::string warnings = e2e::run_capture("groff -ww -man -Tutf8 " + e2e::quote(page) + " 2>&1 >/dev/null");
    // The order of the redirections matters: standard error takes over the captured output before
    // standard output is sent away, while the reverse would discard both and leave nothing to
    // compare.
    EXPECT_EQ(warnings, "");
    if (std::system("command -v man >/dev/null 2>&1") == 0) {
        std::string shown = e2e::run_capture("MANWIDTH=80 man --warnings -l " + e2e::quote(page) + " 2>&1");
        EXPECT_NE(shown.find("KINSCRIBE(1)"), std::string::npos);
        // Page text and messages arrive mixed here, so the page itself must not contain the word
        // in lower case.
        EXPECT_EQ(shown.find("warning"), std::string::npos) << shown;
    }
}

// The names come from the usage text, so an option added there fails here until the page has it;
// one found only in the page goes unnoticed.
TEST(ManualPage, NamesEveryOptionAndVariableOfTheUsage) {
    std::ifstream in(page);
    ASSERT_TRUE(in) << page;
    std::string roff(std::istreambuf_iterator<char>(in), {});
    std::string usage = usage_text();
    std::regex word(R"(--[a-z]+|KINSCRIBE_[A-Z_]+)");
    int seen = 0;
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), word); it != std::sregex_iterator(); ++it) {
        std::string name = it->str();
        // The page must escape each hyphen of an option: --abc is looked up as \-\-abc.
        std::string in_roff = std::regex_replace(name, std::regex("-"), "\\-");
        EXPECT_NE(roff.find(in_roff), std::string::npos) << name;
        ++seen;
    }
    // Guards against a loop that matched too little and so passed; repeated names count again.
    EXPECT_GE(seen, 7);
}

TEST(ManualPage, ItAndTheReadmeListTheNeutralWords) {
    std::ifstream man_in(page), readme_in(std::string(KS_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(man_in && readme_in);
    std::string roff(std::istreambuf_iterator<char>(man_in), {});
    std::string readme(std::istreambuf_iterator<char>(readme_in), {});
    for (const char* word :
         {"CHILD", "GRANDCHILD", "SIBLING", "HALF-SIBLING", "PARENT", "GRANDPARENT", "SPOUSE", "SIBLING'S CHILD",
          "PARENT'S SIBLING", "PARENT-IN-LAW", "CHILD-IN-LAW", "SIBLING-IN-LAW", "STEPCHILD", "STEPPARENT"}) {
        // SIBLING'S CHILD is looked up as SIBLING\(aqS CHILD; hyphens stay bare here, unlike those
        // of the options.
        std::string in_roff = std::regex_replace(word, std::regex("'"), "\\(aq");
        EXPECT_NE(roff.find(in_roff), std::string::npos) << word;
        // With the backticks, GRANDCHILD cannot stand in for CHILD.
        EXPECT_NE(readme.find(std::string("`") + word + "`"), std::string::npos) << word;
    }
}

TEST(ManualPage, FooterGivesTheVersionOfTheProgram) {
    std::ifstream in(page);
    ASSERT_TRUE(in) << page;
    std::string title;
    std::getline(in, title);
    // Only the first line is read, so nothing may precede the title macro.
    EXPECT_EQ(title.rfind(".TH KINSCRIBE 1 ", 0), 0u) << title;
    EXPECT_NE(title.find('"' + std::string(version_text()) + '"'), std::string::npos) << title;
}
