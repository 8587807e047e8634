// The browser's views in the real program in tmux: the register of a person
// with four generations of descendants and Enter on a great-grandchild; the
// tree's mistakes and Enter on a row; a likely duplicate side by side.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

// Each test fills an empty directory of its own with one GEDCOM file, starts the program there in
// tmux and drives it by keys, checking captured screens. The process id keeps parallel runs apart
// and the name keeps tests of one process apart. A failed ASSERT returns before the final
// remove_all, so the directory is also cleared before use. The session sits in an inner block: its
// destructor kills the tmux server before the directory goes.
fs::path scratch(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("ks_e2e_views_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A tree with two mistakes and one likely duplicate.
const char* const troubled_gedcom =
    "0 HEAD\n1 CHAR ASCII\n"
    "0 @I1@ INDI\n1 NAME Adam /Old/\n1 SEX M\n1 BIRT\n2 DATE 1800\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Eve /Old/\n1 SEX F\n1 BIRT\n2 DATE 1805\n1 DEAT\n2 DATE 1850\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Abel /Old/\n1 SEX M\n1 BIRT\n2 DATE 1852\n1 FAMC @F1@\n"
    "0 @I4@ INDI\n1 NAME Kim /Ray/\n1 SEX F\n1 BIRT\n2 DATE 1900\n1 DEAT\n2 DATE 1890\n"
    "0 @I5@ INDI\n1 NAME Abel /Old/\n1 SEX M\n1 BIRT\n2 DATE 1853\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
    "0 TRLR\n";

}  // namespace

TEST(ViewsEndToEnd, RegisterOfFourGenerationsAndEnterOnAGreatGrandchild) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
    fs::path dir = scratch("register");
    // Without an overwrite option copy_file throws if the target exists, so it needs the emptied
    // directory.
    fs::copy_file(fs::path(KS_SOURCE_DIR) / "demo" / "DEMO.GED", dir / "DEMO.GED");
    {
        // The sleep keeps the pane open after the program ends, so its last screen can still be
        // captured.
        e2e::tmux_session s(std::string(KS_BINARY) + "; echo EXIT=$?; sleep 60", dir.string());
        ASSERT_TRUE(e2e::convert_demo_and_view(s)) << s.screen();
        // The unquoted argument reaches send-keys as two keys, the id 1 and then Enter.
        s.keys("1 Enter");
        ASSERT_TRUE(s.wait_for("[ Subject (1) ]")) << s.screen();
        s.keys("F8");
        ASSERT_TRUE(s.wait_for("[ Descendants of Thomas Edward Hartwell ]")) << s.screen();
        std::string screen = s.screen();
        // The leading spaces are part of the match: two more for each generation, as the number
        // gains a part, so a row indented too little fails.
        for (const char* row : {"1 Thomas Edward Hartwell  1821-1889", "  1.1 John Thomas Hartwell  1846-1910",
                                "    1.1.1 Arthur Hartwell  1871-1944", "      1.1.1.1 Ernest Hartwell  1896-1970",
                                "        1.1.1.1.1 Peter Hartwell  1922-1998"})
            EXPECT_NE(screen.find(row), std::string::npos) << row << "\n" << screen;
        EXPECT_NE(screen.find("Enter-Make subject  F6-Print  ESC-Return"), std::string::npos) << screen;
        // Ernest, the great-grandchild, is the eighth row.
        for (int i = 0; i < 7; ++i) s.keys("Down");
        // The bar starts on row 1, so seven Downs put it on row 8.
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for("[ Subject (27) ]")) << s.screen();
        EXPECT_NE(s.screen().find("SUBJECT: Ernest Hartwell"), std::string::npos) << s.screen();
        EXPECT_EQ(s.screen().find("Descendants of"), std::string::npos) << s.screen();
    }
    fs::remove_all(dir);
}

TEST(ViewsEndToEnd, MistakesListAndEnterOnARowThenADuplicateSideBySide) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
    fs::path dir = scratch("mistakes");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program starts.
    std::ofstream(dir / "TROUBLE.GED", std::ios::binary) << troubled_gedcom;
    {
        e2e::tmux_session s(std::string(KS_BINARY) + "; echo EXIT=$?; sleep 60", dir.string());
        ASSERT_TRUE(e2e::convert_and_view(s, "TROUBLE.GED", "TROUBLE0")) << s.screen();
        s.keys("1 Enter");
        ASSERT_TRUE(s.wait_for("[ Subject (1) ]")) << s.screen();
        s.keys("F9");
        ASSERT_TRUE(s.wait_for("[ The tree's mistakes ]")) << s.screen();
        // Eve died in 1850 and Abel was born in 1852.
        EXPECT_NE(s.screen().find("Abel Old (3): born after his mother Eve Old (2) died"), std::string::npos)
            << s.screen();
        EXPECT_NE(s.screen().find("Kim Ray (4): died before she was born"), std::string::npos) << s.screen();
        s.keys("Down");
        s.keys("Enter");
        // Kim's is the second row, so id 4 shows that Down moved the bar before Enter.
        ASSERT_TRUE(s.wait_for("[ Subject (4) ]")) << s.screen();
        EXPECT_NE(s.screen().find("SUBJECT: Kim Ray"), std::string::npos) << s.screen();

        s.keys("F10");
        ASSERT_TRUE(s.wait_for("[ Likely duplicates ]")) << s.screen();
        EXPECT_NE(s.screen().find("Abel Old (3) 1852  and  Abel Old (5) 1853"), std::string::npos) << s.screen();
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for("[ Second ]")) << s.screen();
        std::string both = s.screen();
        EXPECT_NE(both.find("Abel Old (3)"), std::string::npos) << both;
        EXPECT_NE(both.find("Abel Old (5)"), std::string::npos) << both;
        // Only person 3 has a FAMC link, so this line comes from his side; Adam has no death date,
        // hence the open "1800-".
        EXPECT_NE(both.find("Father: Adam Old 1800-"), std::string::npos) << both;
        s.keys("Right");
        s.keys("Enter");
        // Id 5 rather than 3 shows that Right moved the choice to the second person.
        ASSERT_TRUE(s.wait_for("[ Subject (5) ]")) << s.screen();
    }
    fs::remove_all(dir);
}
