// A conversion is all or nothing: stopped at any point (a child process
// killed), it leaves either no database or the whole one under its name, and
// an overwrite stopped at any point leaves the old database or the new one,
// each whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

#include "gedcom_generate.h"
#include "test_gedcom_support.h"

namespace fs = std::filesystem;

namespace {

using file_bytes = std::map<std::string, std::string>;

file_bytes read_dir(const fs::path& dir) {
    file_bytes files;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// The entries of a directory that the program's DOS layer lists.
std::vector<std::string> visible(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string()[0] != '.') names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

class AllOrNothing : public GedcomDrive {
protected:
    // The same in a child process; its pid.
    pid_t convert_in_child(const char* ged, const char* dir, bool replace) {
        pid_t pid = fork();
        if (pid == 0) _exit(convert_staged(ged, dir, replace) ? 0 : 1);
        return pid;
    }
    // Microseconds that a whole conversion in a child takes.
    long whole_run(const char* ged, const char* dir, bool replace) {
        auto start = std::chrono::steady_clock::now();
        pid_t pid = convert_in_child(ged, dir, replace);
        int status = -1;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    }
    // Kills the child after the time, or with a negative time lets it end.
    void kill_after(pid_t pid, long micros) {
        if (micros >= 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(micros));
            kill(pid, SIGKILL);
        }
        waitpid(pid, nullptr, 0);
    }
    static long stop_time(long micros, int i, int stops) { return i == stops ? -1 : micros * i / stops; }
};

TEST_F(AllOrNothing, AStoppedConversionLeavesNoneOrTheWholeDatabase) {
    ASSERT_EQ(generate_gedcom((root / "BIG.GED").c_str(), 30000, 10000), 0);
    long micros = whole_run("C:\\BIG.GED", "BIG0", false);
    const file_bytes whole = read_dir(root / "BIG0");
    ASSERT_EQ(whole.size(), 7u) << "the five files, the store of whole lives and the manifest";
    ASSERT_TRUE(whole.count("lives.dat"));
    fs::remove_all(root / "BIG0");

    constexpr int STOPS = 16;
    int whole_seen = 0;
    for (int i = 0; i <= STOPS; ++i) {
        SCOPED_TRACE("stopped after " + std::to_string(stop_time(micros, i, STOPS)) + " us of " +
                     std::to_string(micros));
        kill_after(convert_in_child("C:\\BIG.GED", "BIG0", false), stop_time(micros, i, STOPS));
        std::vector<std::string> seen = visible(root);
        if (fs::exists(root / "BIG0")) {
            EXPECT_EQ(read_dir(root / "BIG0"), whole) << "a database under its name is the whole one";
            ++whole_seen;
            // The database found by its name opens.
            ASSERT_EQ(dos_chdir("C:\\BIG0"), 0);
            EXPECT_EQ(database_open_files(), 0);
            database_close_files();
            ASSERT_EQ(dos_chdir("C:\\"), 0);
            fs::remove_all(root / "BIG0");
        }
        EXPECT_EQ(visible(root), (std::vector<std::string>{"BIG.GED"}));
        // The next conversion removes what the stopped one left.
        ASSERT_TRUE(database_stage_begin("BIG0", "C:\\BIG.GED", false));
        database_stage_abandon();
        EXPECT_EQ(std::distance(fs::directory_iterator(root), {}), 1) << "only BIG.GED is left";
    }
    EXPECT_GE(whole_seen, 1) << "the last conversion is not stopped";
}

TEST_F(AllOrNothing, AStoppedOverwriteLeavesTheOldOrTheNewDatabaseWhole) {
    ASSERT_EQ(generate_gedcom((root / "BIG.GED").c_str(), 30000, 10000), 0);
    long micros = whole_run("C:\\BIG.GED", "BIG0", false);
    const file_bytes newer = read_dir(root / "BIG0");
    // The old database: from a smaller file of the same name, with a picture's files beside it.
    fs::remove_all(root / "BIG0");
    ASSERT_EQ(generate_gedcom((root / "BIG.GED").c_str(), 3000, 1000), 0);
    whole_run("C:\\BIG.GED", "BIG0", false);
    write_host("BIG0/assign.pic", std::string(80, 'P'));
    const file_bytes older = read_dir(root / "BIG0");
    ASSERT_NE(older.at("indiv.dta"), newer.at("indiv.dta"));
    ASSERT_EQ(generate_gedcom((root / "BIG.GED").c_str(), 30000, 10000), 0);

    constexpr int STOPS = 16;
    int replaced = 0;
    for (int i = 0; i <= STOPS; ++i) {
        SCOPED_TRACE("stopped after " + std::to_string(stop_time(micros, i, STOPS)) + " us");
        kill_after(convert_in_child("C:\\BIG.GED", "BIG0", true), stop_time(micros, i, STOPS));
        file_bytes now = read_dir(root / "BIG0");
        if (now == older) continue;
        // The new database keeps the old one's other files, and the manifest names them.
        ASSERT_EQ(now.at("assign.pic"), older.at("assign.pic"));
        now.erase("assign.pic");
        std::string manifest = now.at("manifest.crc");
        EXPECT_NE(manifest.find("file assign.pic 80 "), std::string::npos) << manifest;
        now.erase("manifest.crc");
        file_bytes want = newer;
        want.erase("manifest.crc");
        EXPECT_EQ(now, want) << "the new database whole";
        ++replaced;
        // Back to the old one for the next stop.
        fs::remove_all(root / "BIG0");
        fs::create_directory(root / "BIG0");
        for (const auto& [name, bytes] : older) write_host("BIG0/" + name, bytes);
    }
    EXPECT_GE(replaced, 1) << "the last overwrite is not stopped";
    EXPECT_EQ(visible(root), (std::vector<std::string>{"BIG.GED", "BIG0"}));
}

// An overwrite that fails at its last step (here the manifest cannot be
// written) is given up as the reader gives up any failed conversion, and the
// old database stays whole under its name.
TEST_F(AllOrNothing, AnOverwriteThatFailsAtTheEndLeavesTheOldDatabase) {
    write_host("T.GED", "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Old/\n0 TRLR\n");
    ASSERT_TRUE(convert_staged("C:\\T.GED", "T1"));
    const file_bytes older = read_dir(root / "T1");
    write_host("T.GED", "0 HEAD\n0 @I1@ INDI\n1 NAME Bea /New/\n0 @I2@ INDI\n1 NAME Cy /New/\n0 TRLR\n");
    // As create_database starts an overwrite of T1.
    ASSERT_TRUE(database_stage_begin("T1", "C:\\T.GED", true));
    std::snprintf(created_dir, sizeof created_dir, "%s", "T1");
    ASSERT_TRUE(database_create_files_at(database_stage_dir()));
    ASSERT_TRUE(read_path("C:\\T.GED"));
    // A directory where the manifest's new copy is to be written.
    fs::create_directory(fs::path(database_stage_dir()) / ".manifest.new");
    EXPECT_NE(database_finish(), 0);
    database_abandon();
    EXPECT_EQ(read_dir(root / "T1"), older);
    EXPECT_EQ(visible(root), (std::vector<std::string>{"T.GED", "T1"}));
}

// An overwrite keeps what the user put in the old directory beside the
// database: pictures as files, and pictures as links, which stay links; a
// link in the place of a pictures' file is no file of the database and is
// left behind.
TEST_F(AllOrNothing, AnOverwriteKeepsThePicturesBesideTheDatabase) {
    write_host("T.GED", "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Old/\n0 TRLR\n");
    ASSERT_TRUE(convert_staged("C:\\T.GED", "T1"));
    write_host("T1/FARM.PCX", "farm");
    write_host("HOUSE.PCX", "house");
    fs::create_symlink(root / "HOUSE.PCX", root / "T1" / "HOUSE.PCX");
    fs::create_symlink(root / "HOUSE.PCX", root / "T1" / "assign.pic");
    ASSERT_TRUE(convert_staged("C:\\T.GED", "T1", true));
    EXPECT_EQ(host_bytes("T1/FARM.PCX"), "farm");
    ASSERT_TRUE(fs::is_symlink(root / "T1" / "HOUSE.PCX"));
    EXPECT_EQ(fs::read_symlink(root / "T1" / "HOUSE.PCX"), root / "HOUSE.PCX");
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "T1" / "assign.pic")));
    EXPECT_EQ(host_bytes("HOUSE.PCX"), "house");
}

// What stopped conversions leave is cleared by the next one: an old database
// that an overwrite had moved aside (where the file system cannot swap two
// directories in one step) goes back to its name, a half-made directory is
// removed, and what a running conversion (here process 1) holds is left alone.
TEST_F(AllOrNothing, TheNextConversionPutsAnOldDatabaseMovedAsideBack) {
    write_host("T.GED", "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Old/\n0 TRLR\n");
    ASSERT_TRUE(convert_staged("C:\\T.GED", "T1"));
    ASSERT_TRUE(convert_staged("C:\\T.GED", "T2"));
    const file_bytes older = read_dir(root / "T1");
    fs::rename(root / "T1", root / ".kinscribe-new-T1-999999999-old");
    fs::rename(root / "T2", root / ".kinscribe-new-T2-999999998");
    fs::create_directory(root / ".kinscribe-new-T4-1-old");
    fs::create_directory(root / ".kinscribe-new-T5-1");
    ASSERT_TRUE(convert_staged("C:\\T.GED", "T3"));
    EXPECT_EQ(read_dir(root / "T1"), older);
    EXPECT_FALSE(fs::exists(root / ".kinscribe-new-T1-999999999-old"));
    EXPECT_FALSE(fs::exists(root / ".kinscribe-new-T2-999999998"));
    EXPECT_TRUE(fs::exists(root / ".kinscribe-new-T4-1-old"));
    EXPECT_TRUE(fs::exists(root / ".kinscribe-new-T5-1"));
    EXPECT_EQ(visible(root), (std::vector<std::string>{"T.GED", "T1", "T3"}));
}
