// Vertical menus: items with selection characters, tags and handlers.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kit/kit.h"
#include "platform/kit/kit_internal.h"
#include "platform/screen.h"
#include "platform/term/term.h"

namespace {

// Row and col count from 0 inside the window's border. A null handler makes choosing the item end
// the menu.
struct menu_entry {
    int row, col;
    std::string text;
    int select_char;
    int tag;
    int flags;
    void (*handler)();
};

struct menu_def {
    int top, left, bottom, right, border_style, border_attr, window_attr;
    void (*on_open)();
    std::vector<menu_entry> items;
    int initial_tag, bar_width, text_attr, select_attr, bar_attr;
};

// Definitions being built or waiting to run; a menu run from a handler of
// another menu gets its own.
std::vector<menu_def> defined;

// Position of the selection character in the text, or -1.
int select_pos(const menu_entry& item) {
    // Ignores case and takes the first match: "Save as" with 'a' gives 1.
    for (size_t i = 0; i < item.text.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(item.text[i])) == std::toupper(item.select_char))
            return static_cast<int>(i);
    return -1;
}

int item_width(const menu_def& m, const menu_entry& item) {
    // A bar_width above 0 pads shorter texts with blanks and cuts longer ones; otherwise each bar
    // is as wide as its own text. Drawing and mouse hits both use this width, so they agree.
    return m.bar_width > 0 ? m.bar_width : static_cast<int>(item.text.size());
}

void draw_item(const menu_def& m, const menu_entry& item, bool bar) {
    int width = item_width(m, item);
    int sel = select_pos(item);
    for (int i = 0; i < width; ++i) {
        int ch = i < static_cast<int>(item.text.size()) ? static_cast<unsigned char>(item.text[static_cast<size_t>(i)])
                                                        : ' ';
        // The bar's attribute covers the selection character too, which is highlighted only while
        // the bar is elsewhere.
        int attr = bar ? m.bar_attr : i == sel ? m.select_attr : m.text_attr;
        win_put_char_at(item.row, item.col + i, ch, attr);
    }
}

// Redraws just the two items involved. Current belongs to menu_get, which shares it with the mouse
// code, so keys and mouse move the same bar.
void move_bar(const menu_def& m, int* current, int next) {
    if (next == *current) return;
    draw_item(m, m.items[static_cast<size_t>(*current)], false);
    *current = next;
    draw_item(m, m.items[static_cast<size_t>(*current)], true);
}

// The item whose bar covers a screen position, or -1.
int item_at(const menu_def& m, int row, int col) {
    // Style 5 has no border, so the interior starts at the corner itself. With top 5, left 10, a
    // border and an item at row 2, column 1, six wide, the hit area is screen row 8, columns 12 to
    // 17.
    int b = m.border_style == 5 ? 0 : 1;
    for (size_t i = 0; i < m.items.size(); ++i) {
        const menu_entry& item = m.items[i];
        int left = m.left + b + item.col;
        if (row == m.top + b + item.row && col >= left && col < left + item_width(m, item)) return static_cast<int>(i);
    }
    return -1;
}

// The menu's answer to a mouse report: the bar goes to the item under the
// pointer, releasing the left button on an item chooses it (Enter) and
// releasing it elsewhere does nothing.
struct menu_pointer {
    // Both pointers refer to locals of menu_get and are valid only while the mouse is being
    // followed.
    const menu_def* m;
    int* current;
};
int menu_mouse_report(void* context, int /*buttons*/, int row, int col) {
    const menu_pointer& at = *static_cast<menu_pointer*>(context);
    int hit = item_at(*at.m, row, col);
    if (hit < 0) {
        // Drops the release counted off the items; otherwise the next report over an item would
        // take it for a choice.
        mouse_clear();
        return 0;
    }
    move_bar(*at.m, at.current, hit);
    const menu_entry& item = at.m->items[static_cast<size_t>(hit)];
    win_goto(item.row, item.col);
    // The bar is already on the item, so the Enter returned here makes menu_get choose it.
    return mouse_release(0) > 0 ? PC_ENTER : 0;
}

int follow_mouse(const menu_def& m, int* current) {
    // Without mouse reading this returns 0 at once and menu_get goes straight to key_get.
    // Otherwise 0 means that a key is waiting there.
    if (!(mouse_mode & 1)) return 0;
    menu_pointer at{&m, current};
    return kit_follow_mouse(menu_mouse_report, &at);
}

}  // namespace

void menu_begin(int top, int left, int bottom, int right, int border_style, int border_attr, int window_attr,
                void (*on_open)()) {
    menu_def m{};
    m.top = top;
    m.left = left;
    m.bottom = bottom;
    m.right = right;
    m.border_style = border_style;
    m.border_attr = border_attr;
    m.window_attr = window_attr;
    m.on_open = on_open;
    // Later menu_item and menu_end calls apply to this newest definition until menu_get takes it.
    defined.push_back(std::move(m));
}

void menu_item(int row, int col, const char* text, int select_char, int tag, int flags, void (*handler)(),
               int /*hot_key*/, int /*help_tag*/) {
    if (defined.empty()) return;
    defined.back().items.push_back({row, col, text, select_char, tag, flags, handler});
}

void menu_end(int initial_tag, int /*type*/, int bar_width, int /*text_pos*/, int text_attr, int select_attr,
              int /*non_select_attr*/, int bar_attr) {
    if (defined.empty()) return;
    menu_def& m = defined.back();
    m.initial_tag = initial_tag;
    m.bar_width = bar_width;
    m.text_attr = text_attr;
    m.select_attr = select_attr;
    m.bar_attr = bar_attr;
}

int menu_get() {
    if (defined.empty() || defined.back().items.empty()) {
        kit_error = KIT_ERR_NO_WINDOW;
        return -1;
    }
    // Copied and removed before anything runs, so a handler can define and run its own menu
    // without disturbing this one. A definition therefore serves a single run, even when the
    // window fails to open, and must be built again for the next.
    const menu_def m = defined.back();
    defined.pop_back();
    // The menu's own window: a handler may leave another one active, and the
    // menu must come back to the front and close itself, not that one.
    int own = win_open(m.top, m.left, m.bottom, m.right, m.border_style, m.border_attr, m.window_attr);
    if (!own) return -1;
    if (m.on_open) m.on_open();
    int count = static_cast<int>(m.items.size());
    // Stays on the first item when no tag equals initial_tag; when several do, the last one wins.
    int current = 0;
    for (int i = 0; i < count; ++i)
        if (m.items[static_cast<size_t>(i)].tag == m.initial_tag) current = i;
    for (int i = 0; i < count; ++i) draw_item(m, m.items[static_cast<size_t>(i)], i == current);
    for (;;) {
        const menu_entry& at = m.items[static_cast<size_t>(current)];
        win_goto(at.row, at.col);
        int key = follow_mouse(m, &current);
        if (!key) key = key_get();
        int chosen = -1;
        int next = current;
        switch (key) {
        // Up and Down wrap round: with three items, Up from 0 goes to 2 and Down from 2 goes to 0.
        case PC_UP: next = current > 0 ? current - 1 : count - 1; break;
        case PC_DOWN: next = current < count - 1 ? current + 1 : 0; break;
        case PC_HOME: next = 0; break;
        case PC_END: next = count - 1; break;
        case PC_ENTER: chosen = current; break;
        case PC_LEFT:
        // Leaves without running a handler, and the caller learns the direction from the result.
        case PC_RIGHT: win_close_handle(own); return key == PC_LEFT ? MENU_LEFT : MENU_RIGHT;
        case PC_ESC:
            // With esc_enabled 0 the key changes nothing and the loop reads again.
            if (esc_enabled) {
                win_close_handle(own);
                kit_error = KIT_ERR_ESC;
                return -1;
            }
            break;
        default: {
            // Compares the low byte without regard to case, so 's' finds an item with 'S'. A key
            // whose low byte is 0 matches nothing, and of items sharing a character the last is
            // chosen.
            int ch = std::toupper(key & 0xFF);
            for (int i = 0; ch && i < count; ++i)
                if (std::toupper(m.items[static_cast<size_t>(i)].select_char) == ch) chosen = i;
            break;
        }
        }
        move_bar(m, &current, next);
        if (chosen < 0) continue;
        // An item picked by its character gets the bar before its handler runs; for Enter the bar
        // is already there and nothing is redrawn.
        move_bar(m, &current, chosen);
        const menu_entry& item = m.items[static_cast<size_t>(chosen)];
        if (item.handler) {
            item.handler();
            win_activate(own);
        }
        // An item with a handler but without MENU_FLAG_CLOSE keeps the menu open, with the bar
        // still on it for the next key.
        if (!item.handler || (item.flags & MENU_FLAG_CLOSE)) {
            win_close_handle(own);
            // Clears a code that a handler may have left, such as KIT_ERR_ESC from a nested menu,
            // so that the caller sees a successful choice.
            kit_error = 0;
            return item.tag;
        }
    }
}
