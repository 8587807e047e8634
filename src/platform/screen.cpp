#include "platform/screen.h"

#include <locale.h>
#include <wchar.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "platform/romanise.h"
#include "platform/utf8.h"

screen_cell screen_buf[SCREEN_ROWS][SCREEN_COLS];
int cursor_row, cursor_col;
bool cursor_visible = true;
int con_attr = 7;

void screen_clear(int attr) {
    for (auto& row : screen_buf)
        for (auto& cell : row) cell = {' ', static_cast<uint8_t>(attr), CELL_WHOLE};
    cursor_row = cursor_col = 0;
}

namespace {

// The widest a field holds: a screen row.
constexpr int FIELD_MOST = SCREEN_COLS;

void blank_cell(screen_cell& cell) {
    cell.ch = ' ';
    cell.half = CELL_WHOLE;
}

// A cell is about to be overwritten: the other half of a double-width
// character in it goes with it.
void unpair(int row, int col) {
    uint16_t half = screen_buf[row][col].half;
    if (half == CELL_LEFT_HALF && col + 1 < SCREEN_COLS) blank_cell(screen_buf[row][col + 1]);
    if (half == CELL_RIGHT_HALF && col > 0) blank_cell(screen_buf[row][col - 1]);
}

void set_cell(int row, int col, char32_t ch, int attr, uint16_t half) {
    unpair(row, col);
    screen_buf[row][col] = {ch, static_cast<uint8_t>(attr), half};
}

// The width of a character as the C library's UTF-8 tables give it, the
// tables the terminal library places characters by, so that both count the
// same columns; -1 for a control character or one Unicode does not assign.
// Asked under a UTF-8 locale of its own, whatever locale the program runs in.
int library_width(char32_t u) {
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (!utf8) return u < 0x20 || (u >= 0x7F && u < 0xA0) ? -1 : 1;
    locale_t before = uselocale(utf8);
    int width = wcwidth(static_cast<wchar_t>(u));
    uselocale(before);
    return width;
}

// A character of UTF-8 text that has a glyph: a control character or one
// unassigned shows as "?".
char32_t drawable(char32_t u) { return library_width(u) < 0 ? U'?' : u; }

void put_unicode_at(int row, int col, char32_t u, int attr) {
    if (unicode_cell_width(u) == 2) {
        set_cell(row, col, u, attr, CELL_LEFT_HALF);
        set_cell(row, col + 1, ' ', attr, CELL_RIGHT_HALF);
    } else {
        set_cell(row, col, u, attr, CELL_WHOLE);
    }
}

}  // namespace

void put_char_at(int row, int col, int ch, int attr) {
    if (row < 0 || row >= SCREEN_ROWS || col < 0 || col >= SCREEN_COLS) return;
    set_cell(row, col, CP437_TO_UNICODE[ch & 0xFF], attr, CELL_WHOLE);
}

int unicode_cell_width(char32_t u) {
    int width = library_width(u);
    return width < 0 ? 1 : width;
}

int put_utf8_field(int row, int col, const char* text, int len, int cells, int attr) {
    if (row < 0 || row >= SCREEN_ROWS || col < 0 || col >= SCREEN_COLS || cells <= 0) return 0;
    if (cells > SCREEN_COLS - col) cells = SCREEN_COLS - col;
    // The characters as drawn, marks joined to their letters: never more
    // than the field has cells.
    char32_t shown[FIELD_MOST];
    int count = 0, width = 0;
    const char* end = text + len;
    for (const char* p = text; p < end;) {
        char32_t u = drawable(utf8_next(&p, end));
        int w = unicode_cell_width(u);
        if (w == 0) {
            char32_t joined = count > 0 ? romanise_compose(shown[count - 1], u) : 0;
            if (joined) shown[count - 1] = joined;
            continue;
        }
        if (width + w > cells) break;
        shown[count++] = u;
        width += w;
    }
    int used = 0;
    for (int i = 0; i < count; ++i) {
        put_unicode_at(row, col + used, shown[i], attr);
        used += unicode_cell_width(shown[i]);
    }
    for (int c = used; c < cells; ++c) put_char_at(row, col + c, ' ', attr);
    return used;
}

void screen_mend_row(int row) {
    screen_cell* cells = screen_buf[row];
    for (int col = 0; col < SCREEN_COLS; ++col) {
        bool paired =
            cells[col].half == CELL_LEFT_HALF && col + 1 < SCREEN_COLS && cells[col + 1].half == CELL_RIGHT_HALF;
        if (paired)
            ++col;
        else if (cells[col].half != CELL_WHOLE)
            blank_cell(cells[col]);
    }
}

std::string screen_row_utf8(int row, int left, int right) {
    std::string text;
    for (int col = left; col <= right; ++col)
        if (screen_buf[row][col].half != CELL_RIGHT_HALF) utf8_append(text, screen_buf[row][col].ch);
    return text;
}

int attr_reverse(int attr) { return (attr & 0x88) | ((attr & 0x07) << 4) | ((attr >> 4) & 0x07); }

void cursor_goto(int col, int row) {
    // Column comes first here, unlike put_char_at; (80, 25) is stored as column 79, row 24.
    if (col < 1 || col > SCREEN_COLS || row < 1 || row > SCREEN_ROWS) return;
    cursor_row = row - 1;
    cursor_col = col - 1;
}

void cursor_hide() { cursor_visible = false; }
void cursor_show() { cursor_visible = true; }
void con_text_attr(int attr) { con_attr = attr & 0xFF; }

void clear_to_eol() {
    for (int col = cursor_col; col < SCREEN_COLS; ++col) put_char_at(cursor_row, col, ' ', con_attr);
}

void con_puts(const char* text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\n') {
            cursor_col = 0;
            // On the bottom row nothing scrolls, so the text that follows overwrites that row.
            if (cursor_row < SCREEN_ROWS - 1) ++cursor_row;
        } else if (*p == '\r') {
            cursor_col = 0;
        } else {
            put_char_at(cursor_row, cursor_col, *p, con_attr);
            if (cursor_col < SCREEN_COLS - 1) {
                ++cursor_col;
            } else if (cursor_row < SCREEN_ROWS - 1) {
                cursor_col = 0;
                ++cursor_row;
            }
        }
    }
}

void con_printf(const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    // Longer output is cut to 511 characters and the terminating zero.
    vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    con_puts(text);
}

void screen_save(screen_snapshot* into) {
    std::memcpy(into->cells, screen_buf, sizeof screen_buf);
    into->row = cursor_row;
    into->col = cursor_col;
    into->visible = cursor_visible;
}

// con_attr stays as it is, since the snapshot does not hold it.
void screen_restore(const screen_snapshot* from) {
    std::memcpy(screen_buf, from->cells, sizeof screen_buf);
    cursor_row = from->row;
    cursor_col = from->col;
    cursor_visible = from->visible;
}
