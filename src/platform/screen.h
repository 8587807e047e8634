// The PC text screen: 80 x 25 cells of a Unicode character and a PC attribute
// (background x 16 + foreground). Everything the program draws lands here; the
// terminal back end shows it. The program's own text is CP437 and is drawn
// as the PC draws it; names in their own script come as UTF-8. Also the
// console layer, which writes into the same cells outside any window, and
// standard output.
#pragma once
#include <cstdint>
#include <string>

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLS = 80;

// A double-width character (Chinese, Japanese) fills two cells: the left one
// holds it, the right one only says it is taken. Whatever overwrites either
// half blanks the other, so half a character is never drawn.
enum : uint16_t { CELL_WHOLE = 0, CELL_LEFT_HALF = 1, CELL_RIGHT_HALF = 2 };

struct screen_cell {
    char32_t ch;
    uint16_t attr;
    uint16_t half;  // CELL_WHOLE, CELL_LEFT_HALF or CELL_RIGHT_HALF
};
static_assert(sizeof(screen_cell) == 8, "no padding: screens are compared byte for byte");

extern screen_cell screen_buf[SCREEN_ROWS][SCREEN_COLS];
// The hardware text cursor, rows and columns from 0.
extern int cursor_row, cursor_col;
extern bool cursor_visible;
// The console's text attribute for con_printf and clear_to_eol.
extern int con_attr;

void screen_clear(int attr);
// A CP437 character with an attribute at a screen position (row, column from 0).
void put_char_at(int row, int col, int ch, int attr);
// How many cells a character takes: 2 for the East Asian wide and fullwidth
// ones, 0 for combining marks and other characters of no width, else 1.
int unicode_cell_width(char32_t u);
// UTF-8 text (len bytes) in a field of cells cells from row, col: draws at
// most that many, leaves out a double-width character that would cross the
// field's end and blanks the rest of the field. A combining mark joins the
// letter before it where Unicode has the letter with the mark as one
// character, and is dropped where it has not. The cells the text took.
int put_utf8_field(int row, int col, const char* text, int len, int cells, int attr);
// Blanks a half of a double-width character whose other half was
// overwritten by a copy of cells (a scroll, a window put back).
void screen_mend_row(int row);
// The cells of a row from left to right (columns from 0) as UTF-8.
std::string screen_row_utf8(int row, int left, int right);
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
