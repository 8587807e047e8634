// Paging the detail report in its window.
#include "browser/detail_page.h"

#include "platform/kit/kit.h"
#include "platform/term/term.h"
#include "platform/text.h"

namespace {

constexpr int PAGE_ATTR = 30;
constexpr int MARKER_COL = 70;

int last_first(int row_count, int window_rows) { return row_count > window_rows ? row_count - window_rows : 0; }

}  // namespace

std::vector<std::string> page_rows(const std::string& text, int width) {
    std::vector<std::string> rows(1);
    for (char c : text) {
        if (c == '\n') {
            rows.emplace_back();
            continue;
        }
        if (static_cast<int>(rows.back().size()) >= width) {
            // A full row goes on in the next one, broken between words; the
            // blank at the break is not kept.
            int from = c == ' ' ? width : flow_break(rows.back().data(), width);
            std::string word = rows.back().substr(static_cast<size_t>(from));
            rows.back().erase(static_cast<size_t>(from));
            rows.push_back(word);
            if (c == ' ') continue;
        }
        rows.back() += c;
    }
    return rows;
}

void draw_page(const std::vector<std::string>& rows, int first, int window_rows) {
    win_clear(PAGE_ATTR);
    win_text_attr(PAGE_ATTR);
    int count = static_cast<int>(rows.size());
    for (int r = 0; r < window_rows && first + r < count; ++r) {
        win_goto(r, 0);
        win_puts(rows[static_cast<size_t>(first + r)].c_str());
    }
    if (first > 0) {
        win_goto(0, MARKER_COL);
        win_puts("<more>");
    }
    if (first + window_rows < count) {
        win_goto(window_rows - 1, MARKER_COL);
        win_puts("<more>");
    }
}

int scroll_page(int key, int first, int row_count, int window_rows) {
    int next;
    int character = key & 0xFF;
    switch (character == 0 || character == 0xE0 ? key & 0xFF00 : -1) {
    case PC_UP: next = first - 1; break;
    case PC_DOWN: next = first + 1; break;
    case PC_PGUP: next = first - window_rows; break;
    case PC_PGDN: next = first + window_rows; break;
    case PC_HOME: next = 0; break;
    case PC_END: next = last_first(row_count, window_rows); break;
    default: return -1;
    }
    int last = last_first(row_count, window_rows);
    if (next > last) next = last;
    if (next < 0) next = 0;
    return next;
}
