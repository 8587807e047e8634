// The real program on a pseudo-terminal of its own, for the tests that need
// the terminal itself rather than a tmux pane: what the program wrote, the
// terminal's modes, and how the program ended.
#pragma once
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace e2e {

// Starts the program on a new 80 x 25 pseudo-terminal in dir, with TERM xterm
// and a UTF-8 locale, the hangup signal ignored when ignore_hangup; gives the
// child's pid (-1 when there is no pseudo-terminal) and the master side in *master.
inline pid_t start_on_pty(const std::string& dir, int* master, bool ignore_hangup = false) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_t pid = forkpty(master, nullptr, nullptr, &size);
    if (pid != 0) return pid;
    if (ignore_hangup) signal(SIGHUP, SIG_IGN);
    setenv("TERM", "xterm", 1);
    setenv("LANG", "C.UTF-8", 1);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execl(KS_BINARY, "kinscribe", static_cast<char*>(nullptr));
    _exit(127);
}

// The text of the terminal output without its control sequences (ESC [ ...
// final letter, and the two-byte ones), as the letters stand on the screen.
inline std::string without_controls(const std::string& out) {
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
inline bool read_until(int fd, const std::string& text, std::chrono::seconds limit, std::string& seen) {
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
inline int wait_for_end(pid_t pid, std::chrono::seconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

}  // namespace e2e
