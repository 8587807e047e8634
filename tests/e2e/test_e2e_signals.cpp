// The real program on a pseudo-terminal, ended by each signal whose default
// action ends a process: the terminal comes back as it was found (the normal
// screen, mouse reporting off, the cursor on, line input and echo) and the
// program ends by that same signal.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e/pty_session.h"

namespace fs = std::filesystem;

namespace {

// What the program left behind after the signal.
struct ending {
    bool menu_shown = false;
    bool modes_changed = false;  // line input was off while it ran
    int status = -1;
    std::string after_signal;  // what it wrote from the signal on
    bool modes_restored = false;
};

ending end_by_signal(int sig, const fs::path& dir) {
    ending e;
    int master = -1;
    pid_t pid = e2e::start_on_pty(dir.string(), &master);
    if (pid < 0) return e;
    std::string seen;
    e.menu_shown = e2e::read_until(master, "Graphics viewer", std::chrono::seconds(20), seen);
    termios running{};
    e.modes_changed = tcgetattr(master, &running) == 0 && !(running.c_lflag & ICANON);
    kill(pid, sig);
    e2e::read_until(master, "never written", std::chrono::seconds(2), e.after_signal);
    e.status = e2e::wait_for_end(pid, std::chrono::seconds(10));
    if (e.status == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    termios after{};
    e.modes_restored = tcgetattr(master, &after) == 0 && (after.c_lflag & ICANON) && (after.c_lflag & ECHO);
    close(master);
    return e;
}

}  // namespace

TEST(SignalsEndToEnd, EachEndingSignalPutsTheTerminalBack) {
    fs::path dir = fs::temp_directory_path() / ("ks_e2e_signals_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const struct {
        const char* name;
        int sig;
    } cases[] = {
        {"USR1", SIGUSR1}, {"USR2", SIGUSR2},   {"ALRM", SIGALRM},   {"VTALRM", SIGVTALRM},
        {"PROF", SIGPROF}, {"XCPU", SIGXCPU},   {"XFSZ", SIGXFSZ},   {"QUIT", SIGQUIT},
        {"TERM", SIGTERM}, {"RTMIN", SIGRTMIN}, {"RTMAX", SIGRTMAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ending e = end_by_signal(c.sig, dir);
        ASSERT_TRUE(e.menu_shown) << "the main menu never showed";
        EXPECT_TRUE(e.modes_changed) << "the program ran with line input off";
        ASSERT_NE(e.status, -1) << "still running 10 s after the signal";
        EXPECT_TRUE(WIFSIGNALED(e.status) && WTERMSIG(e.status) == c.sig) << "status " << e.status;
        EXPECT_NE(e.after_signal.find("\033[?1000l"), std::string::npos) << "mouse reporting off";
        EXPECT_NE(e.after_signal.find("\033[?1049l"), std::string::npos) << "the normal screen back";
        EXPECT_NE(e.after_signal.find("\033[?25h"), std::string::npos) << "the cursor on";
        EXPECT_TRUE(e.modes_restored) << "line input and echo back";
    }
    fs::remove_all(dir);
}
