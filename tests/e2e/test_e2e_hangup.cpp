// The real program on a pseudo-terminal that goes away while it waits for a
// key, with the hangup signal ignored (as under nohup, or when the signal
// reaches only a tracer): the program notices the lost terminal and ends
// instead of reading on forever.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The text of the terminal output without its control sequences (ESC [ ...
// final letter, and the two-byte ones), as the letters stand on the screen.
std::string without_controls(const std::string& out) {
    std::string text;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] != '\x1b') {
            text += out[i];
            continue;
        }
        if (i + 1 < out.size() && out[i + 1] == '[') {
            i += 2;
            while (i < out.size() && !(out[i] >= 0x40 && out[i] <= 0x7E)) ++i;
        } else {
            ++i;
        }
    }
    return text;
}

// Reads what the program writes into seen until the text shows or the time
// runs out.
bool read_until(int fd, const std::string& text, std::chrono::seconds limit, std::string& seen) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) != 1) continue;
        char buf[4096];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        seen.append(buf, static_cast<size_t>(n));
        if (without_controls(seen).find(text) != std::string::npos) return true;
    }
    return false;
}

// The child's exit status once it has ended, or -1 when it is still running
// at the end of the limit.
int wait_for_end(pid_t pid, std::chrono::seconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

}  // namespace

TEST(HangupEndToEnd, ProgramEndsWhenItsTerminalIsGone) {
    fs::path dir = fs::temp_directory_path() / ("ks_e2e_hangup_" + std::to_string(getpid()));
    fs::create_directories(dir);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0) << "no pseudo-terminal";
    if (pid == 0) {
        signal(SIGHUP, SIG_IGN);
        setenv("TERM", "xterm", 1);
        setenv("LANG", "C.UTF-8", 1);
        if (chdir(dir.c_str()) != 0) _exit(126);
        execl(KS_BINARY, "kinscribe", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string seen;
    bool menu = read_until(master, "Graphics viewer", std::chrono::seconds(20), seen);
    close(master);
    int status = wait_for_end(pid, std::chrono::seconds(10));
    if (status == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    fs::remove_all(dir);
    ASSERT_TRUE(menu) << "the main menu never showed: " << seen;
    ASSERT_NE(status, -1) << "still running 10 s after its terminal closed";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by a signal, status " << status;
}
