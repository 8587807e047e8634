#include "platform/screen.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

screen_cell screen_buf[SCREEN_ROWS][SCREEN_COLS];
int cursor_row, cursor_col;
bool cursor_visible = true;
int con_attr = 7;

void screen_clear(int attr) {
    for (auto& row : screen_buf)
        for (auto& cell : row) cell = {' ', static_cast<uint8_t>(attr)};
    cursor_row = cursor_col = 0;
}

void put_char_at(int row, int col, int ch, int attr) {
    if (row < 0 || row >= SCREEN_ROWS || col < 0 || col >= SCREEN_COLS) return;
    screen_buf[row][col] = {static_cast<uint8_t>(ch), static_cast<uint8_t>(attr)};
}

int attr_reverse(int attr) { return (attr & 0x88) | ((attr & 0x07) << 4) | ((attr >> 4) & 0x07); }

void cursor_goto(int col, int row) {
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

void screen_restore(const screen_snapshot* from) {
    std::memcpy(screen_buf, from->cells, sizeof screen_buf);
    cursor_row = from->row;
    cursor_col = from->col;
    cursor_visible = from->visible;
}
