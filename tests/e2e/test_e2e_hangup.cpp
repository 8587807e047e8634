// The real program on a pseudo-terminal that goes away while it waits for a
// key, with the hangup signal ignored (as under nohup, or when the signal
// reaches only a tracer): the program notices the lost terminal and ends
// instead of reading on forever.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/pty_session.h"

namespace fs = std::filesystem;

TEST(HangupEndToEnd, ProgramEndsWhenItsTerminalIsGone) {
    fs::path dir = fs::temp_directory_path() / ("ks_e2e_hangup_" + std::to_string(getpid()));
    fs::create_directories(dir);
    int master = -1;
    pid_t pid = e2e::start_on_pty(dir.string(), &master, true);
    ASSERT_GE(pid, 0) << "no pseudo-terminal";
    std::string seen;
    bool menu = e2e::read_until(master, "Graphics viewer", std::chrono::seconds(20), seen);
    close(master);
    int status = e2e::wait_for_end(pid, std::chrono::seconds(10));
    if (status == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    fs::remove_all(dir);
    ASSERT_TRUE(menu) << "the main menu never showed: " << seen;
    ASSERT_NE(status, -1) << "still running 10 s after its terminal closed";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by a signal, status " << status;
}
