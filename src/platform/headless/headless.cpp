// The headless harness: a term run without a terminal, driven by tests.
#include "platform/headless/headless.h"

#include "platform/kit/kit_internal.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "platform/term/term_internal.h"

void headless_start() {
    term_headless_mode = true;
    term_pending.clear();
    term_captured_stdout.clear();
    term_frame_presenter = nullptr;
    term_headless_answer = nullptr;
    screen_clear(7);
    cursor_visible = true;
    con_attr = 7;
    kit_reset_windows();
    kit_reset_keys();
}

void headless_answer_with(int (*answer)()) { term_headless_answer = answer; }

void headless_keys(std::initializer_list<int> keys) {
    for (int key : keys) term_pending.push_back({key, 0, 0, 0});
}

void headless_type(const char* text) {
    for (const char* p = text; *p; ++p) {
        int code = static_cast<unsigned char>(*p);
        term_pending.push_back({term_key_to_pc(code, false), 0, 0, 0});
    }
}

void headless_mouse(int row, int col, int buttons) { term_pending.push_back({0, buttons, row, col}); }

int headless_keys_left() { return static_cast<int>(term_pending.size()); }

std::string headless_row(int row) {
    std::string text;
    if (row < 0 || row >= SCREEN_ROWS) return text;
    for (const screen_cell& cell : screen_buf[row]) text += static_cast<char>(cell.ch);
    return text;
}

int headless_char(int row, int col) { return screen_buf[row][col].ch; }
int headless_attr(int row, int col) { return screen_buf[row][col].attr; }
std::string headless_stdout() { return term_captured_stdout; }
