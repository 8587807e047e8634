// Asking the terminal at start-up what pictures it can show: the primary
// device attributes (4 among them means sixel graphics), the kitty graphics
// query and the size of a cell in pixels, each answered or not within a
// short time.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/term/term.h"

namespace {

// How long the terminal has to answer; terminals answer within milliseconds.
constexpr int PROBE_TIMEOUT_MS = 250;
// The kitty graphics query (a one-pixel image that is only checked, never
// shown), the cell size in pixels, then the device attributes, which every
// terminal answers and which therefore end the answers.
const char* const KITTY_QUERY = "\033_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\033\\";
const char* const CELL_SIZE_QUERY = "\033[16t";
const char* const ATTRIBUTES_QUERY = "\033[c";

term_graphics_answer answer;

// True once the device attributes' answer (ESC [ ? ... c) is in.
bool attributes_in(const std::string& reply) {
    size_t at = reply.find("\033[?");
    return at != std::string::npos && reply.find('c', at) != std::string::npos;
}

}  // namespace

term_graphics_answer term_parse_graphics_reply(const std::string& reply) {
    term_graphics_answer a{};
    a.kitty = reply.find("\033_Gi=31;OK") != std::string::npos;
    size_t at = reply.find("\033[?");
    if (at != std::string::npos) {
        size_t end = reply.find('c', at);
        std::string params = reply.substr(at + 3, end == std::string::npos ? std::string::npos : end - at - 3);
        for (size_t p = 0; p <= params.size();) {
            size_t semi = params.find(';', p);
            if (semi == std::string::npos) semi = params.size();
            if (params.compare(p, semi - p, "4") == 0) a.sixel = true;
            p = semi + 1;
        }
    }
    // A cell of at most 9999 pixels a side: a longer number is refused
    // rather than overflowing %d and the picture's layout after it.
    int h = 0, w = 0;
    at = reply.find("\033[6;");
    if (at != std::string::npos && std::sscanf(reply.c_str() + at, "\033[6;%4d;%4dt", &h, &w) == 2 && h > 0 && w > 0) {
        a.cell_width = w;
        a.cell_height = h;
    }
    return a;
}

void term_probe_graphics() {
    answer = {};
    const char* forced = std::getenv("KINSCRIBE_GRAPHICS");
    const char* tmux = std::getenv("TMUX");
    if ((forced && *forced) || (tmux && *tmux) || !isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return;
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    std::string query;
    // The Linux console has no application commands and would print the kitty query.
    const char* term = std::getenv("TERM");
    if (!term || std::strncmp(term, "linux", 5) != 0) query += KITTY_QUERY;
    query += CELL_SIZE_QUERY;
    query += ATTRIBUTES_QUERY;
    std::fflush(stdout);
    if (write(STDOUT_FILENO, query.data(), query.size()) == static_cast<ssize_t>(query.size())) {
        std::string reply;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(PROBE_TIMEOUT_MS);
        while (!attributes_in(reply)) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd in{STDIN_FILENO, POLLIN, 0};
            if (poll(&in, 1, static_cast<int>(left.count())) <= 0) break;
            char buf[256];
            ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
            if (n <= 0) break;
            reply.append(buf, static_cast<size_t>(n));
        }
        answer = term_parse_graphics_reply(reply);
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

const term_graphics_answer& term_graphics() { return answer; }
