// The terminal gets one write() per screen update: the answer to a Down key
// in the browser, and a new subject whether chosen from the boxes or typed at
// the name prompt (where the cursor is hidden again), each reach it whole, in
// one call, as strace counts the calls. An answer that takes longer than the
// flush interval (a busy machine, or the tracer's own stops) may show what it
// has so far in between, as a long operation does: such a write counts only
// when it came sooner than the interval allows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tmux_session.h"
#include "platform/term/term.h"

namespace fs = std::filesystem;

namespace {

// A read of the keyboard or a write to the terminal, as strace -f -tt -T
// logged it: "PID HH:MM:SS.uuuuuu read(0, "\r", 1) = 1 <0.000010>".
struct terminal_call {
    bool is_write;
    double at;  // seconds since midnight: the call's start, or a read's end
};

std::vector<terminal_call> terminal_calls(const fs::path& log) {
    std::ifstream in(log);
    std::string line;
    std::vector<terminal_call> calls;
    while (std::getline(in, line)) {
        int pid = 0, hours = 0, minutes = 0, used = 0;
        double seconds = 0;
        if (std::sscanf(line.c_str(), "%d %d:%d:%lf %n", &pid, &hours, &minutes, &seconds, &used) != 4) continue;
        const std::string call = line.substr(static_cast<size_t>(used));
        const double start = hours * 3600.0 + minutes * 60.0 + seconds;
        if (call.rfind("write(1,", 0) == 0) {
            calls.push_back({true, start});
        } else if (call.rfind("read(0,", 0) == 0) {
            // A read still waiting has no duration yet and is not a key.
            size_t open = line.rfind('<');
            double took = 0;
            if (open == std::string::npos || std::sscanf(line.c_str() + open, "<%lf>", &took) != 1) continue;
            calls.push_back({false, start + took});
        }
    }
    return calls;
}

size_t writes_in(const std::vector<terminal_call>& calls) {
    size_t n = 0;
    for (const terminal_call& c : calls) n += c.is_write;
    return n;
}

// The calls logged so far once more than `writes_before` writes have come
// (waiting up to ten seconds, however slow the machine) and then none for
// half a second.
std::vector<terminal_call> settled_calls(const fs::path& log, size_t writes_before) {
    std::vector<terminal_call> calls = terminal_calls(log);
    for (int waited = 0; writes_in(calls) <= writes_before && waited < 200; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        calls = terminal_calls(log);
    }
    size_t last = writes_in(calls);
    for (int quiet = 0; quiet < 10;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        calls = terminal_calls(log);
        size_t now = writes_in(calls);
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
    return calls;
}

// The updates among the writes that answered a key: the last write, and every
// one before it that came sooner than the flush interval allows after the key
// (the n-th early write at least n intervals after it).
int updates_in(const std::vector<terminal_call>& calls, size_t from) {
    double keyed = -1;
    std::vector<double> writes;
    for (size_t i = from; i < calls.size(); ++i) {
        if (!calls[i].is_write && writes.empty()) keyed = calls[i].at;
        if (calls[i].is_write) writes.push_back(calls[i].at);
    }
    if (writes.empty()) return 0;
    if (keyed < 0) return static_cast<int>(writes.size());  // no key was read: every write is one too many
    int updates = 1;
    for (size_t n = 1; n < writes.size(); ++n)
        if (writes[n - 1] - keyed < n * TERM_FLUSH_INTERVAL_MS / 1000.0) ++updates;
    if (writes.size() > 1)
        std::printf("%zu writes answered the key, the last at %.0f ms\n", writes.size(),
                    (writes.back() - keyed) * 1000);
    return updates;
}

}  // namespace

TEST(WritesEndToEnd, ADownKeyAndANewSubjectAreOneWriteEach) {
    if (!e2e::tmux_available()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
    if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    fs::path dir = fs::temp_directory_path() / ("ks_e2e_writes_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy_file(fs::path(KS_SOURCE_DIR) / "demo" / "DEMO.GED", dir / "DEMO.GED",
                  fs::copy_options::overwrite_existing);
    const fs::path log = dir / "writes.log";
    {
        // Only the traced calls stop the program (seccomp), and only its
        // reads and writes are traced, so that tracing slows it the least.
        e2e::tmux_session s("strace -f --seccomp-bpf -tt -T -e trace=read,write -o " + e2e::quote(log.string()) + " " +
                                KS_BINARY + " DEMO.GED; sleep 60",
                            dir.string());
        ASSERT_TRUE(s.wait_for("press any key", 20000)) << s.screen();
        s.keys("Enter");
        ASSERT_TRUE(s.wait_for("Enter subject's name:")) << s.screen();
        s.keys("1 Enter");
        ASSERT_TRUE(s.wait_for("[ Subject (1) ]")) << s.screen();
        ASSERT_TRUE(s.wait_for("GRANDSON Arthur Hartwell")) << s.screen();
        // One key, once the program has answered everything before it: the
        // updates that answered it.
        auto writes_for = [&](const char* key) {
            const std::vector<terminal_call> before = settled_calls(log, 0);
            s.keys(key);
            return updates_in(settled_calls(log, writes_in(before)), before.size());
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
