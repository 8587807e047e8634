// Terminal and headless back ends: show the screen buffer, read keys and mouse
// events as PC codes, and end the program with the terminal put back.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// PC key codes: scan code x 256 + character (named PC_ so as not to meet
// the terminal library's own KEY_ names).
constexpr int PC_ESC = 0x011B, PC_ENTER = 0x1C0D, PC_BACKSPACE = 0x0E08, PC_TAB = 0x0F09;
constexpr int PC_F1 = 0x3B00, PC_F2 = 0x3C00, PC_F3 = 0x3D00, PC_F4 = 0x3E00, PC_F5 = 0x3F00, PC_F6 = 0x4000,
              PC_F7 = 0x4100, PC_F8 = 0x4200, PC_F9 = 0x4300, PC_F10 = 0x4400;
constexpr int PC_HOME = 0x4700, PC_UP = 0x4800, PC_PGUP = 0x4900, PC_LEFT = 0x4B00, PC_RIGHT = 0x4D00, PC_END = 0x4F00,
              PC_DOWN = 0x5000, PC_PGDN = 0x5100, PC_INSERT = 0x5200, PC_DELETE = 0x5300;

// One input event: a key, or a mouse report (buttons held after the event,
// bit 0 left, bit 1 right; screen row and column from 0).
struct term_event {
    int key;  // PC key code, or 0 for a mouse report
    int mouse_buttons;
    int mouse_row, mouse_col;
};

// Starts the terminal back end unless a headless run was started first.
void term_start();
bool term_is_headless();
// Shows what changed in the screen buffer (and the text cursor).
void term_flush();
// How often a long operation's output reaches the terminal.
constexpr int TERM_FLUSH_INTERVAL_MS = 50;
// Shows the screen if it was last shown or a key came TERM_FLUSH_INTERVAL_MS
// ago or more, so that the counters of a long operation that reads no keys
// stay visible.
void term_flush_now_and_then();
// The next event; shows the screen first. Blocks in a terminal; in a headless
// run an empty queue ends the run with a failure instead of waiting.
term_event term_next_event();
// Puts an event back so that the next term_next_event returns it.
void term_unget_event(const term_event& ev);
// True when an event is waiting (never blocks).
bool term_event_waiting();
// Drops every waiting event (a keyboard buffer flush).
void term_flush_input();
// Puts the terminal back as it was found; harmless when already done.
void term_restore();
// Every end of the program goes through here: terminal restored, then exit.
[[noreturn]] void program_exit(int status);
// Wait n clock ticks (18.2 a second); headless runs do not wait.
void delay_ticks(int ticks);

// A headless run (platform/headless starts one) ends in these instead of
// blocking or exiting. Thrown when the program waits for input and the
// queued keys have run out:
struct headless_out_of_keys : std::runtime_error {
    headless_out_of_keys() : std::runtime_error("headless run: the program waited for a key and none was queued") {}
};
// Thrown by program_exit in a headless run.
struct headless_exit {
    int status;
};
// A mark in the key queue: the program empties the keyboard buffer (before a
// message that must not be dismissed by a key typed ahead) only up to here,
// so the keys after it arrive once the program waits.
constexpr int HEADLESS_WAIT = -1;
// A mark in the key queue: a second passes on the headless clock there.
constexpr int HEADLESS_PAUSE = -2;
// Milliseconds on a steady clock, for keys that count when they were typed;
// in a headless run the clock moves only at the queue's pause marks.
long long term_clock_ms();

// The presenter of a graphics frame: set by the video layer while a graphics
// mode is on, called instead of showing the text screen whenever input is awaited.
extern void (*term_frame_presenter)();
// Forces the next flush to redraw every cell (after a graphics frame was shown).
void term_invalidate();

// Pure translation of terminal input to PC key codes, kept apart so it can be
// tested from tables: a curses key or character code to a PC key (0 if none).
// Codes from TERM_SEQUENCE_KEYS on stand for the entries of the table of
// sequences below, which the terminal back end decodes itself.
int term_key_to_pc(int curses_key, bool is_function_key);

// The PC keys for a character typed beyond ASCII, at most most of them: a
// Latin letter of CP437 as its code, a letter of another script as its
// romanised letters ("П" P, "王" wang), nothing for a character without any.
// Their count.
constexpr int TERM_TYPED_KEYS_MOST = 16;
int term_typed_keys(char32_t typed, int* keys, int most);

// Whether the screen can show characters beyond CP437 (names in their own
// script): a terminal in a UTF-8 locale; a headless run as its test says.
bool term_shows_unicode();

// The keys' sequences of every family of terminals (ESC O P, ESC [ 11~,
// ESC [ 1;5A, ESC [ H, ESC [ 1~ and the rest) with their PC codes, decoded
// whatever the terminal's description says.
struct term_key_sequence {
    std::string sequence;
    int pc;
};
constexpr int TERM_SEQUENCE_KEYS = 0x1000;
const std::vector<term_key_sequence>& term_key_sequences();
// The PC code of one sequence, 0 when it is not in the table.
int term_sequence_to_pc(const std::string& sequence);
// The prefixes of the two forms of mouse report, decoded by us whatever the
// terminal's description says: ESC [ M and three bytes, ESC [ < b;x;y M/m.
constexpr int TERM_MOUSE_X10 = TERM_SEQUENCE_KEYS - 2, TERM_MOUSE_SGR = TERM_SEQUENCE_KEYS - 1;
// The prefixes of the terminal's answers (ESC [ ?, ESC _), dropped.
constexpr int TERM_ANSWER_CSI = TERM_SEQUENCE_KEYS - 4, TERM_ANSWER_APC = TERM_SEQUENCE_KEYS - 3;
// A report's body after its prefix as an event, the buttons held kept in
// *held; false for a report that is no pointer or button event.
bool term_mouse_report(bool sgr, const std::string& body, int* held, term_event* ev);

// Colour depths of a terminal: attributes only, 8 colours (a bright
// foreground shown bold), 16 colours.
constexpr int TERM_COLOURS_NONE = 0, TERM_COLOURS_8 = 1, TERM_COLOURS_16 = 2;
int term_colour_depth(int colours, int pairs);
// The terminal's colour number of a PC colour (red and blue bits swapped).
int term_ansi_colour(int pc, int depth);
// The colour pair of a PC attribute, below 64 with 8 colours and below 129 with 16.
int term_colour_pair(int attr, int depth);
// A PC attribute on a screen without colours.
struct term_mono_look {
    bool reverse, bold, underline;
};
term_mono_look term_mono(int attr);
// The depth of the running terminal (16 headless and before the start).
int term_colours();

// What the terminal said at start-up about pictures: kitty graphics, sixel
// graphics (4 among its device attributes), the size of a cell in pixels
// (0 when it did not say).
struct term_graphics_answer {
    bool kitty, sixel;
    int cell_width, cell_height;
};
// The terminal's answers to the queries, read from what it sent back.
term_graphics_answer term_parse_graphics_reply(const std::string& reply);
// Asks when standard input is a terminal outside tmux and no
// KINSCRIBE_GRAPHICS setting decides; nothing is known otherwise.
void term_probe_graphics();
const term_graphics_answer& term_graphics();
