// The back end switch: the terminal or a headless run, the queue of pending
// events, the one way out of the program, and standard output.
#include "platform/term/term.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/screen.h"
#include "platform/term/term_internal.h"

void (*term_frame_presenter)();

bool term_headless_mode;
std::deque<term_event> term_pending;
std::string term_captured_stdout;
int (*term_headless_answer)();
bool term_headless_utf8 = true;

namespace {

bool started;
bool redraw_all = true;
long long headless_clock_ms;

void on_fatal_signal(int sig) {
    curses_stop();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// The signals whose default action ends the program, each caught so that the
// terminal is put back first and the program then ends by the same signal.
// The faults and the requests to end are caught always; the others keep an
// ignore the caller set, since an ignored signal ends nothing (nohup ignores a
// hangup; the lost terminal is then noticed at the next read). SIGPIPE is
// ignored on purpose: a printer command that went away fails its write instead.
constexpr int ALWAYS_CAUGHT[] = {SIGINT, SIGTERM, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};
constexpr int CAUGHT_UNLESS_IGNORED[] = {
    SIGHUP,    SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

void catch_unless_ignored(int sig) {
    if (std::signal(sig, on_fatal_signal) == SIG_IGN) std::signal(sig, SIG_IGN);
}

void catch_ending_signals() {
    std::signal(SIGPIPE, SIG_IGN);
    for (int sig : ALWAYS_CAUGHT) std::signal(sig, on_fatal_signal);
    for (int sig : CAUGHT_UNLESS_IGNORED) catch_unless_ignored(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) catch_unless_ignored(sig);
}

// The last time the screen was shown or a key arrived: drawing shows nothing
// on its own until TERM_FLUSH_INTERVAL_MS later, so that the answer to a key
// reaches the terminal as one update when the program waits again.
std::chrono::steady_clock::time_point shown_or_keyed;

void present() {
    shown_or_keyed = std::chrono::steady_clock::now();
    if (term_frame_presenter) {
        term_frame_presenter();
        return;
    }
    curses_flush(redraw_all);
    redraw_all = false;
}

}  // namespace

void term_start() {
    if (term_headless_mode || started) return;
    started = true;
    catch_ending_signals();
    if (!curses_start()) {
        std::fputs("KINSCRIBE needs a terminal to run in.\n", stderr);
        std::exit(1);
    }
}

bool term_is_headless() { return term_headless_mode; }

bool term_shows_unicode() { return term_headless_mode ? term_headless_utf8 : curses_running() && curses_utf8(); }

void term_flush() {
    if (term_headless_mode || !curses_running()) return;
    present();
}

void term_invalidate() { redraw_all = true; }

void term_flush_now_and_then() {
    if (term_headless_mode || !curses_running()) return;
    if (std::chrono::steady_clock::now() - shown_or_keyed < std::chrono::milliseconds(TERM_FLUSH_INTERVAL_MS)) return;
    present();
}

term_event term_next_event() {
    for (;;) {
        if (!term_pending.empty()) {
            term_event ev = term_pending.front();
            term_pending.pop_front();
            if (ev.key == HEADLESS_WAIT) continue;
            if (ev.key == HEADLESS_PAUSE) {
                headless_clock_ms += 1000;
                continue;
            }
            return ev;
        }
        if (term_headless_mode) {
            if (term_headless_answer) return {term_headless_answer(), 0, 0, 0};
            throw headless_out_of_keys();
        }
        if (!started) term_start();
        if (!curses_running()) {
            // The terminal was already put back: a plain line read stands in.
            int c = std::getchar();
            if (c == EOF) program_exit(0);
            return {PC_ENTER, 0, 0, 0};
        }
        present();
        term_event ev = curses_read();
        shown_or_keyed = std::chrono::steady_clock::now();
        return ev;
    }
}

long long term_clock_ms() {
    if (term_headless_mode) return headless_clock_ms;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void term_unget_event(const term_event& ev) { term_pending.push_front(ev); }

bool term_event_waiting() {
    for (const term_event& ev : term_pending)
        if (ev.key != HEADLESS_WAIT && ev.key != HEADLESS_PAUSE) return true;
    return false;
}

void term_flush_input() {
    if (term_headless_mode) {
        // Keys queued before the first wait mark were typed ahead and are dropped.
        while (!term_pending.empty()) {
            int key = term_pending.front().key;
            term_pending.pop_front();
            if (key == HEADLESS_WAIT) break;
        }
        return;
    }
    term_pending.clear();
    if (curses_running()) curses_drop_input();
}

void term_restore() { curses_stop(); }

void program_exit(int status) {
    term_restore();
    if (term_headless_mode) throw headless_exit{status};
    std::fflush(stdout);
    std::exit(status);
}

void delay_ticks(int ticks) {
    if (term_headless_mode || ticks <= 0) return;
    term_flush();
    usleep(static_cast<useconds_t>(ticks) * 54925);
}

void stdout_char(int c) {
    if (c == 7 && !term_headless_mode && curses_running()) {
        curses_beep();
        return;
    }
    char text[2] = {static_cast<char>(c), 0};
    stdout_write(text);
}

void stdout_write(const char* text) {
    if (term_headless_mode) {
        term_captured_stdout += text;
        return;
    }
    term_restore();
    // Light grey on black is the console's normal text: the terminal's own colours.
    bool coloured = con_attr != 7 && isatty(STDOUT_FILENO);
    if (coloured) std::fputs(curses_console_colours(con_attr).c_str(), stdout);
    std::fputs(text, stdout);
    if (coloured) std::fputs(curses_console_colours_off().c_str(), stdout);
    std::fflush(stdout);
}
