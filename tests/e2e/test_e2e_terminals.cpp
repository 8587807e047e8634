// The real program in tmux under the descriptions of other terminals: 8
// colours (xterm, the Linux console) and none (vt100).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

struct E2eTerminals : ::testing::TestWithParam<const char*> {
    fs::path dir;
    void SetUp() override {
        if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
        dir = fs::temp_directory_path() / ("ks_e2e_term_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    bool monochrome() const { return std::string(GetParam()) == "vt100"; }
    std::string command() const {
        return "TERM=" + std::string(GetParam()) + " " + KS_BINARY + "; echo EXIT=$?; sleep 60";
    }
    // A light grey background: the colour itself, or reverse video without colours.
    bool light(const e2e::styled_cell& c) const { return monochrome() ? c.reverse : c.bg == 7 && !c.reverse; }
};

}  // namespace

TEST_P(E2eTerminals, ColoursFitWhatTheTerminalHas) {
    e2e::tmux_session s(command(), dir.string());
    ASSERT_TRUE(s.wait_for("Convert GEDCOM file")) << s.screen();
    usleep(200000);
    auto rows = s.styled_screen();
    ASSERT_GE(rows.size(), 25u);
    // The bottom line is light grey as far as the terminal has cells for it
    // (tmux does not report the cells a line erase coloured).
    const auto& bottom = rows[24];
    ASSERT_GE(bottom.size(), 9u) << s.screen_with_colours();
    for (size_t col = 0; col < bottom.size(); ++col) EXPECT_TRUE(light(bottom[col])) << "column " << col;
    if (monochrome()) { EXPECT_EQ(bottom.size(), 80u); }
    // The menu bar on "View families" (row 12 from column 31) stands out from the menu.
    const auto& bar_row = rows[12];
    ASSERT_GT(bar_row.size(), 50u);
    std::string bar;
    for (int col = 31; col < 44; ++col) bar += bar_row[col].ch;
    EXPECT_EQ(bar, "View families");
    EXPECT_TRUE(light(bar_row[30])) << "menu";
    for (int col = 31; col < 44; ++col) EXPECT_FALSE(light(bar_row[col])) << "bar at column " << col;
    if (!monochrome()) { EXPECT_EQ(bar_row[31].bg, 0); }

    s.keys("q");
    ASSERT_TRUE(s.wait_for("EXIT=0")) << s.screen();
    // The closing notice in bright white on black, as the PC writes it.
    auto after = s.styled_screen();
    bool found = false;
    for (const auto& row : after) {
        std::string text;
        for (const auto& c : row) text += c.ch;
        size_t at = text.find("Thank you.");
        if (at == std::string::npos) continue;
        found = true;
        const e2e::styled_cell& c = row[at];
        if (monochrome()) {
            EXPECT_TRUE(c.bold && !c.reverse);
        } else {
            EXPECT_TRUE((c.fg == 15 || (c.fg == 7 && c.bold)) && c.bg == 0) << c.fg << " " << c.bg;
        }
    }
    EXPECT_TRUE(found) << s.screen();
}

TEST_P(E2eTerminals, KeysWhateverTheDescriptionSays) {
    e2e::tmux_session s(command(), dir.string());
    ASSERT_TRUE(s.wait_for("Convert GEDCOM file")) << s.screen();
    std::string menu = s.screen();
    // F1 as xterm-like terminals send it and as the VT220 family does.
    for (const char* f1 : {"\x1bOP", "\x1b[11~"}) {
        s.keys("-l " + e2e::quote(f1));
        ASSERT_TRUE(s.wait_for("[ KINSCRIBE HELP ]")) << f1 + 1 << "\n" << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(s.wait_gone("[ KINSCRIBE HELP ]")) << s.screen();
        EXPECT_EQ(s.screen(), menu) << "nothing else read from " << f1 + 1;
    }
    // Answers to the start-up's queries that come late are no keys (their
    // letters would open Convert and the Graphics viewer).
    s.keys("-l " + e2e::quote("\x1b[?64;1;2;4;6c"));
    s.keys("-l " + e2e::quote("\x1b_Gi=31;OK\x1b\\"));
    usleep(400000);
    EXPECT_EQ(s.screen(), menu);
    // Ctrl+Down and End in the forms of other terminals move the bar, they
    // are not letters: Enter then runs Quit.
    s.keys("-l " + e2e::quote("\x1b[1;5B"));
    s.keys("-l " + e2e::quote("\x1b[4~"));
    usleep(200000);
    s.keys("Enter");
    ASSERT_TRUE(s.wait_for("EXIT=0")) << s.screen();
}

INSTANTIATE_TEST_SUITE_P(Terms, E2eTerminals, ::testing::Values("xterm", "linux", "vt100"),
                         [](const auto& info) { return std::string(info.param); });

// In the plain ASCII locale: lines from the terminal's line-drawing set,
// letters as their nearest ASCII, and no byte above 127 leaves the program
// (its output recorded through a terminal of its own by script).
TEST(E2eLocale, AsciiLocaleGetsLineDrawingAndNoEightBitBytes) {
    if (!e2e::tmux_available() || std::system("command -v script >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tmux or script is not installed: end-to-end tests skipped";
    fs::path dir = fs::temp_directory_path() / ("ks_e2e_locale_" + std::to_string(getpid()));
    fs::create_directories(dir);
    {
        // Last names with letters of the PC's upper half.
        std::ofstream ged(dir / "ACCENT.GED", std::ios::binary);
        ged << "0 HEAD\n1 CHAR IBMPC\n0 @I1@ INDI\n1 NAME Jos\x82 /M\x81ller/\n"
               "0 @I2@ INDI\n1 NAME Ana /\x8Fstr\x94m/\n0 TRLR\n";
    }
    fs::path log = dir / "output.log";
    {
        e2e::tmux_session s("LANG=C LC_ALL=C script -qfc " + e2e::quote(KS_BINARY) + " " + e2e::quote(log.string()) +
                                "; echo EXIT=$?; sleep 60",
                            dir.string());
        ASSERT_TRUE(s.wait_for("Convert GEDCOM file")) << s.screen();
        usleep(300000);
        std::string menu = s.screen();
        // tmux marks cells of the line-drawing set with shift-out.
        std::string colours = s.screen_with_colours();
        EXPECT_NE(colours.find("\x0elqqqqqqqqqqqqqqqqqqqqqqqk"), std::string::npos) << "menu border" << colours;
        EXPECT_EQ(menu.find("\xE2"), std::string::npos) << "no UTF-8";
        s.keys("F1");
        ASSERT_TRUE(s.wait_for("[ KINSCRIBE HELP ]")) << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(s.wait_gone("[ KINSCRIBE HELP ]")) << s.screen();
        EXPECT_EQ(s.screen(), menu) << "no key read that was not typed";
        s.keys("P");
        ASSERT_TRUE(s.wait_for("Enter letter of drive of GEDCOM file")) << s.screen();
        s.keys("c");
        ASSERT_TRUE(s.wait_for("ACCENT.GED")) << s.screen();
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for("Finished reading")) << s.screen();
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for("Muller")) << s.screen();
        EXPECT_NE(s.screen().find("Astrom"), std::string::npos) << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(s.wait_gone("Muller")) << s.screen();
        s.keys("q");
        ASSERT_TRUE(s.wait_for("EXIT=0")) << s.screen();
    }
    std::ifstream in(log, std::ios::binary);
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GT(out.size(), 2000u);
    size_t high = 0;
    for (char c : out) high += static_cast<unsigned char>(c) > 127;
    EXPECT_EQ(high, 0u) << "bytes above 127 written";
    fs::remove_all(dir);
}
