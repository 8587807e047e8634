// The real program in tmux, started on a GEDCOM file: the list of every
// match at the question, type-ahead in the list of last names, the database
// of the command line used by Show Relationships without asking, and the
// chooser's bottom line naming the GEDCOM file behind an 8.3 name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

const char* const find_family =
    "0 HEAD\r\n1 CHAR ASCII\r\n"
    "0 @I1@ INDI\r\n1 NAME John /Smith/\r\n1 BIRT\r\n2 DATE 1850\r\n"
    "0 @I2@ INDI\r\n1 NAME Mary /Smith/\r\n1 BIRT\r\n2 DATE 1852\r\n"
    "0 @I3@ INDI\r\n1 NAME Jon /Smyth/\r\n"
    "0 @I4@ INDI\r\n1 NAME Ann /Gabel/\r\n"
    "0 @I5@ INDI\r\n1 NAME Rose /Gale/\r\n"
    "0 @I6@ INDI\r\n1 NAME Tom /Garner/\r\n"
    "0 @I7@ INDI\r\n1 NAME Eve /Gates/\r\n"
    "0 TRLR\r\n";

}  // namespace

TEST(FindEndToEnd, ListTypeAheadAndTheDatabaseRemembered) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
    fs::path dir = fs::temp_directory_path() / ("ks_e2e_find_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "Smith Family Tree.ged", std::ios::binary) << find_family;
    {
        e2e::tmux_session s(std::string(KS_BINARY) + " 'Smith Family Tree.ged'; echo EXIT=$?; sleep 60", dir.string());
        // Converted first, then View families on it.
        ASSERT_TRUE(s.wait_for("press any key", 20000)) << s.screen();
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for("Enter subject's name:")) << s.screen();
        EXPECT_NE(s.screen().find("F3-Database"), std::string::npos) << s.screen();

        // L at the question: every Smith, the one that only sounds alike last.
        s.keys("Smith Enter");
        ASSERT_TRUE(s.wait_for("Use this subject? (y/n)")) << s.screen();
        EXPECT_NE(s.screen().find("L-List"), std::string::npos) << s.screen();
        s.keys("l");
        ASSERT_TRUE(s.wait_for("[ 3 matches ]")) << s.screen();
        std::string listed = s.screen();
        size_t john = listed.find("John Smith  1850-"), mary = listed.find("Mary Smith  1852-"),
               jon = listed.find("Jon Smyth (sounds alike)");
        EXPECT_NE(john, std::string::npos) << listed;
        EXPECT_LT(john, mary) << listed;
        EXPECT_LT(mary, jon) << listed;
        s.keys("Escape");
        ASSERT_TRUE(s.wait_gone("[ 3 matches ]")) << s.screen();
        EXPECT_NE(s.screen().find("Use this subject? (y/n)"), std::string::npos) << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("Enter subject's name:")) << s.screen();

        // Type-ahead in the list of last names: "Gar" reaches Garner.
        s.keys("F2");
        ASSERT_TRUE(s.wait_for("[ Last names - 6 ]")) << s.screen();
        s.keys("-l Gar");
        usleep(100000);
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for("SUBJECT: Tom Garner")) << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("Enter subject's name:")) << s.screen();

        // F3: the chooser, its bar on the database in use, whose long name
        // is on the bottom line.
        s.keys("F3");
        ASSERT_TRUE(s.wait_for("from Smith Family Tree.ged, made")) << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("Enter subject's name:")) << s.screen();

        // Show Relationships opens the same database without asking.
        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("Show Relationships")) << s.screen();
        usleep(200000);
        s.keys("S");
        ASSERT_TRUE(s.wait_for("Enter first subject's name:")) << s.screen();
        EXPECT_EQ(s.screen().find("[ C:\\"), std::string::npos) << "no chooser: " << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("Show Relationships")) << s.screen();
        usleep(200000);
        s.keys("Q");
        EXPECT_TRUE(s.wait_for("EXIT=0")) << s.screen();
    }
    fs::remove_all(dir);
}
