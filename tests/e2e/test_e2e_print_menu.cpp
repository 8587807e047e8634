// The print menu of the family screen in the real program in tmux: after a
// report it stays on top and answers its keys, and Esc leaves the family
// screen exactly as it was before F6.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

// F6, the report's letter, Enter at READY PRINTER, Down, Up, Esc: the
// screen, colours included, must be the one captured before F6.
void print_and_leave_menu(const e2e::tmux_session& s, const char* letter, const fs::path& host_printout) {
    std::string before = s.screen_with_colours();
    s.keys("F6");
    ASSERT_TRUE(s.wait_for("[ Print Menu ]")) << s.screen();
    s.keys(letter);
    ASSERT_TRUE(s.wait_for("READY PRINTER")) << s.screen();
    s.keys("Enter");
    ASSERT_TRUE(s.wait_gone("READY PRINTER")) << s.screen();
    // Where the printout went, with its host path, on the bottom line until the next key.
    ASSERT_TRUE(s.wait_for("Printed to C:\\KINSCRIBE.PRN (" + host_printout.string() + ")")) << s.screen();
    // The menu is still there, over the family window.
    ASSERT_TRUE(s.wait_for("[ Print Menu ]")) << s.screen();
    std::string after_report = s.screen();
    EXPECT_NE(after_report.find("Ancestor list"), std::string::npos) << after_report;
    s.keys("Down");
    ASSERT_TRUE(s.wait_gone("Printed to")) << s.screen();
    EXPECT_NE(s.screen().find("F6-Print"), std::string::npos) << "the browser's bar is back";
    s.keys("Up");
    usleep(150000);
    std::string moved = s.screen();
    EXPECT_NE(moved.find("Full family"), std::string::npos) << moved;
    s.keys("Escape");
    ASSERT_TRUE(s.wait_gone("[ Print Menu ]")) << s.screen();
    usleep(150000);
    EXPECT_EQ(s.screen_with_colours(), before) << s.screen();
}

}  // namespace

TEST(PrintMenuEndToEnd, ReportsLeaveTheMenuOnTopAndEscRestoresTheFamilyScreen) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
    fs::path dir = fs::temp_directory_path() / ("ks_e2e_print_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy_file(fs::path(KS_SOURCE_DIR) / "demo" / "DEMO.GED", dir / "DEMO.GED",
                  fs::copy_options::overwrite_existing);
    {
        e2e::tmux_session s(std::string(KS_BINARY) + "; echo EXIT=$?; sleep 60", dir.string());
        ASSERT_TRUE(e2e::convert_demo_and_view(s)) << s.screen();
        s.keys("1 Enter");
        ASSERT_TRUE(s.wait_for("[ Children/Grandchildren ]")) << s.screen();
        ASSERT_TRUE(s.wait_for("F6-Print")) << s.screen();
        // A highlight away from the first row must come back as it was.
        s.keys("Down");
        usleep(200000);

        const fs::path printout = fs::canonical(dir) / "KINSCRIBE.PRN";
        print_and_leave_menu(s, "F", printout);
        print_and_leave_menu(s, "A", printout);

        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("Enter subject's name:")) << s.screen();
        usleep(200000);
        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("Convert GEDCOM file")) << s.screen();
        EXPECT_EQ(s.screen().find("Print Menu"), std::string::npos) << s.screen();
        s.keys("Q");
        EXPECT_TRUE(s.wait_for("EXIT=0")) << s.screen();
    }
    EXPECT_TRUE(fs::exists(dir / "KINSCRIBE.PRN"));
    fs::remove_all(dir);
}
