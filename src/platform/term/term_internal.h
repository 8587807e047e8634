// The terminal back end behind term.cpp.
#pragma once
#include <deque>
#include <string>

#include "platform/screen.h"
#include "platform/term/term.h"

// State shared with the headless harness.
extern bool term_headless_mode;
extern std::deque<term_event> term_pending;
extern std::string term_captured_stdout;
// Whether a headless run counts as a UTF-8 terminal.
extern bool term_headless_utf8;
// Gives the key for a headless wait with nothing queued, when set.
extern int (*term_headless_answer)();

// Starts curses; false when there is no usable terminal.
bool curses_start();
void curses_stop();
bool curses_running();
void curses_flush(bool redraw_all);
// Blocks for the next key or mouse report.
term_event curses_read();
// Drops what the terminal has already sent.
void curses_drop_input();
void curses_beep();
// Standard output in a console attribute once curses has stopped: the
// terminal's sequences to start it and to go back to the default colours.
std::string curses_console_colours(int attr);
std::string curses_console_colours_off();
// Draws one cell of PC text on the terminal's screen as the text screen
// draws it (the locale's glyph or the line-drawing set, the attribute's colours).
void curses_draw_cell(int row, int col, screen_cell cell);
// Whether the locale's character set is UTF-8.
bool curses_utf8();
// A colour pair for terminal colour numbers, sharing the text screen's pairs.
int curses_pair_for(int fg, int bg);
