// Paging the detail report in its window.
#include "browser/detail_page.h"

#include "platform/kit/kit.h"
#include "platform/printer/printer_charset.h"
#include "platform/screen.h"
#include "platform/utf8.h"
#include "platform/term/term.h"
#include "platform/text.h"

namespace {

constexpr int PAGE_ATTR = 30;
constexpr int MARKER_COL = 70;

// The largest first row that still fills the window: 50 rows in a window of 20 give 30, and a text
// that fits gives 0.
int last_first(int row_count, int window_rows) { return row_count > window_rows ? row_count - window_rows : 0; }

}  // namespace

namespace {

// The cells a UTF-8 text takes on the screen.
int cells_of(const std::string& text) {
    int cells = 0;
    const char* end = text.data() + text.size();
    // utf8_next moves p past the character it decodes, so the loop has no step of its own.
    for (const char* p = text.data(); p < end;) cells += unicode_cell_width(utf8_next(&p, end));
    return cells;
}

}  // namespace

std::vector<std::string> page_rows(const std::string& text, int width) {
    // Starting with one empty row keeps rows.back() valid and makes an empty text one blank row.
    std::vector<std::string> rows(1);
    int cells = 0;  // of the last row
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p < end;) {
        const char* at = p;
        const int w = unicode_cell_width(utf8_next(&p, end));
        const std::string c(at, p);
        if (c == "\n") {
            rows.emplace_back();
            cells = 0;
            continue;
        }
        // Tested before the character is added, so a row of exactly width cells stays whole and a
        // line feed right after it opens just one new row.
        if (cells + w > width) {
            // A full row goes on in the next one, broken between words; the
            // blank at the break is not kept.
            std::string& row = rows.back();
            // At a blank nothing is carried over: with width 5, "hello world" breaks at the blank,
            // from is 5, word is empty and "world" fills the next row. Otherwise the row's tail
            // from the break moves down.
            int from = c == " " ? static_cast<int>(row.size()) : flow_break(row.data(), static_cast<int>(row.size()));
            std::string word = row.substr(static_cast<size_t>(from));
            row.erase(static_cast<size_t>(from));
            rows.push_back(word);
            // The carried word already takes up cells in the new row, so the count restarts from
            // its width, not from 0.
            cells = cells_of(word);
            if (c == " ") continue;
        }
        rows.back() += c;
        cells += w;
    }
    return rows;
}

void draw_page(const std::vector<std::string>& rows, int first, int window_rows) {
    win_clear(PAGE_ATTR);
    win_text_attr(PAGE_ATTR);
    int count = static_cast<int>(rows.size());
    for (int r = 0; r < window_rows && first + r < count; ++r) {
        win_goto(r, 0);
        // The report is UTF-8: in its own letters where the screen shows
        // them, else as PC text.
        const std::string& row = rows[static_cast<size_t>(first + r)];
        if (term_shows_unicode())
            win_put_utf8_field(0, row.c_str(), cells_of(row));
        else
            win_puts(pc_text_romanised(row).c_str());
    }
    // The markers are drawn after the rows because they overwrite whatever text lies at their
    // column.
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
    // Only a low byte of 0 or 0xE0 marks an extended key. Typed characters become -1, so their
    // high byte can't pass for an arrow.
    switch (character == 0 || character == 0xE0 ? key & 0xFF00 : -1) {
    case PC_UP: next = first - 1; break;
    case PC_DOWN: next = first + 1; break;
    case PC_PGUP: next = first - window_rows; break;
    case PC_PGDN: next = first + window_rows; break;
    case PC_HOME: next = 0; break;
    case PC_END: next = last_first(row_count, window_rows); break;
    default: return -1;
    }
    // Page 20 of 50 rows plus a window of 20 gives 40, pulled back to 30. At either end the same
    // row comes back, not -1, so the key still counts as scrolling.
    int last = last_first(row_count, window_rows);
    if (next > last) next = last;
    if (next < 0) next = 0;
    return next;
}
