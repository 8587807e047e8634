// The headless harness: a term run without a terminal, driven by tests.
#include "platform/headless/headless.h"

#include <cstring>

#include "platform/cp437.h"
#include "platform/kit/kit_internal.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "platform/term/term_internal.h"
#include "platform/utf8.h"

// Clears the terminal mode's state before the screen and the kit. It also drops the answer
// function, so headless_answer_with must be called after it. kit_reset_keys turns the mouse off,
// so a test needs mouse_init and then mouse_support before mouse reports act as keys.
void headless_start() {
    term_headless_mode = true;
    term_pending.clear();
    term_captured_stdout.clear();
    term_frame_presenter = nullptr;
    term_headless_answer = nullptr;
    term_headless_utf8 = true;
    screen_clear(7);
    cursor_visible = true;
    con_attr = 7;
    kit_reset_windows();
    kit_reset_keys();
}

void headless_answer_with(int (*answer)()) { term_headless_answer = answer; }

void headless_keys(std::initializer_list<int> keys) {
    // A key of 0 would be read as a mouse report, since the readers tell the two apart by that
    // field.
    for (int key : keys) term_pending.push_back({key, 0, 0, 0});
}

void headless_type(const char* text) {
    const char* end = text + strlen(text);
    for (const char* p = text; p < end;) {
        char32_t typed = utf8_next(&p, end);
        if (typed < 0x80) {
            term_pending.push_back({term_key_to_pc(static_cast<int>(typed), false), 0, 0, 0});
            continue;
        }
        // One character may queue several keys, so headless_keys_left can exceed the number of
        // characters typed.
        int keys[TERM_TYPED_KEYS_MOST];
        int count = term_typed_keys(typed, keys, TERM_TYPED_KEYS_MOST);
        for (int i = 0; i < count; ++i) term_pending.push_back({keys[i], 0, 0, 0});
    }
}

void headless_utf8(bool on) { term_headless_utf8 = on; }

// A click takes two calls, buttons 1 and then 0, because a release is found by comparing a report
// with the one before.
void headless_mouse(int row, int col, int buttons) { term_pending.push_back({0, buttons, row, col}); }

int headless_keys_left() { return static_cast<int>(term_pending.size()); }

std::string headless_row(int row) {
    std::string text;
    if (row < 0 || row >= SCREEN_ROWS) return text;
    for (int col = 0; col < SCREEN_COLS; ++col) {
        int code = headless_char(row, col);
        // Each cell adds exactly one byte, so an index into the string is the screen column.
        text += static_cast<char>(code < 0 ? '?' : code);
    }
    return text;
}

std::string headless_row_utf8(int row) {
    if (row < 0 || row >= SCREEN_ROWS) return "";
    return screen_row_utf8(row, 0, SCREEN_COLS - 1);
}

int headless_char(int row, int col) {
    // Row and col index the buffer directly and must lie on the screen.
    const screen_cell& cell = screen_buf[row][col];
    return cell.half == CELL_RIGHT_HALF ? -1 : cp437_code_of(cell.ch);
}
int headless_attr(int row, int col) { return screen_buf[row][col].attr; }
std::string headless_stdout() { return term_captured_stdout; }
