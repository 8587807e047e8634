// Drives the real program in a tmux session of its own: keys in, screen out.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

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

// One cell of a captured pane with the colours and attributes tmux reports.
struct styled_cell {
    std::string ch;        // the character's bytes
    int fg = -1, bg = -1;  // 0-15, or -1 for the default
    bool bold = false, reverse = false;
};

// Reads capture-pane -p -e -N output: text with SGR codes, one line a row.
inline std::vector<std::vector<styled_cell>> parse_styled(const std::string& text) {
    std::vector<std::vector<styled_cell>> rows(1);
    styled_cell pen;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            rows.emplace_back();
        } else if (c == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
            size_t end = text.find('m', i);
            if (end == std::string::npos) break;
            std::string params = text.substr(i + 2, end - i - 2);
            i = end;
            size_t at = 0;
            do {
                int n = std::atoi(params.c_str() + at);
                if (n == 0)
                    pen = styled_cell();
                else if (n == 1)
                    pen.bold = true;
                else if (n == 22)
                    pen.bold = false;
                else if (n == 7)
                    pen.reverse = true;
                else if (n == 27)
                    pen.reverse = false;
                else if (n >= 30 && n <= 37)
                    pen.fg = n - 30;
                else if (n >= 90 && n <= 97)
                    pen.fg = n - 90 + 8;
                else if (n == 39)
                    pen.fg = -1;
                else if (n >= 40 && n <= 47)
                    pen.bg = n - 40;
                else if (n >= 100 && n <= 107)
                    pen.bg = n - 100 + 8;
                else if (n == 49)
                    pen.bg = -1;
                at = params.find(';', at);
                if (at != std::string::npos) ++at;
            } while (at != std::string::npos);
        } else if ((c & 0xC0) == 0x80 && !rows.back().empty()) {
            rows.back().back().ch += static_cast<char>(c);  // the rest of a UTF-8 character
        } else {
            styled_cell cell = pen;
            cell.ch = std::string(1, static_cast<char>(c));
            rows.back().push_back(cell);
        }
    }
    return rows;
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

    std::string tmux(const std::string& args) const {
        return run_capture("tmux -L " + socket + " " + args + " 2>/dev/null");
    }
    void keys(const std::string& args) const { tmux("send-keys " + args); }
    std::string screen() const { return tmux("capture-pane -p"); }
    std::string screen_with_colours() const { return tmux("capture-pane -p -e -N"); }
    std::vector<std::vector<styled_cell>> styled_screen() const { return parse_styled(screen_with_colours()); }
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

// From the main menu: converts the GEDCOM file of drive C: (the only one
// there), then View families on the database made, the directory named,
// as far as the name prompt. False at the first screen that did not come.
inline bool convert_and_view(const tmux_session& s, const std::string& file, const std::string& database) {
    if (!s.wait_for("Convert GEDCOM file")) return false;
    s.keys("C");
    if (!s.wait_for("Enter letter of drive")) return false;
    s.keys("c");
    if (!s.wait_for(file)) return false;
    s.keys("Enter");
    if (!s.wait_for("press any key", 20000)) return false;
    s.keys("Enter");
    if (!s.wait_for("View families")) return false;
    usleep(200000);
    s.keys("V");
    if (!s.wait_for(database)) return false;
    s.keys("Enter");
    return s.wait_for("Enter subject's name:");
}
inline bool convert_demo_and_view(const tmux_session& s) { return convert_and_view(s, "DEMO.GED", "DEMO0"); }

// The cells of a captured screen drawn in block symbols: half blocks, quadrants or eighths.
inline int block_symbols(const std::string& screen) {
    int blocks = 0;
    for (size_t at = screen.find("\xE2\x96"); at != std::string::npos; at = screen.find("\xE2\x96", at + 1)) blocks++;
    return blocks;
}

// From the Graphics viewer's list of pictures: Esc twice to the main menu,
// then Quit, the command echoing EXIT=0. False at the first screen that did not come.
inline bool leave_viewer_and_quit(const tmux_session& s) {
    s.keys("Escape");
    usleep(200000);
    s.keys("Escape");
    if (!s.wait_gone("Enter letter of drive")) return false;
    s.keys("Q");
    return s.wait_for("EXIT=0");
}

}  // namespace e2e
