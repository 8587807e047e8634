// The terminal back end: ncursesw in a UTF-8 locale, the screen buffer drawn
// cell by cell where it changed, keys and mouse reports read back as events.
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>

#include <curses.h>

#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "platform/term/term_internal.h"

namespace {

// Esc must answer at once; sequences from the terminal come faster than this.
constexpr int ESC_DELAY_MS = 25;
// Any-motion mouse tracking, switched off again on the way out.
const char* const MOUSE_MOTION_ON = "\033[?1003h";
const char* const MOUSE_MOTION_OFF = "\033[?1003l";

bool running;
bool sixteen_colours;
int held_buttons;
screen_cell shown[SCREEN_ROWS][SCREEN_COLS];
bool size_ok = true;

// PC colours are BGR, ANSI colours RGB: swap the red and blue bits.
int ansi_colour(int pc) {
    static const int SWAP[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return SWAP[pc & 7] | (sixteen_colours ? (pc & 8) : 0);
}

short pair_of(int attr) {
    int fg = attr & 15, bg = (attr >> 4) & 7;
    return static_cast<short>(sixteen_colours ? 1 + bg * 16 + fg : 1 + bg * 8 + (fg & 7));
}

void init_colours() {
    if (!has_colors()) return;
    start_color();
    sixteen_colours = COLORS >= 16 && COLOR_PAIRS >= 129;
    int fgs = sixteen_colours ? 16 : 8;
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < fgs; ++fg) {
            short pair = pair_of(bg * 16 + fg);
            if (pair < COLOR_PAIRS) init_pair(pair, static_cast<short>(ansi_colour(fg)), static_cast<short>(ansi_colour(bg)));
        }
}

void draw_cell(int row, int col, screen_cell cell) {
    wchar_t glyph[2] = {static_cast<wchar_t>(CP437_TO_UNICODE[cell.ch]), 0};
    attr_t attrs = A_NORMAL;
    if (!sixteen_colours && (cell.attr & 8)) attrs |= A_BOLD;
    cchar_t cc;
    setcchar(&cc, glyph, attrs, has_colors() ? pair_of(cell.attr) : 0, nullptr);
    mvadd_wch(row, col, &cc);
}

void check_size() {
    size_ok = LINES >= SCREEN_ROWS && COLS >= SCREEN_COLS;
    if (size_ok) return;
    erase();
    attrset(A_NORMAL);
    mvprintw(0, 0, "KINSCRIBE needs a terminal of at least %d x %d characters.", SCREEN_COLS, SCREEN_ROWS);
    mvprintw(1, 0, "This one is %d x %d: please make it larger.", COLS, LINES);
    refresh();
}

}  // namespace

bool curses_start() {
    if (!isatty(0) || !isatty(1)) return false;
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    if (!initscr()) return false;
    running = true;
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    set_escdelay(ESC_DELAY_MS);
    // Home and End as some terminals send them without terminfo entries.
    define_key("\033[1~", KEY_HOME);
    define_key("\033[4~", KEY_END);
    init_colours();
    mouseinterval(0);
    if (mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr) != 0) {
        std::fputs(MOUSE_MOTION_ON, stdout);
        std::fflush(stdout);
    }
    check_size();
    return true;
}

bool curses_running() { return running; }

void curses_stop() {
    if (!running) return;
    running = false;
    std::fputs(MOUSE_MOTION_OFF, stdout);
    std::fflush(stdout);
    mousemask(0, nullptr);
    curs_set(1);
    endwin();
}

void curses_flush(bool redraw_all) {
    if (!running || !size_ok) return;
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) {
            screen_cell cell = screen_buf[r][c];
            if (!redraw_all && cell.ch == shown[r][c].ch && cell.attr == shown[r][c].attr) continue;
            draw_cell(r, c, cell);
            shown[r][c] = cell;
        }
    if (cursor_visible) {
        curs_set(1);
        move(cursor_row, cursor_col);
    } else {
        curs_set(0);
    }
    refresh();
}

term_event curses_read() {
    for (;;) {
        wint_t ch = 0;
        int kind = get_wch(&ch);
        if (kind == ERR) continue;
        if (kind == KEY_CODE_YES && ch == KEY_RESIZE) {
            bool was_ok = size_ok;
            check_size();
            if (size_ok) {
                if (!was_ok) clear();
                curses_flush(true);
            }
            continue;
        }
        if (!size_ok) continue;  // input while the message about the size shows is dropped
        if (kind == KEY_CODE_YES && ch == KEY_MOUSE) {
            MEVENT me;
            if (getmouse(&me) != OK) continue;
            if (me.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) held_buttons |= 1;
            if (me.bstate & (BUTTON3_PRESSED | BUTTON3_CLICKED)) held_buttons |= 2;
            term_event ev{0, held_buttons, me.y, me.x};
            if (me.bstate & (BUTTON1_RELEASED | BUTTON1_CLICKED)) held_buttons &= ~1;
            if (me.bstate & (BUTTON3_RELEASED | BUTTON3_CLICKED)) held_buttons &= ~2;
            // A click arrives as one report: give the press now, the release next.
            if (me.bstate & (BUTTON1_CLICKED | BUTTON3_CLICKED)) {
                term_unget_event({0, held_buttons, me.y, me.x});
                return ev;
            }
            if (me.bstate & (BUTTON1_RELEASED | BUTTON3_RELEASED)) ev.mouse_buttons = held_buttons;
            return ev;
        }
        int key = term_key_to_pc(static_cast<int>(ch), kind == KEY_CODE_YES);
        if (key) return {key, 0, 0, 0};
    }
}

void curses_drop_input() { flushinp(); }

void curses_beep() { beep(); }
