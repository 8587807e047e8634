// The real program in tmux on a family of the longest names and dates a
// record holds: every line that is longer than its window stops at the
// window's border, on the subject box, at the offer of a subject, in the
// family box, the last-name list and the relationship screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

const char* const long_family =
    "0 HEAD\r\n1 CHAR ASCII\r\n"
    "0 @I1@ INDI\r\n1 NAME Lewis Anderson Garner Wolfgang /von Zielinski-Morgan/\r\n1 SEX M\r\n"
    "1 BIRT\r\n2 DATE ABT 21 JUN 1855\r\n1 DEAT\r\n2 DATE ABT 12 MAR 1911\r\n1 FAMS @F1@\r\n"
    "0 @I2@ INDI\r\n1 NAME Frances Lucille Babe Annabel /Reed-Fairweather-Smy/\r\n1 SEX F\r\n1 FAMS @F1@\r\n"
    "0 @I3@ INDI\r\n1 NAME Margaret Elisabeth Rosalind /von Zielinski-Morgan/\r\n1 SEX F\r\n"
    "1 FAMC @F1@\r\n1 FAMS @F2@\r\n"
    "0 @I4@ INDI\r\n1 NAME Bartholomew Jeremiah Augustus /Fitzgerald-Hampstead/\r\n1 SEX M\r\n1 FAMS @F2@\r\n"
    "0 @I5@ INDI\r\n1 NAME Thomas /Fitzgerald-Hampstead/\r\n1 SEX M\r\n1 FAMC @F2@\r\n"
    "0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n1 CHIL @I3@\r\n"
    "0 @F2@ FAM\r\n1 HUSB @I4@\r\n1 WIFE @I3@\r\n1 CHIL @I5@\r\n"
    "0 TRLR\r\n";

const std::string LEWIS = "Lewis Anderson Garner Wolfgang von Zielinski-Morgan";
// 87 characters of name and dates.
const std::string LEWIS_LINE = LEWIS + " b ABT 21 JUN 1855 d ABT 12 MAR 1911";
const std::string SIDE = "\u2502";  // the single-line border's side

std::vector<std::string> rows_of(const std::string& screen) {
    std::vector<std::string> rows;
    std::istringstream in(screen);
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    return rows;
}

// A row of a full-width window: the text cut at the 78 columns inside the
// borders, or the text followed by blanks.
std::string window_row(const std::string& text) {
    std::string inside = text.substr(0, 78);
    inside.resize(78, ' ');
    return SIDE + inside + SIDE;
}

}  // namespace

TEST(LongLinesEndToEnd, EveryLineStopsAtItsWindowsBorder) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
    fs::path dir = fs::temp_directory_path() / ("ks_e2e_long_lines_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "LONG.GED", std::ios::binary) << long_family;
    {
        e2e::tmux_session s(std::string(KS_BINARY) + "; echo EXIT=$?; sleep 60", dir.string());
        ASSERT_TRUE(e2e::convert_and_view(s, "LONG.GED", "LONG0")) << s.screen();

        // Enter alone offers the first person: his SUBJECT line stays on the
        // box's first row, cut at the border.
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for("Use this subject? (y/n)")) << s.screen();
        std::vector<std::string> rows = rows_of(s.screen());
        ASSERT_GE(rows.size(), 20u);
        EXPECT_EQ(rows[1], window_row("SUBJECT: " + LEWIS_LINE)) << s.screen();
        EXPECT_NE(rows[19].find("Use this subject? (y/n)"), std::string::npos) << s.screen();

        // Accepted: the family box's row of his daughter and her husband.
        s.keys("y");
        ASSERT_TRUE(s.wait_for("GRANDSON")) << s.screen();
        rows = rows_of(s.screen());
        EXPECT_EQ(rows[1], window_row("SUBJECT: " + LEWIS_LINE)) << s.screen();
        EXPECT_EQ(rows[7], window_row(" DAUGHTER Margaret Elisabeth Rosalind von Zielinski-Morgan & "
                                      "Bartholomew Jeremiah Augustus Fitzgerald-Hampstead"))
            << s.screen();
        EXPECT_EQ(rows[8], window_row("   GRANDSON Thomas Fitzgerald-Hampstead")) << s.screen();

        // Her subject box (the highlight starts on her name): the FATHER line
        // with his 87 characters.
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for("[ Subject (3) ]")) << s.screen();
        rows = rows_of(s.screen());
        EXPECT_EQ(rows[2], window_row("FATHER: " + LEWIS_LINE)) << s.screen();

        // The last-name list keeps its borders around the longest names.
        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("Enter subject's name:")) << s.screen();
        s.keys("F2");
        ASSERT_TRUE(s.wait_for("[ Last names - 3 ]")) << s.screen();
        rows = rows_of(s.screen());
        bool listed = false;
        for (const std::string& row : rows)
            if (row.find("von Zielinski-Morgan") != std::string::npos) {
                listed = true;
                EXPECT_EQ(row.rfind(SIDE + "       " + SIDE, 0), 0u) << row;
            }
        EXPECT_TRUE(listed) << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(s.wait_gone("[ Last names - 3 ]")) << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("Show Relationships")) << s.screen();

        // The relationship screen: the common ancestor's name after the
        // generations stops at the border, and the next row is its own.
        usleep(200000);
        // The database viewed last is the one in use: no chooser.
        s.keys("S");
        ASSERT_TRUE(s.wait_for("Enter first subject's name:")) << s.screen();
        s.keys("5 Enter");
        ASSERT_TRUE(s.wait_for("Enter second subject's name:")) << s.screen();
        s.keys("1 Enter");
        ASSERT_TRUE(s.wait_for("Do you want a printout?")) << s.screen();
        s.keys("n");
        ASSERT_TRUE(s.wait_for("(3-1)")) << s.screen();
        rows = rows_of(s.screen());
        EXPECT_EQ(rows[4], window_row(" " + LEWIS_LINE)) << s.screen();
        bool found = false;
        for (size_t r = 7; r + 1 < rows.size(); ++r) {
            if (rows[r].find("(3-1)") == std::string::npos) continue;
            found = true;
            EXPECT_NE(rows[r].find(("  " + LEWIS).substr(0, 33) + SIDE), std::string::npos) << s.screen();
            EXPECT_EQ(rows[r + 1], window_row(" of " + LEWIS + ".")) << s.screen();
        }
        EXPECT_TRUE(found) << s.screen();
    }
    fs::remove_all(dir);
}
