// The pedigree screen in the real program in tmux: the demo family
// converted, Arthur Hartwell's four grandparents in their boxes, and Enter on
// one of them making it the subject.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> lines_of(const std::string& screen) {
    std::vector<std::string> lines;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text of a screen row from a column on; box lines are several bytes
// each, so the column is counted in characters.
std::string from_column(const std::string& line, int col) {
    size_t at = 0;
    for (int c = 0; c < col && at < line.size(); ++c) {
        ++at;
        while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) ++at;
    }
    return at < line.size() ? line.substr(at) : "";
}

}  // namespace

TEST(PedigreeEndToEnd, GrandparentsWhereTheyBelongAndEnterChoosesOne) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
    fs::path dir = fs::temp_directory_path() / ("ks_e2e_pedigree_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy_file(fs::path(KS_SOURCE_DIR) / "demo" / "DEMO.GED", dir / "DEMO.GED",
                  fs::copy_options::overwrite_existing);
    {
        e2e::tmux_session s(std::string(KS_BINARY) + "; echo EXIT=$?; sleep 60", dir.string());
        ASSERT_TRUE(e2e::convert_demo_and_view(s)) << s.screen();
        s.keys("13 Enter");
        ASSERT_TRUE(s.wait_for("[ Subject (13) ]")) << s.screen();

        s.keys("F7");
        ASSERT_TRUE(s.wait_for("Pedigree of Arthur Hartwell")) << s.screen();
        std::vector<std::string> rows = lines_of(s.screen());
        ASSERT_GE(rows.size(), 24u);
        // Third column from column 35: each grandparent's name, years below.
        EXPECT_EQ(from_column(rows[8], 35).substr(0, 15), "Thomas Edward H") << s.screen();
        EXPECT_EQ(from_column(rows[9], 35).substr(0, 9), "1821-1889");
        EXPECT_EQ(from_column(rows[12], 35).substr(0, 15), "Margaret Elliso");
        EXPECT_EQ(from_column(rows[16], 35).substr(0, 13), "William Crane");
        EXPECT_EQ(from_column(rows[20], 35).substr(0, 10), "Ann Bright");
        EXPECT_EQ(from_column(rows[10], 17).substr(0, 14), "John Thomas Ha");
        EXPECT_EQ(from_column(rows[18], 17).substr(0, 14), "Elizabeth Cran");
        EXPECT_EQ(from_column(rows[14], 1).substr(0, 12), "Arthur Hartw");
        EXPECT_NE(s.screen().find("\u250C"), std::string::npos) << "boxes drawn with line characters";
        EXPECT_NE(rows[24].find("Arrows-Move  Enter-Make subject  F6-Print chart  ESC-Return"), std::string::npos)
            << "the bottom line names the chart's keys: " << rows[24];
        EXPECT_EQ(rows[24].find("F5-Detail"), std::string::npos) << rows[24];

        // Right to the father, Right to his father, Down to his mother: Enter.
        s.keys("Right");
        usleep(100000);
        s.keys("Right");
        usleep(100000);
        s.keys("Down");
        usleep(100000);
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for("[ Subject (2) ]")) << s.screen();
        EXPECT_NE(s.screen().find("SUBJECT: Margaret Ellison"), std::string::npos) << s.screen();
        EXPECT_EQ(s.screen().find("Pedigree of"), std::string::npos) << s.screen();

        // F7 and Esc: the family box as it was.
        std::string before = s.screen();
        s.keys("F7");
        ASSERT_TRUE(s.wait_for("Pedigree of Margaret Ellison")) << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(s.wait_gone("Pedigree of")) << s.screen();
        EXPECT_EQ(s.screen(), before);

        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("Enter subject's name:")) << s.screen();
        usleep(200000);
        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("Convert GEDCOM file")) << s.screen();
        s.keys("Q");
        EXPECT_TRUE(s.wait_for("EXIT=0")) << s.screen();
    }
    fs::remove_all(dir);
}
