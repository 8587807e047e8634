// The terminal back end: ncursesw in a UTF-8 locale, the screen buffer drawn
// cell by cell where it changed, keys and mouse reports read back as events.
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <cwchar>
#include <cstdio>
#include <cstring>
#include <string>

#include <curses.h>
#include <term.h>
// The terminal description's name for a capability, not the screen's flag.
#undef cursor_visible

#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "platform/term/term_internal.h"

namespace {

// Esc must answer at once; sequences from the terminal come faster than this.
constexpr int ESC_DELAY_MS = 25;
// Button and any-motion mouse tracking in the extended form where the
// terminal has it, switched off again on the way out. Terminals without a
// mouse ignore these.
const char* const MOUSE_ON = "\033[?1000h\033[?1003h\033[?1006h";
const char* const MOUSE_OFF = "\033[?1006l\033[?1003l\033[?1000l";
// The longest bodies of a mouse report and of an answer of the terminal's,
// and how long their bytes may take.
constexpr size_t MOUSE_BODY_MAX = 16, ANSWER_BODY_MAX = 256;
constexpr int BODY_WAIT_MS = 100;

bool running;
// Set once curses has read the terminal's description.
bool terminal_known;
int depth = TERM_COLOURS_NONE;
int held_buttons;
screen_cell shown[SCREEN_ROWS][SCREEN_COLS];
bool size_ok = true;
int cursor_shown = -1;  // as curs_set last set it; -1 before the first update

void init_colours() {
    depth = TERM_COLOURS_NONE;
    if (!has_colors()) return;
    start_color();
    depth = term_colour_depth(COLORS, COLOR_PAIRS);
    if (depth == TERM_COLOURS_NONE) return;
    if (depth == TERM_COLOURS_8) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    int fgs = depth == TERM_COLOURS_16 ? 16 : 8;
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < fgs; ++fg) {
            int pair = term_colour_pair(bg * 16 + fg, depth);
            if (pair > 0)
                init_pair(static_cast<short>(pair), static_cast<short>(term_ansi_colour(fg, depth)),
                          static_cast<short>(term_ansi_colour(bg, depth)));
        }
}

attr_t curses_attrs(int attr) {
    if (depth == TERM_COLOURS_8) return attr & 8 ? A_BOLD : A_NORMAL;
    if (depth != TERM_COLOURS_NONE) return A_NORMAL;
    term_mono_look look = term_mono(attr);
    return (look.reverse ? A_REVERSE : A_NORMAL) | (look.bold ? A_BOLD : A_NORMAL) |
           (look.underline ? A_UNDERLINE : A_NORMAL);
}

// How each code is drawn in the locale's character set: a character, or a
// letter of the terminal's line-drawing set.
struct cell_glyph {
    wchar_t wide;
    char acs;
};
cell_glyph glyphs[256];
bool utf8_locale;

// Whether the locale's character set has the character: in plain ASCII only
// the codes below 128 count, whatever the C library makes of the others.
bool locale_has(char32_t u, bool ascii_only) {
    if (u < 0x80) return true;
    if (ascii_only) return false;
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(bytes, static_cast<wchar_t>(u), &state) != static_cast<size_t>(-1);
}

void init_glyphs() {
    const char* codeset = nl_langinfo(CODESET);
    utf8_locale = std::strcmp(codeset, "UTF-8") == 0;
    bool ascii_only = std::strcmp(codeset, "ANSI_X3.4-1968") == 0 || std::strcmp(codeset, "ASCII") == 0;
    for (int code = 0; code < 256; ++code) {
        char32_t u = CP437_TO_UNICODE[code];
        cell_glyph& g = glyphs[code];
        g = {static_cast<wchar_t>(u), 0};
        if (utf8_locale) continue;
        // Lines, blocks and shades always from the line-drawing set; the
        // other signs from it where the character set lacks them.
        bool line = code >= 0xB0 && code <= 0xDF;
        if (CP437_ACS[code] && (line || !locale_has(u, ascii_only)))
            g.acs = CP437_ACS[code];
        else if (!locale_has(u, ascii_only))
            g.wide = static_cast<unsigned char>(CP437_TO_ASCII[code]);
    }
}

void draw_cell(int row, int col, screen_cell cell) {
    // The right half of a double-width character is drawn with its left half;
    // where the character set has no such character, one "?" stands for it.
    if (cell.half == CELL_RIGHT_HALF && utf8_locale) return;
    attr_t attrs = curses_attrs(cell.attr);
    int pair = term_colour_pair(cell.attr, depth);
    wchar_t glyph[2] = {static_cast<wchar_t>(cell.ch), 0};
    if (!utf8_locale) {
        int code = cell.half == CELL_RIGHT_HALF ? ' ' : cp437_code_of(cell.ch);
        const cell_glyph& g = glyphs[code < 0 ? '?' : code];
        if (g.acs) {
            mvaddch(row, col, NCURSES_ACS(g.acs) | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
            return;
        }
        glyph[0] = g.wide;
    }
    cchar_t cc;
    setcchar(&cc, glyph, attrs, static_cast<short>(pair), nullptr);
    mvadd_wch(row, col, &cc);
}

// The bytes after a prefix that the terminal sends in one piece, up to
// where done says it ends, or what came within a moment.
std::string read_body(size_t most, bool (*done)(const std::string& body)) {
    std::string body;
    timeout(BODY_WAIT_MS);
    while (body.size() < most && !done(body)) {
        int c = getch();
        if (c == ERR) break;
        body += static_cast<char>(c);
    }
    timeout(-1);
    return body;
}

// A mouse report: three bytes, or up to the M or m.
bool x10_done(const std::string& body) { return body.size() == 3; }
bool sgr_done(const std::string& body) { return !body.empty() && (body.back() == 'M' || body.back() == 'm'); }
// A late answer to the start-up's queries: ESC [ ? ... up to its final
// letter, ESC _ ... up to ESC \.
bool csi_done(const std::string& body) {
    return !body.empty() && static_cast<unsigned char>(body.back()) >= 0x40 &&
           static_cast<unsigned char>(body.back()) <= 0x7E;
}
bool apc_done(const std::string& body) {
    return body.size() >= 2 && body[body.size() - 2] == '\033' && body.back() == '\\';
}

// A terminal capability, empty where the terminal has none.
std::string capability(const char* name, int param = -1) {
    char* cap = tigetstr(name);
    if (!cap || cap == reinterpret_cast<char*>(-1)) return "";
    const char* text = param >= 0 ? tiparm(cap, param) : cap;
    return text ? text : "";
}

}  // namespace

// Curses' own output routine, which the library exports but does not declare.
extern "C" int _nc_outch(int ch);

namespace {

// Puts a terminal capability into curses' output buffer, which the next
// refresh writes out in its one write. putp would not do: it writes into the
// C library's buffer of stdout, which nothing flushes while curses runs, so
// the sequence would reach the terminal only when the program ends.
void queue_capability(const char* name) { tputs(capability(name).c_str(), 1, _nc_outch); }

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
    term_probe_graphics();
    if (!initscr()) return false;
    init_glyphs();
    running = true;
    terminal_known = true;
    cursor_shown = -1;
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    set_escdelay(ESC_DELAY_MS);
    // One write() per update. Curses writes out what it has before every
    // cursor motion until the screen has once been left and taken up again,
    // and before each look for typed keys between the rows of an update.
    typeahead(-1);
    endwin();
    refresh();
    // Our own table of sequences, whatever the description of the terminal
    // says, so that a wrong TERM never turns a key into letters.
    const std::vector<term_key_sequence>& sequences = term_key_sequences();
    for (size_t i = 0; i < sequences.size(); ++i)
        define_key(sequences[i].sequence.c_str(), TERM_SEQUENCE_KEYS + static_cast<int>(i));
    define_key("\033[M", TERM_MOUSE_X10);
    define_key("\033[<", TERM_MOUSE_SGR);
    // Answers to the start-up's queries that come after its time-out are
    // dropped, not read as keys; no key starts like them.
    define_key("\033[?", TERM_ANSWER_CSI);
    define_key("\033_", TERM_ANSWER_APC);
    init_colours();
    std::fputs(MOUSE_ON, stdout);
    std::fflush(stdout);
    check_size();
    return true;
}

bool curses_running() { return running; }

int term_colours() { return running ? depth : TERM_COLOURS_16; }

std::string curses_console_colours(int attr) {
    if (!terminal_known) return "";
    std::string sgr;
    if (depth == TERM_COLOURS_NONE) {
        term_mono_look look = term_mono(attr);
        if (look.reverse) sgr += capability("rev");
        if (look.bold) sgr += capability("bold");
        if (look.underline) sgr += capability("smul");
        return sgr;
    }
    if (depth == TERM_COLOURS_8 && (attr & 8)) sgr += capability("bold");
    sgr += capability("setaf", term_ansi_colour(attr & 15, depth));
    sgr += capability("setab", term_ansi_colour((attr >> 4) & 7, depth));
    return sgr;
}

std::string curses_console_colours_off() {
    if (!terminal_known) return "";
    return capability("sgr0") + capability("op");
}

bool curses_utf8() { return utf8_locale; }

void curses_draw_cell(int row, int col, screen_cell cell) { draw_cell(row, col, cell); }

int curses_pair_for(int fg, int bg) {
    // The eight basic colours have pairs of the text screen already, and with
    // only 64 pairs a new one would take the place of one of those.
    if (depth != TERM_COLOURS_NONE && fg >= 0 && fg < 8 && bg >= 0 && bg < 8)
        return term_colour_pair(term_ansi_colour(bg, depth) * 16 + term_ansi_colour(fg, depth), depth);
    int pair = alloc_pair(fg, bg);
    return pair < 0 ? 0 : pair;
}

void curses_stop() {
    if (!running) return;
    running = false;
    std::fputs(MOUSE_OFF, stdout);
    std::fflush(stdout);
    curs_set(1);
    endwin();
}

void curses_flush(bool redraw_all) {
    if (!running || !size_ok) return;
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) {
            screen_cell cell = screen_buf[r][c];
            if (!redraw_all && cell.ch == shown[r][c].ch && cell.attr == shown[r][c].attr &&
                cell.half == shown[r][c].half)
                continue;
            draw_cell(r, c, cell);
            shown[r][c] = cell;
        }
    // A change of the cursor's visibility goes out with the update's own
    // write: curs_set would send its sequence at once in a write of its own.
    if (cursor_visible != cursor_shown) {
        queue_capability(cursor_visible ? "cnorm" : "civis");
        cursor_shown = cursor_visible;
    }
    if (cursor_visible) move(cursor_row, cursor_col);
    refresh();
}

namespace {

// Reads in a row that end without a key before the terminal counts as gone.
constexpr int LOST_AFTER_FAILED_READS = 100;

// A blocking read ends without a key when a signal interrupts it, or when the
// terminal is gone (hung up or closed with no hangup signal reaching us, as
// under a tracer or with the signal ignored): then no key will ever come, and
// reading on would only spin.
bool terminal_gone(int failed_reads) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, 0) == 1 && (in.revents & (POLLHUP | POLLERR | POLLNVAL))) return true;
    return failed_reads > LOST_AFTER_FAILED_READS;
}

}  // namespace

term_event curses_read() {
    int failed_reads = 0;
    for (;;) {
        wint_t ch = 0;
        int kind = get_wch(&ch);
        if (kind == ERR) {
            if (terminal_gone(++failed_reads)) program_exit(1);
            continue;
        }
        failed_reads = 0;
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
        if (kind == KEY_CODE_YES && (ch == TERM_MOUSE_X10 || ch == TERM_MOUSE_SGR)) {
            term_event ev{};
            bool sgr = ch == TERM_MOUSE_SGR;
            if (term_mouse_report(sgr, read_body(MOUSE_BODY_MAX, sgr ? sgr_done : x10_done), &held_buttons, &ev))
                return ev;
            continue;
        }
        if (kind == KEY_CODE_YES && (ch == TERM_ANSWER_CSI || ch == TERM_ANSWER_APC)) {
            read_body(ANSWER_BODY_MAX, ch == TERM_ANSWER_CSI ? csi_done : apc_done);
            continue;
        }
        if (kind != KEY_CODE_YES && ch >= 0x80) {
            // A letter beyond ASCII: its romanised letters, the first now, the rest queued.
            int keys[TERM_TYPED_KEYS_MOST];
            int count = term_typed_keys(static_cast<char32_t>(ch), keys, TERM_TYPED_KEYS_MOST);
            for (int i = 1; i < count; ++i) term_pending.push_back({keys[i], 0, 0, 0});
            if (count > 0) return {keys[0], 0, 0, 0};
            continue;
        }
        int key = term_key_to_pc(static_cast<int>(ch), kind == KEY_CODE_YES);
        if (key) return {key, 0, 0, 0};
    }
}

void curses_drop_input() { flushinp(); }

void curses_beep() { beep(); }
