// View families in the real program in tmux: the demo family converted, a
// subject by id, moving and choosing a relative, changing mode, the detail
// report, and Esc back to the name prompt and to the main menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/tmux_session.h"

namespace fs = std::filesystem;

TEST(BrowseEndToEnd, BrowseDemoFamilyFromTheMainMenu) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
    fs::path dir = fs::temp_directory_path() / ("ks_e2e_browse_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy_file(fs::path(KS_SOURCE_DIR) / "demo" / "DEMO.GED", dir / "DEMO.GED",
                  fs::copy_options::overwrite_existing);
    {
        e2e::tmux_session s(std::string(KS_BINARY) + "; echo EXIT=$?; sleep 60", dir.string());
        ASSERT_TRUE(e2e::convert_demo_and_view(s)) << s.screen();
        s.keys("1 Enter");
        ASSERT_TRUE(s.wait_for("[ Subject (1) ]")) << s.screen();
        ASSERT_TRUE(s.wait_for("[ Children/Grandchildren ]")) << s.screen();
        std::string screen = s.screen();
        EXPECT_NE(screen.find("SUBJECT: Thomas Edward Hartwell"), std::string::npos) << screen;
        EXPECT_NE(screen.find(" SON "), std::string::npos) << screen;
        EXPECT_NE(screen.find("F5-Detail"), std::string::npos) << screen;
        // The highlight: blue on light grey over the first name of the box.
        EXPECT_NE(s.screen_with_colours().find("\x1b[34m\x1b[47m"), std::string::npos);

        // F3: siblings of the same subject.
        s.keys("F3");
        ASSERT_TRUE(s.wait_for("[ Siblings/In-laws ]")) << s.screen();
        EXPECT_NE(s.screen().find("[ Subject (1) ]"), std::string::npos);

        // Back to children, down one name, Enter: a new subject.
        s.keys("F2");
        ASSERT_TRUE(s.wait_for("[ Children/Grandchildren ]")) << s.screen();
        s.keys("Down");
        usleep(200000);
        s.keys("Enter");
        ASSERT_TRUE(s.wait_gone("[ Subject (1) ]")) << s.screen();
        // PgUp walks back to the first subject.
        s.keys("PPage");
        ASSERT_TRUE(s.wait_for("[ Subject (1) ]")) << s.screen();

        // F5: the detail report; Esc closes it.
        s.keys("F5");
        ASSERT_TRUE(s.wait_for("[ Detail ]")) << s.screen();
        EXPECT_NE(s.screen().find("Thomas Edward Hartwell was born on"), std::string::npos) << s.screen();
        // The demo family's store gives places and more events: the report
        // outgrows the window and its hint bar names the scrolling keys too.
        EXPECT_NE(s.screen().find("born on Monday March 12, 1821 in Ashcombe, Wessex"), std::string::npos)
            << s.screen();
        EXPECT_NE(s.screen().find("F2-Show F3-Add F4-Release picture  \u2191\u2193 PgUp PgDn-Scroll"),
                  std::string::npos)
            << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(s.wait_gone("[ Detail ]")) << s.screen();
        EXPECT_NE(s.screen().find("[ Children/Grandchildren ]"), std::string::npos);

        // Esc to the name prompt, Esc again to the menu.
        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("Enter subject's name:")) << s.screen();
        usleep(200000);
        s.keys("Escape");
        ASSERT_TRUE(s.wait_gone("Enter subject's name:")) << s.screen();
        ASSERT_TRUE(s.wait_for("Convert GEDCOM file")) << s.screen();
        EXPECT_EQ(s.screen().find("[ Subject"), std::string::npos) << s.screen();
        s.keys("Q");
        EXPECT_TRUE(s.wait_for("EXIT=0")) << s.screen();
    }
    fs::remove_all(dir);
}

// The terminal's cursor shows only where a text is typed: at the name prompt,
// not on the main menu nor on the family screen.
TEST(BrowseEndToEnd, CursorOnlyWhereANameIsTyped) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
    fs::path dir = fs::temp_directory_path() / ("ks_e2e_cursor_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy_file(fs::path(KS_SOURCE_DIR) / "demo" / "DEMO.GED", dir / "DEMO.GED",
                  fs::copy_options::overwrite_existing);
    {
        e2e::tmux_session s(std::string(KS_BINARY) + "; echo EXIT=$?; sleep 60", dir.string());
        // The flag follows the screen a moment later: poll it like the screen.
        auto cursor_becomes = [&](const char* flag) {
            for (int waited = 0; waited < 5000; waited += 50) {
                if (s.format("#{cursor_flag}") == std::string(flag) + "\n") return true;
                usleep(50000);
            }
            return false;
        };
        ASSERT_TRUE(s.wait_for("Convert GEDCOM file")) << s.screen();
        EXPECT_TRUE(cursor_becomes("0")) << "main menu";
        ASSERT_TRUE(e2e::convert_demo_and_view(s)) << s.screen();
        EXPECT_TRUE(cursor_becomes("1")) << "name prompt";
        s.keys("1 Enter");
        ASSERT_TRUE(s.wait_for("[ Subject (1) ]")) << s.screen();
        EXPECT_TRUE(cursor_becomes("0")) << "family screen";
        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("Enter subject's name:")) << s.screen();
        EXPECT_TRUE(cursor_becomes("1")) << "name prompt again";
        usleep(200000);
        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("Convert GEDCOM file")) << s.screen();
        EXPECT_TRUE(cursor_becomes("0")) << "main menu again";
        s.keys("Q");
        EXPECT_TRUE(s.wait_for("EXIT=0")) << s.screen();
        EXPECT_TRUE(cursor_becomes("1")) << "the shell's cursor is back";
    }
    fs::remove_all(dir);
}
