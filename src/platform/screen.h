// The PC text screen: 80 x 25 cells of a CP437 character and a PC attribute
// (background x 16 + foreground). Everything the program draws lands here; the
// terminal back end shows it. Also the console layer, which writes into the
// same cells outside any window, and standard output.
#pragma once
#include <cstdint>

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;

struct screen_cell {
    uint8_t ch;
    uint8_t attr;
};

extern screen_cell screen_buf[SCREEN_ROWS][SCREEN_COLS];
// The hardware text cursor, rows and columns from 0.
extern int cursor_row, cursor_col;
extern bool cursor_visible;
// The console's text attribute for con_printf and clear_to_eol.
extern int con_attr;

void screen_clear(int attr);
// A character with an attribute at a screen position (row, column from 0).
void put_char_at(int row, int col, int ch, int attr);
// The attribute with foreground and background exchanged, blink and intensity kept.
int attr_reverse(int attr);

// Console cursor move: column and row counted from 1; a position off the
// screen is ignored.
void cursor_goto(int col, int row);
void cursor_hide();
void cursor_show();
void con_text_attr(int attr);
// Blank from the cursor to the end of its row in the console attribute.
void clear_to_eol();
// Write at the cursor in the console attribute; "\n" goes to column 1 of the
// next row, "\r" to column 1; the cursor stops at the bottom right.
void con_puts(const char* text);
void con_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

struct screen_snapshot {
    screen_cell cells[SCREEN_ROWS][SCREEN_COLS];
    int row, col;
    bool visible;
};
void screen_save(screen_snapshot* into);
void screen_restore(const screen_snapshot* from);

// Standard output. The terminal is put back as it was before anything is
// written there; headless runs collect it for the tests.
void stdout_char(int c);
void stdout_write(const char* text);
