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

// An X10 mouse report as a terminal sends it: button code, column, row (from 0).
std::string mouse_report(int code, int col, int row) {
    return std::string("\x1b[M") + static_cast<char>(32 + code) + static_cast<char>(33 + col) +
           static_cast<char>(33 + row);
}

TEST_F(E2eShell, MouseMotionMovesTheBarAndAClickChooses) {
    e2e::tmux_session s(command(), dir.string());
    ASSERT_TRUE(s.wait_for("Convert GEDCOM file")) << s.screen();
    // Two motion reports downwards move the bar two items, to Preview.
    s.keys("-l " + e2e::quote(mouse_report(35, 35, 12)));
    s.keys("-l " + e2e::quote(mouse_report(35, 35, 13)));
    bool moved = false;
    for (int waited = 0; waited < 15000 && !moved; waited += 50) {
        moved = s.screen_with_colours().find("\x1b[37m\x1b[40mPreview GEDCOM file") != std::string::npos;
        if (!moved) usleep(50000);
    }
    EXPECT_TRUE(moved) << s.screen_with_colours();
    // A left click (press, release) is Enter: Preview asks for its drive.
    s.keys("-l " + e2e::quote(mouse_report(0, 35, 13)));
    s.keys("-l " + e2e::quote(mouse_report(3, 35, 13)));
    ASSERT_TRUE(s.wait_for("Enter letter of drive of GEDCOM file")) << s.screen();
    s.keys("Escape");
    ASSERT_TRUE(s.wait_gone("Enter letter of drive")) << s.screen();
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
