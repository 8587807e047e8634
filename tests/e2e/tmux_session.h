// Drives the real program in a tmux session of its own: keys in, screen out.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace e2e {

inline std::string run_capture(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

inline bool tmux_available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

inline std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct tmux_session {
    std::string socket;

    // Starts command in a detached session of the given size, in directory dir.
    tmux_session(const std::string& command, const std::string& dir, int cols = 80, int rows = 25) {
        socket = "ks_e2e_" + std::to_string(getpid()) + "_" + std::to_string(counter()++);
        std::string cmd = "cd " + quote(dir) + " && tmux -L " + socket + " -f /dev/null new-session -d -x " +
                          std::to_string(cols) + " -y " + std::to_string(rows) + " " + quote(command);
        std::system(cmd.c_str());
    }
    ~tmux_session() { std::system(("tmux -L " + socket + " kill-server >/dev/null 2>&1").c_str()); }

    std::string tmux(const std::string& args) const { return run_capture("tmux -L " + socket + " " + args + " 2>/dev/null"); }
    void keys(const std::string& args) const { tmux("send-keys " + args); }
    std::string screen() const { return tmux("capture-pane -p"); }
    std::string screen_with_colours() const { return tmux("capture-pane -p -e -N"); }
    std::string format(const std::string& f) const { return tmux("display-message -p " + quote(f)); }

    // Polls the screen until it holds text; false after the timeout.
    bool wait_for(const std::string& text, int timeout_ms = 15000) const {
        for (int waited = 0; waited < timeout_ms; waited += 50) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool wait_gone(const std::string& text, int timeout_ms = 15000) const {
        for (int waited = 0; waited < timeout_ms; waited += 50) {
            if (screen().find(text) == std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

  private:
    static int& counter() {
        static int n = 0;
        return n;
    }
};

}  // namespace e2e
