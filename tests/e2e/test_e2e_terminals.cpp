// The real program in tmux under the descriptions of other terminals: 8
// colours (xterm, the Linux console) and none (vt100).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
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
    if (monochrome()) {
        EXPECT_EQ(bottom.size(), 80u);
    }
    // The menu bar on "View families" (row 12 from column 31) stands out from the menu.
    const auto& bar_row = rows[12];
    ASSERT_GT(bar_row.size(), 50u);
    std::string bar;
    for (int col = 31; col < 44; ++col) bar += bar_row[col].ch;
    EXPECT_EQ(bar, "View families");
    EXPECT_TRUE(light(bar_row[30])) << "menu";
    for (int col = 31; col < 44; ++col) EXPECT_FALSE(light(bar_row[col])) << "bar at column " << col;
    if (!monochrome()) {
        EXPECT_EQ(bar_row[31].bg, 0);
    }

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
