// The real program in tmux at 80 x 25: main menu, help, quit, terminal size.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

struct E2eShell : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
        dir = fs::temp_directory_path() / ("ks_e2e_shell_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The program, then its exit status, then a pause so the pane stays readable.
    std::string command() const { return std::string(KS_BINARY) + "; echo EXIT=$?; sleep 60"; }
};

}  // namespace

TEST_F(E2eShell, MainMenuHelpAndQuit) {
    e2e::tmux_session s(command(), dir.string());
    ASSERT_TRUE(s.wait_for("Convert GEDCOM file")) << s.screen();
    std::string screen = s.screen();
    EXPECT_NE(screen.find("KINSCRIBE"), std::string::npos);
    EXPECT_NE(screen.find("\xE2\x95\x94"), std::string::npos) << "double border of the menu";
    EXPECT_NE(screen.find("  F1-Help"), std::string::npos);
    // Colours: the bar is light grey on black, the menu black on light grey,
    // the title window yellow on blue.
    std::string colours = s.screen_with_colours();
    EXPECT_NE(colours.find("\x1b[37m\x1b[40mView families"), std::string::npos) << colours;
    EXPECT_NE(colours.find("\x1b[93m\x1b[44m"), std::string::npos);
    EXPECT_NE(colours.find("\x1b[35mS\x1b[30mhow"), std::string::npos) << "selection character in magenta";

    s.keys("F1");
    ASSERT_TRUE(s.wait_for("[ KINSCRIBE HELP ]")) << s.screen();
    s.keys("Enter");
    s.keys("Escape");
    ASSERT_TRUE(s.wait_gone("[ KINSCRIBE HELP ]")) << s.screen();
    EXPECT_EQ(s.screen(), screen);

    EXPECT_EQ(s.format("#{mouse_any_flag}"), "1\n") << "mouse motion reported while running";
    s.keys("q");
    ASSERT_TRUE(s.wait_for("EXIT=0")) << s.screen();
    EXPECT_NE(s.screen().find("Thank you."), std::string::npos);
    // The terminal as it was: main screen, no mouse reports, cursor on.
    EXPECT_EQ(s.format("#{alternate_on}#{mouse_any_flag}#{cursor_flag}"), "001\n");
}

// A mouse report as a terminal sends it: X10 (button code, column, row, each
// plus 32, from 1) or SGR (ESC [ < code;column;row, M for a press or motion,
// m for a release).
std::string x10_report(int code, int col, int row) {
    return std::string("\x1b[M") + static_cast<char>(32 + code) + static_cast<char>(33 + col) +
           static_cast<char>(33 + row);
}
std::string sgr_report(int code, int col, int row, bool release) {
    return "\x1b[<" + std::to_string(code) + ";" + std::to_string(col + 1) + ";" + std::to_string(row + 1) +
           (release ? "m" : "M");
}

bool bar_on(const e2e::tmux_session& s, const std::string& item) {
    for (int waited = 0; waited < 15000; waited += 50) {
        if (s.screen_with_colours().find("\x1b[37m\x1b[40m" + item) != std::string::npos) return true;
        usleep(50000);
    }
    return false;
}

// The main menu's items stand on screen rows 12 to 17 from column 31.
TEST_F(E2eShell, MouseMovesTheBarToTheItemUnderItAndAClickChoosesThatItem) {
    e2e::tmux_session s(command(), dir.string());
    ASSERT_TRUE(s.wait_for("Convert GEDCOM file")) << s.screen();
    // One motion report, however far the pointer came, puts the bar on the
    // item under it; motion outside the items leaves it there.
    s.keys("-l " + e2e::quote(x10_report(35, 35, 14)));
    EXPECT_TRUE(bar_on(s, "Preview GEDCOM file")) << s.screen_with_colours();
    s.keys("-l " + e2e::quote(x10_report(35, 5, 3)));
    s.keys("-l " + e2e::quote(sgr_report(35, 33, 15, false)));
    EXPECT_TRUE(bar_on(s, "Convert GEDCOM file")) << s.screen_with_colours();
    // A click outside the items does nothing; then a click (press, release)
    // on "Graphics viewer", in each form of report, opens it.
    for (bool sgr : {false, true}) {
        std::string press = sgr ? sgr_report(0, 60, 20, false) : x10_report(0, 60, 20);
        std::string release = sgr ? sgr_report(0, 60, 20, true) : x10_report(3, 60, 20);
        s.keys("-l " + e2e::quote(press));
        s.keys("-l " + e2e::quote(release));
        press = sgr ? sgr_report(0, 36, 16, false) : x10_report(0, 36, 16);
        release = sgr ? sgr_report(0, 36, 16, true) : x10_report(3, 36, 16);
        s.keys("-l " + e2e::quote(press));
        s.keys("-l " + e2e::quote(release));
        ASSERT_TRUE(s.wait_for("Enter letter of drive of picture file")) << s.screen();
        EXPECT_EQ(s.screen().find("GEDCOM file:"), std::string::npos) << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(s.wait_gone("Enter letter of drive")) << s.screen();
    }
    s.keys("q");
    ASSERT_TRUE(s.wait_for("EXIT=0")) << s.screen();
}

TEST_F(E2eShell, SmallTerminalGetsAMessageUntilResized) {
    e2e::tmux_session s(command(), dir.string(), 60, 20);
    ASSERT_TRUE(s.wait_for("at least 80 x 25")) << s.screen();
    // A key typed while the message shows is dropped: the program goes on.
    // Give it time to be read before the resize, which must not overtake it.
    s.keys("q");
    usleep(500000);
    EXPECT_NE(s.screen().find("at least 80 x 25"), std::string::npos) << s.screen();
    s.tmux("resize-window -x 80 -y 25");
    ASSERT_TRUE(s.wait_for("Convert GEDCOM file")) << s.screen();
    s.keys("Left");
    ASSERT_TRUE(s.wait_for("EXIT=254")) << s.screen();
    EXPECT_EQ(s.screen().find("Thank you."), std::string::npos) << "no closing notice";
}
