// The scrolling pick list: entries laid out in as many columns as fit, a bar
// moved by keys and the mouse, an optional note for the entry under the bar.
#include <cctype>
#include <cstring>

#include "platform/kit/kit.h"
#include "platform/kit/kit_internal.h"
#include "platform/screen.h"
#include "platform/term/term.h"

namespace {

struct pick_state {
    int count, last, current, first, last_shown, columns, page;
    int item_width, inner_width, inner_rows, spare, gap, margin;
    int normal_attr, bar_attr, arrows;
};

// Letters typed within this long of each other are one prefix to look for.
constexpr long long TYPE_AHEAD_MS = 1000;
constexpr int TYPE_AHEAD_MAX = 24;

// What a running list works on besides its state.
struct pick_call {
    pick_state s;
    char** items;
    void (*note)(int);
    int top, left, bottom, right, border;
    char typed[TYPE_AHEAD_MAX + 1];  // upper case
    int typed_len;
    long long typed_at;
};

bool pointer_support() { return (mouse_mode & 2) != 0; }
void hide_pointer() {
    if (pointer_support()) mouse_hide();
}
void show_pointer() {
    if (pointer_support()) mouse_show();
}

// With 3 columns, entry 7 lies in the row that starts at 6.
int row_start(const pick_state& s, int a) { return (a / s.columns) * s.columns; }
// The last row may be short: with 3 columns and 8 entries, the row of entry 7 ends at 7, not 8.
int row_end(const pick_state& s, int a) {
    int end = (a / s.columns + 1) * s.columns - 1;
    return end < s.count ? end : s.last;
}
// The start of the page whose bottom row holds a, never below 0. With 3 columns and a page of 12,
// a = 14 gives 12 + 3 - 12 = 3.
int page_start_for(const pick_state& s, int a) {
    int start = row_start(s, a) + s.columns - s.page;
    return start < 0 ? 0 : start;
}
int page_end_from(const pick_state& s, int a) {
    int end = a + s.page - 1;
    return end < s.last ? end : s.last;
}

void put_entry(const pick_call& p, int row, int col, int position, int attr) {
    // Slots after the last entry are painted blank, which wipes old text beside a short last row.
    const char* text = position <= p.s.last ? p.items[position] : "";
    size_t len = strlen(text);
    for (int i = 0; i < p.s.item_width; ++i)
        win_put_char_at(row, col + i, i < static_cast<int>(len) ? static_cast<unsigned char>(text[i]) : ' ', attr);
}

// Works on s.current as it stands, so the bar must be taken off before current or first changes
// and drawn after.
void draw_current(pick_call& p, bool bar) {
    pick_state& s = p.s;
    int r = (s.current - s.first) / s.columns;
    int k = (s.current - s.first) - r * s.columns;
    // With 3 columns of width 10, gap 2 and margin 1, the fifth visible entry is row 1, slot 1 and
    // starts at column 10 + 4 + 1 = 15.
    int c = s.item_width * k + s.gap * (k + 1) + s.margin;
    win_goto(r, c);
    hide_pointer();
    put_entry(p, r, c, s.current, bar ? s.bar_attr : s.normal_attr);
    if (p.note) p.note(s.current);
    show_pointer();
}

void draw_row(pick_call& p, int r, bool bar) {
    pick_state& s = p.s;
    int position = s.first + s.columns * r;
    int c = s.gap + s.margin;
    for (int slot = 0; slot < s.columns; ++slot, ++position, c += s.item_width + s.gap) {
        int attr = bar && position == s.current ? s.bar_attr : s.normal_attr;
        put_entry(p, r, c, position, attr);
    }
}

// The note follows the bar also when a move redraws the whole page.
void draw_page(pick_call& p) {
    hide_pointer();
    for (int r = 0; r < p.s.inner_rows; ++r) draw_row(p, r, true);
    // In an empty list current is 0 and last is -1, so note gets no position.
    if (p.note && p.s.current <= p.s.last) p.note(p.s.current);
    show_pointer();
}

void set_current(pick_call& p, int i) {
    pick_state& s = p.s;
    if (i < 0 || i > s.last) i = 0;
    if (s.first <= i && i <= s.last_shown) {
        draw_current(p, false);
        s.current = i;
        draw_current(p, true);
        return;
    }
    s.current = i;
    s.last_shown = page_end_from(s, row_start(s, i));
    s.first = page_start_for(s, s.last_shown);
    draw_page(p);
}

void scroll_back(pick_call& p, int mode) {
    pick_state& s = p.s;
    if (s.first == 0) return;
    hide_pointer();
    if (mode != 0) draw_current(p, false);
    s.first = s.first - s.columns;
    s.last_shown = row_end(s, s.last_shown - s.columns);
    if (mode > 1) s.current = s.current - s.columns;
    if (row_start(s, s.last_shown) != s.first) win_scroll(1, 0);
    draw_row(p, 0, mode == 1 || mode == 2);
    show_pointer();
}

void scroll_forward(pick_call& p, int mode) {
    pick_state& s = p.s;
    if (s.last_shown == s.last) return;
    hide_pointer();
    if (mode != 0) draw_current(p, false);
    s.first = s.first + s.columns;
    s.last_shown = row_end(s, s.last_shown + 1);
    if (mode > 1 && s.current + s.columns <= s.last_shown) s.current = s.current + s.columns;
    if (row_start(s, s.last_shown) != s.first) win_scroll(1, 1);
    draw_row(p, s.inner_rows - 1, mode == 1 || mode == 2);
    show_pointer();
}

void page_down(pick_call& p) {
    pick_state& s = p.s;
    if (s.last_shown == s.last) return;
    int d = s.current - s.first;
    s.last_shown = page_end_from(s, s.last_shown + 1);
    s.first = page_start_for(s, s.last_shown);
    int current = s.first + d;
    if (current > s.last) current -= s.columns;
    s.current = current;
    draw_page(p);
}

void page_up(pick_call& p) {
    pick_state& s = p.s;
    if (s.first == 0) return;
    int d = s.current - s.first;
    s.first = page_start_for(s, s.first - 1);
    s.last_shown = page_end_from(s, s.first);
    s.current = s.first + d;
    draw_page(p);
}

// What lies under a screen position: an entry, -2 the up arrow, -3 the down
// arrow, -1 nothing.
int hit_test(const pick_call& p, int row, int col) {
    const pick_state& s = p.s;
    for (int i = s.first; i <= s.last_shown; ++i) {
        int r = p.top + p.border + (i - s.first) / s.columns;
        // i % columns is the slot on the screen because first is a multiple of columns.
        int c = p.left + p.border + s.margin + s.gap + (s.item_width + s.gap) * (i % s.columns);
        if (row == r && col >= c && col <= c + s.item_width - 1) return i;
    }
    if (s.arrows && col == p.right) {
        if (row == p.top + 1) return -2;
        if (row == p.bottom - 1) return -3;
    }
    return -1;
}

// The list's answer to a mouse report: holding the left button on an arrow
// scrolls, the bar follows the pointer over the entries and releasing the
// left button there chooses (Enter); elsewhere nothing.
int pick_mouse_report(void* context, int buttons, int row, int col) {
    pick_call& p = *static_cast<pick_call*>(context);
    int hit = hit_test(p, row, col);
    if (hit == -1) {
        mouse_clear();
    } else if (hit == -2 || hit == -3) {
        // A report with the left button held scrolls one row and then waits a tick, which limits
        // the speed.
        if (buttons == 1) {
            if (hit == -2)
                scroll_back(p, 3);
            else
                scroll_forward(p, 3);
            delay_ticks(1);
        }
        // Forgets the release that ends the scrolling, so it cannot choose an entry later.
        mouse_clear();
    } else {
        // Without the test, motion within one entry would repaint it and call note again.
        if (hit != p.s.current) set_current(p, hit);
        if (mouse_release(0) > 0) return PC_ENTER;
    }
    return 0;
}

// Follows the mouse until a key is waiting; returns Esc or Enter when a
// button decided, 0 when the key is for the caller to read.
int mouse_poll(pick_call& p) {
    if (!pointer_support()) return 0;
    return kit_follow_mouse(pick_mouse_report, &p);
}

bool begins_with(const char* item, const char* prefix, int len) {
    for (int k = 0; k < len; ++k)
        if (std::toupper(static_cast<unsigned char>(item[k])) != static_cast<unsigned char>(prefix[k])) return false;
    return true;
}

// Moves the bar to the first entry from position from on, wrapping, that
// begins with what was typed: false when there is none.
bool move_to_prefix(pick_call& p, int from) {
    pick_state& s = p.s;
    for (int k = 0; k <= s.last; ++k) {
        int i = (from + k) % (s.last + 1);
        if (begins_with(p.items[i], p.typed, p.typed_len)) {
            if (i != s.current) set_current(p, i);
            return true;
        }
    }
    return false;
}

// A typed character: one alone (or after a pause) moves to the next entry
// that begins with it, wrapping to the start; typed within TYPE_AHEAD_MS of
// the one before, it lengthens the prefix, and the bar goes to the first
// entry from the current one on (wrapping) that begins with all of them.
void type_ahead(pick_call& p, int ch) {
    pick_state& s = p.s;
    ch = std::toupper(ch);
    if (!ch) return;
    long long now = term_clock_ms();
    if (p.typed_len == 0 || now - p.typed_at >= TYPE_AHEAD_MS || p.typed_len == TYPE_AHEAD_MAX) p.typed_len = 0;
    p.typed_at = now;
    p.typed[p.typed_len++] = static_cast<char>(ch);
    p.typed[p.typed_len] = 0;
    if (s.last < 0) return;
    if (move_to_prefix(p, p.typed_len == 1 ? s.current + 1 : s.current)) return;
    // The same letter again and again walks the entries that begin with it.
    for (int k = 1; k < p.typed_len; ++k)
        if (p.typed[k] != p.typed[0]) return;
    p.typed_len = 1;
    p.typed[1] = 0;
    move_to_prefix(p, s.current + 1);
}

int finish(int result, int error) {
    hide_pointer();
    win_close();
    // Set after win_close, so the caller reads this code whatever closing left there.
    kit_error = error;
    return result;
}

}  // namespace

int pick_list_run(int top, int left, int bottom, int right, int border_style, int border_attr, int window_attr,
                  int bar_attr, char** items, int initial, void (*after_open)(), void (*note)(int position)) {
    pick_call p{};
    pick_state& s = p.s;
    p.items = items;
    p.note = note;
    int n = 0, widest = 0;
    while (items[n]) {
        int len = static_cast<int>(strlen(items[n]));
        if (len > widest) widest = len;
        ++n;
    }
    s.count = n;
    s.last = n - 1;
    s.item_width = widest;
    int b = border_style == 5 ? 0 : 1;
    if (right == -1) right = left + b + widest + b - 1;
    if (right > SCREEN_COLS - 1) right = SCREEN_COLS - 1;
    s.inner_width = right - b - (left + b) + 1;
    s.inner_rows = bottom - b - (top + b) + 1;
    // An entry wider than the window is cut at its border, like every text
    // of a window: the list still shows and chooses by position.
    if (s.item_width > s.inner_width) s.item_width = s.inner_width;
    s.normal_attr = window_attr;
    s.bar_attr = video_mode == 7 ? attr_reverse(window_attr) : bar_attr;
    hide_pointer();
    if (!win_open(top, left, bottom, right, border_style, border_attr, window_attr)) return -1;
    p.top = top;
    p.left = left;
    p.bottom = bottom;
    p.right = right;
    p.border = b;
    if (pointer_support() && b && top + 2 < bottom) {
        put_char_at(top + 1, right, 24, border_attr);
        put_char_at(bottom - 1, right, 25, border_attr);
        s.arrows = 1;
    }
    show_pointer();
    if (after_open) after_open();
    show_pointer();
    int columns = (s.inner_width - 2) / (s.item_width + 2);
    s.columns = columns < 1 ? 1 : columns;
    s.spare = s.inner_width - s.columns * s.item_width;
    s.gap = s.spare / (s.columns + 1);
    s.margin = (s.spare % (s.columns + 1)) / 2;
    s.page = s.columns * s.inner_rows;
    s.current = 0;
    s.first = 0;
    s.last_shown = n < s.page ? n - 1 : s.page - 1;
    set_current(p, initial);
    draw_page(p);
    for (;;) {
        kit_list_waiting = true;
        int key = mouse_poll(p);
        if (!key) key = key_get();
        kit_list_waiting = false;
        switch (key) {
        case PC_ESC:
            if (esc_enabled) return finish(-1, KIT_ERR_ESC);
            break;
        case PC_ENTER: return finish(s.current, 0);
        case PC_LEFT:
            if (s.current > 0) {
                draw_current(p, false);
                if (s.current == s.first) scroll_back(p, 0);
                --s.current;
                draw_current(p, true);
            }
            break;
        case PC_RIGHT:
            if (s.current < s.last) {
                draw_current(p, false);
                if (s.current == s.last_shown) scroll_forward(p, 0);
                ++s.current;
                draw_current(p, true);
            }
            break;
        case PC_UP:
            if (s.current - s.columns < s.first) {
                scroll_back(p, 2);
            } else {
                draw_current(p, false);
                s.current = s.current - s.columns;
                draw_current(p, true);
            }
            break;
        case PC_DOWN:
            if (s.current + s.columns > s.last_shown) {
                scroll_forward(p, s.current + s.columns > s.last ? 0 : 2);
            } else {
                draw_current(p, false);
                s.current = s.current + s.columns;
                draw_current(p, true);
            }
            break;
        case PC_PGUP: page_up(p); break;
        case PC_PGDN: page_down(p); break;
        case PC_HOME:
            if (s.current > 0) {
                bool paged = s.first != 0;
                if (!paged) draw_current(p, false);
                s.current = 0;
                s.first = 0;
                if (paged) {
                    s.last_shown = page_end_from(s, 0);
                    draw_page(p);
                } else {
                    draw_current(p, true);
                }
            }
            break;
        case PC_END:
            if (s.current < s.last) {
                bool paged = s.last_shown < s.last;
                if (!paged) draw_current(p, false);
                s.current = s.last;
                s.last_shown = s.last;
                if (paged) {
                    s.first = page_start_for(s, s.last);
                    draw_page(p);
                } else {
                    draw_current(p, true);
                }
            }
            break;
        default: type_ahead(p, key & 0xFF); break;
        }
    }
}

int pick_string(int top, int left, int bottom, int right, int border_style, int border_attr, int window_attr,
                int bar_attr, char** items, int initial, void (*after_open)()) {
    return pick_list_run(top, left, bottom, right, border_style, border_attr, window_attr, bar_attr, items, initial,
                         after_open, nullptr);
}
