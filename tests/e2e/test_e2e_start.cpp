// The real program in tmux, started on a GEDCOM file or a database directory
// named on the command line, from another directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

const std::string name_prompt = "Enter subject's name:";

struct E2eStart : ::testing::Test {
    fs::path root, family, elsewhere;
    void SetUp() override {
        if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
        root = fs::temp_directory_path() / ("ks_e2e_start_" + std::to_string(getpid()));
        family = root / "family";
        elsewhere = root / "elsewhere";
        fs::create_directories(family);
        fs::create_directories(elsewhere);
        fs::copy_file(fs::path(KS_SOURCE_DIR) / "demo" / "DEMO.GED", family / "DEMO.GED");
    }
    void TearDown() override { fs::remove_all(root); }
    // The program on the argument, then its exit status, then a pause so the pane stays readable.
    static std::string command(const std::string& arg) {
        return std::string(KS_BINARY) + " " + e2e::quote(arg) + "; echo EXIT=$?; sleep 60";
    }
    // From the name prompt: a name finds the demo's subject, Esc twice leads
    // to the main menu and Q quits.
    static void browse_and_quit(const e2e::tmux_session& s) {
        s.keys("-l Hartwell");
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for("SUBJECT: Thomas Edward Hartwell")) << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(s.wait_for(name_prompt)) << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("Convert GEDCOM file")) << s.screen();
        s.keys("q");
        ASSERT_TRUE(s.wait_for("EXIT=0")) << s.screen();
    }
    int entries(const fs::path& dir) const { return static_cast<int>(std::distance(fs::directory_iterator(dir), {})); }
};

}  // namespace

TEST_F(E2eStart, AFileIsConvertedOnceThenOpened) {
    {
        e2e::tmux_session s(command("../family/DEMO.GED"), elsewhere.string());
        ASSERT_TRUE(s.wait_for("Finished reading, press any key...")) << s.screen();
        EXPECT_NE(s.screen().find("[ Reading - C:\\DEMO.GED ]"), std::string::npos)
            << "drive C: is the file's directory";
        EXPECT_NE(s.screen().find("Individuals:  62"), std::string::npos) << s.screen();
        s.keys("x");
        ASSERT_TRUE(s.wait_for(name_prompt)) << s.screen();
        browse_and_quit(s);
    }
    ASSERT_TRUE(fs::is_regular_file(family / "DEMO0" / "indiv.dta"));
    EXPECT_EQ(entries(family / "DEMO0"), 7) << "the five files, the store of whole lives and the manifest only";
    EXPECT_TRUE(fs::is_regular_file(family / "DEMO0" / "manifest.crc"));
    EXPECT_EQ(entries(elsewhere), 0) << "nothing where the program was started";
    auto converted = fs::last_write_time(family / "DEMO0" / "indiv.dta");

    // The database is younger than the file: opened at once, nothing converted.
    {
        e2e::tmux_session s(command("../family/DEMO.GED"), elsewhere.string());
        ASSERT_TRUE(s.wait_for(name_prompt)) << s.screen();
        EXPECT_EQ(s.screen().find("Reading"), std::string::npos) << s.screen();
        browse_and_quit(s);
    }
    EXPECT_EQ(fs::last_write_time(family / "DEMO0" / "indiv.dta"), converted);
    EXPECT_FALSE(fs::exists(family / "DEMO1"));

    // A file changed since (here: the database made before it): converted
    // again; No at the question keeps DEMO0 and makes DEMO1.
    converted = fs::last_write_time(family / "DEMO.GED") - std::chrono::seconds(5);
    fs::last_write_time(family / "DEMO0" / "indiv.dta", converted);
    {
        e2e::tmux_session s(command(family / "DEMO.GED"), elsewhere.string());
        ASSERT_TRUE(s.wait_for("Subdirectory 'DEMO0' already exists!")) << s.screen();
        s.keys("n");
        ASSERT_TRUE(s.wait_for("Finished reading, press any key...")) << s.screen();
        s.keys("x");
        ASSERT_TRUE(s.wait_for(name_prompt)) << s.screen();
        browse_and_quit(s);
    }
    EXPECT_EQ(fs::last_write_time(family / "DEMO0" / "indiv.dta"), converted);
    EXPECT_GT(fs::last_write_time(family / "DEMO1" / "indiv.dta"), fs::last_write_time(family / "DEMO.GED"));
    EXPECT_TRUE(fs::is_regular_file(family / "DEMO1" / "indiv.dta"));
}

TEST_F(E2eStart, ADatabaseDirectoryOpensAtOnceAndABadPathIsRefused) {
    std::string convert =
        std::string(KS_BINARY) + " --convert " + e2e::quote((family / "DEMO.GED").string()) + " >/dev/null";
    ASSERT_EQ(std::system(convert.c_str()), 0);
    {
        e2e::tmux_session s(command("../family/DEMO0"), elsewhere.string());
        ASSERT_TRUE(s.wait_for(name_prompt)) << s.screen();
        browse_and_quit(s);
    }
    e2e::tmux_session s(command("../family/NONE.GED"), elsewhere.string());
    ASSERT_TRUE(s.wait_for("EXIT=1")) << s.screen();
    EXPECT_NE(s.screen().find("kinscribe: cannot open ../family/NONE.GED: No such file or directory"),
              std::string::npos)
        << s.screen();
    // A directory that holds no database: the program's own message, then the main menu.
    e2e::tmux_session empty(command("../elsewhere"), elsewhere.string());
    ASSERT_TRUE(empty.wait_for("KINSCRIBE files not found!")) << empty.screen();
    empty.keys("x");
    ASSERT_TRUE(empty.wait_for("Convert GEDCOM file")) << empty.screen();
}
