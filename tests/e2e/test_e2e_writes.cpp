// The terminal gets one write() per screen update: the answer to a Down key
// in the browser, and a new subject whether chosen from the boxes or typed at
// the name prompt (where the cursor is hidden again), each reach it whole, in
// one call, as strace counts the calls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/tmux_session.h"

namespace fs = std::filesystem;

namespace {

// The program's writes to standard output so far, as strace logged them.
int terminal_writes(const fs::path& log) {
    std::ifstream in(log);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        if (line.rfind("write(1,", 0) == 0) ++n;
    return n;
}

// The count once no write has come for half a second.
int settled_writes(const fs::path& log) {
    int last = terminal_writes(log);
    for (int quiet = 0; quiet < 10;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        int now = terminal_writes(log);
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
    return last;
}

}  // namespace

TEST(WritesEndToEnd, ADownKeyAndANewSubjectAreOneWriteEach) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
    if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    fs::path dir = fs::temp_directory_path() / ("ks_e2e_writes_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy_file(fs::path(KS_SOURCE_DIR) / "demo" / "DEMO.GED", dir / "DEMO.GED", fs::copy_options::overwrite_existing);
    const fs::path log = dir / "writes.log";
    {
        e2e::tmux_session s("strace -e trace=write -o " + e2e::quote(log.string()) + " " + KS_BINARY +
                                " DEMO.GED; sleep 60",
                            dir.string());
        ASSERT_TRUE(s.wait_for("press any key", 20000)) << s.screen();
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for("Enter subject's name:")) << s.screen();
        s.keys("1 Enter");
        ASSERT_TRUE(s.wait_for("[ Subject (1) ]")) << s.screen();
        ASSERT_TRUE(s.wait_for("GRANDSON Arthur Hartwell")) << s.screen();
        // One key, once the program has answered everything before it: the
        // writes that answered it.
        auto writes_for = [&](const char* key) {
            const int before = settled_writes(log);
            s.keys(key);
            return settled_writes(log) - before;
        };
        EXPECT_EQ(writes_for("Down"), 1) << "writes for one Down key";
        EXPECT_EQ(writes_for("Enter"), 1) << "writes for a new subject chosen in the boxes";
        ASSERT_TRUE(s.wait_gone("[ Subject (1) ]")) << s.screen();
        s.keys("Escape");
        ASSERT_TRUE(s.wait_for("Enter subject's name:")) << s.screen();
        EXPECT_EQ(writes_for("1"), 1) << "writes for a typed character";
        EXPECT_EQ(writes_for("Enter"), 1) << "writes for a new subject typed at the prompt";
        ASSERT_TRUE(s.wait_for("[ Subject (1) ]")) << s.screen();
    }
    fs::remove_all(dir);
}
