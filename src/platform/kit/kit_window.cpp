// Windows of the kit: a stack of rectangles, each keeping the cells that lay
// under it (its shadow included), so closing one puts the screen back exactly.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kit/kit.h"
#include "platform/kit/kit_internal.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "platform/text.h"

// Keeps a stack of text windows drawn straight into the shared screen_buf. Opening a window saves
// the cells it will cover, then draws it and makes it active; output, cursor and scrolling calls
// work on that top window alone. Closing copies the saved cells back, so windows have to come off
// the screen from the top down, and win_activate takes them up and lays them down again to change
// the order. Each window remembers its own cursor, which sync_cursor turns into the screen's
// cursor_row and cursor_col.
int kit_error;
// The pick list leaves on Esc only while this is nonzero; kit_reset_windows clears it.
unsigned char esc_enabled;

namespace {

struct window {
    int handle;
    // Screen positions counted from 0, all four inclusive and with the border but not the shadow,
    // so the width is right - left + 1.
    int top, left, bottom, right;
    int border;  // 0 or 1 cells
    int style;
    int border_attr, window_attr, text_attr;
    // row stays inside the interior, but col may equal the interior's width: the row is then full
    // and the next character decides what happens.
    int row, col;  // cursor inside the interior
    bool shadow;
    int shadow_attr;
    // Text that reaches the right border goes on in the next row, broken
    // between words; in other windows it is cut there.
    bool flows;
    // The title, drawn again when the border is redrawn.
    std::string title;
    int title_position, title_attr;
    // Cells under the window and its shadow, by screen position.
    std::vector<screen_cell> under;
    // Inclusive bounds of the saved area, clipped to the screen. They give the size and order of
    // the cells in under, so the two must change together.
    int under_top, under_left, under_bottom, under_right;
};

// The last element is the active window. Each window's saved cells show the screen as it was with
// the windows before it already drawn.
std::vector<window> stack;
// Starts at 1 because 0 means "no window" in win_open and win_active_handle.
int next_handle = 1;

// Indexed by border style 0 to 4; style 5 has no border and must not reach this table.
const unsigned char BORDER_CHARS[5][6] = {
    // top-left, top-right, bottom-left, bottom-right, horizontal, vertical
    {218, 191, 192, 217, 196, 179}, {201, 187, 200, 188, 205, 186}, {214, 183, 211, 189, 196, 186},
    {213, 184, 212, 190, 205, 179}, {220, 220, 223, 223, 220, 219},
};

// The pointer goes into the vector, so it must not be used after a push, pop or erase.
window* active() { return stack.empty() ? nullptr : &stack.back(); }

// With top 5, bottom 7 and a border of 1 this gives 3 - 2 = 1 row.
int inner_rows(const window& w) { return w.bottom - w.top + 1 - 2 * w.border; }
int inner_cols(const window& w) { return w.right - w.left + 1 - 2 * w.border; }

// A shadow adds one row below and two columns to the right. What would fall off the screen is left
// out here, and draw_shadow skips the same cells.
void set_extent(window& w) {
    w.under_top = w.top;
    w.under_left = w.left;
    w.under_bottom = w.bottom + (w.shadow ? 1 : 0);
    w.under_right = w.right + (w.shadow ? 2 : 0);
    if (w.under_bottom > SCREEN_ROWS - 1) w.under_bottom = SCREEN_ROWS - 1;
    if (w.under_right > SCREEN_COLS - 1) w.under_right = SCREEN_COLS - 1;
}

// Copies row by row over the saved extent; put_back relies on this same order.
std::vector<screen_cell> grab(const window& w) {
    std::vector<screen_cell> cells;
    for (int r = w.under_top; r <= w.under_bottom; ++r)
        for (int c = w.under_left; c <= w.under_right; ++c) cells.push_back(screen_buf[r][c]);
    return cells;
}

// After cells were copied into rows: a double-width character whose other
// half stayed outside the copy goes.
void mend_rows(int top, int bottom) {
    for (int r = top; r <= bottom; ++r) screen_mend_row(r);
}

// The cells must come from grab with the same extent as w has now, or they land in the wrong
// places or run out.
void put_back(const window& w, const std::vector<screen_cell>& cells) {
    size_t i = 0;
    for (int r = w.under_top; r <= w.under_bottom; ++r)
        for (int c = w.under_left; c <= w.under_right; ++c) screen_buf[r][c] = cells[i++];
    mend_rows(w.under_top, w.under_bottom);
}

void sync_cursor(const window& w) {
    // A full row has col one past the interior; the visible cursor then rests on the last column.
    // In a width of 10, col 10 shows at 9.
    int col = w.col < inner_cols(w) ? w.col : inner_cols(w) - 1;
    cursor_row = w.top + w.border + w.row;
    cursor_col = w.left + w.border + col;
}

// Leaves the corners alone, so win_title can use it to wipe an old title.
void draw_top_border(const window& w) {
    const unsigned char* b = BORDER_CHARS[w.style];
    for (int c = w.left + 1; c < w.right; ++c) put_char_at(w.top, c, b[4], w.border_attr);
}

void draw_border(const window& w) {
    if (!w.border) return;
    const unsigned char* b = BORDER_CHARS[w.style];
    draw_top_border(w);
    // Style 4 has a different character along the bottom than along the top, and the table has
    // room for one horizontal only.
    for (int c = w.left + 1; c < w.right; ++c) put_char_at(w.bottom, c, w.style == 4 ? 223 : b[4], w.border_attr);
    for (int r = w.top + 1; r < w.bottom; ++r) {
        put_char_at(r, w.left, b[5], w.border_attr);
        put_char_at(r, w.right, b[5], w.border_attr);
    }
    put_char_at(w.top, w.left, b[0], w.border_attr);
    put_char_at(w.top, w.right, b[1], w.border_attr);
    put_char_at(w.bottom, w.left, b[2], w.border_attr);
    put_char_at(w.bottom, w.right, b[3], w.border_attr);
}

void fill_interior(const window& w, int attr) {
    for (int r = 0; r < inner_rows(w); ++r)
        for (int c = 0; c < inner_cols(w); ++c) put_char_at(w.top + w.border + r, w.left + w.border + c, ' ', attr);
}

void draw_shadow(const window& w) {
    if (!w.shadow) return;
    auto shade = [&](int r, int c) {
        // Only the attribute changes, so the text under the shadow stays readable.
        if (r < SCREEN_ROWS && c < SCREEN_COLS) screen_buf[r][c].attr = static_cast<uint8_t>(w.shadow_attr);
    };
    for (int r = w.top + 1; r <= w.bottom + 1; ++r) {
        shade(r, w.right + 1);
        shade(r, w.right + 2);
    }
    // The bottom strip starts two columns in and the side strip one row down, which sets the
    // shadow off from the window.
    for (int c = w.left + 2; c <= w.right + 2; ++c) shade(w.bottom + 1, c);
}

void scroll_up(window& w, int count) {
    int rows = inner_rows(w), cols = inner_cols(w);
    int top = w.top + w.border, left = w.left + w.border;
    if (count > rows) count = rows;
    // Runs from the top so that each source row is read before it is overwritten. With 5 rows and
    // count 2, rows 0 to 2 take rows 2 to 4, and rows 3 and 4 become blank.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (r + count < rows)
                screen_buf[top + r][left + c] = screen_buf[top + r + count][left + c];
            else
                screen_buf[top + r][left + c] = {' ', static_cast<uint8_t>(w.text_attr), CELL_WHOLE};
        }
    mend_rows(top, top + rows - 1);
}

void scroll_down(window& w, int count) {
    int rows = inner_rows(w), cols = inner_cols(w);
    int top = w.top + w.border, left = w.left + w.border;
    if (count > rows) count = rows;
    // Runs from the bottom, the reverse of scroll_up, for the same reason.
    for (int r = rows - 1; r >= 0; --r)
        for (int c = 0; c < cols; ++c) {
            if (r - count >= 0)
                screen_buf[top + r][left + c] = screen_buf[top + r - count][left + c];
            else
                screen_buf[top + r][left + c] = {' ', static_cast<uint8_t>(w.text_attr), CELL_WHOLE};
        }
    mend_rows(top, top + rows - 1);
}

void new_line(window& w) {
    w.col = 0;
    // On the last row the contents move up instead of the cursor moving down, so row never leaves
    // the interior.
    if (w.row < inner_rows(w) - 1)
        ++w.row;
    else
        scroll_up(w, 1);
}

// A flowing window's row is full and ch comes next: a blank ends the row
// and is not written; another character takes the row's last word, when the
// row holds more than that word, down to the next row with it.
void flow_on(window& w, unsigned char ch) {
    int cols = inner_cols(w);
    int left = w.left + w.border;
    screen_cell* row = screen_buf[w.top + w.border + w.row] + left;
    // With from at the row's end nothing is carried down, which is the case for a blank.
    int from = cols;
    if (ch != ' ') {
        char text[SCREEN_COLS];
        // Only a blank breaks: a cell holds a Unicode character, whose low byte
        // alone could read as one (U+2320).
        for (int c = 0; c < cols; ++c) text[c] = row[c].ch == U' ' ? ' ' : '#';
        from = flow_break(text, cols);
    }
    // The word is set aside before new_line, which may scroll the very row it stands in.
    screen_cell word[SCREEN_COLS];
    int moved = cols - from;
    for (int c = 0; c < moved; ++c) {
        word[c] = row[from + c];
        row[from + c].ch = ' ';
        row[from + c].half = CELL_WHOLE;
    }
    new_line(w);
    row = screen_buf[w.top + w.border + w.row] + left;
    for (int c = 0; c < moved; ++c) row[c] = word[c];
    screen_mend_row(w.top + w.border + w.row);
    // The pending character follows the moved word. In a 10-column row, a break at 4 moves 6 cells
    // down and leaves col at 6.
    w.col = moved;
}

void put_one(window& w, unsigned char ch) {
    int cols = inner_cols(w);
    switch (ch) {
    case '\n': new_line(w); return;
    case '\r': w.col = 0; return;
    case '\b':
        // Only steps back; win_putc is the one that also erases.
        if (w.col > 0) --w.col;
        return;
    case '\a': return;
    case '\t': {
        // Goes to the next multiple of 8, from col 3 to 8 and from 8 to 16, writing blanks but
        // stopping at the right border instead of passing into the next row.
        int next = (w.col / 8 + 1) * 8;
        while (w.col < next && w.col < cols) put_one(w, ' ');
        return;
    }
    default: break;
    }
    // A row that is full is dealt with only when the next character comes, so
    // that a text filling the last row exactly does not scroll the window.
    if (w.col >= cols) {
        // Without flow, characters are dropped here until a newline, return or backspace moves the
        // cursor.
        if (!w.flows) return;
        flow_on(w, ch);
        // The blank served as the line break, so the new row does not start with it.
        if (ch == ' ') return;
    }
    put_char_at(w.top + w.border + w.row, w.left + w.border + w.col, ch, w.text_attr);
    ++w.col;
}

}  // namespace

void win_get_position(int* top, int* left, int* bottom, int* right) {
    window* w = active();
    *top = w ? w->top : 0;
    *left = w ? w->left : 0;
    *bottom = w ? w->bottom : 0;
    *right = w ? w->right : 0;
}

int win_active_handle() { return stack.empty() ? 0 : stack.back().handle; }
int win_count() { return static_cast<int>(stack.size()); }

// Forgets the windows without restoring the screen. Handles start again at 1, so one kept from
// before may name a different window afterwards.
void kit_reset_windows() {
    stack.clear();
    next_handle = 1;
    kit_error = 0;
    esc_enabled = 0;
}

int win_open(int top, int left, int bottom, int right, int border_style, int border_attr, int window_attr) {
    int border = border_style == 5 ? 0 : 1;
    // The interior must have at least one cell: a bordered window needs 3 by 3, a borderless one 1
    // by 1.
    if (border_style < 0 || border_style > 5 || top < 0 || left < 0 || bottom >= SCREEN_ROWS || right >= SCREEN_COLS ||
        bottom - top + 1 < 2 * border + 1 || right - left + 1 < 2 * border + 1) {
        kit_error = KIT_ERR_GEOMETRY;
        return 0;
    }
    window w{};
    w.handle = next_handle++;
    w.top = top;
    w.left = left;
    w.bottom = bottom;
    w.right = right;
    w.border = border;
    w.style = border_style;
    w.border_attr = border_attr & 0xFF;
    w.window_attr = w.text_attr = window_attr & 0xFF;
    set_extent(w);
    // Must come before any drawing, or closing would put back the window's own cells.
    w.under = grab(w);
    draw_border(w);
    fill_interior(w, w.window_attr);
    stack.push_back(std::move(w));
    sync_cursor(stack.back());
    kit_error = 0;
    return stack.back().handle;
}

int win_close() {
    window* w = active();
    if (!w) {
        kit_error = KIT_ERR_NO_WINDOW;
        return 1;
    }
    put_back(*w, w->under);
    stack.pop_back();
    // The window below resumes at the cursor it had; with none left the screen cursor stays where
    // it is.
    if (window* below = active()) sync_cursor(*below);
    kit_error = 0;
    return 0;
}

static void draw_title(const window& w) {
    int width = w.right - w.left + 1;
    int len = static_cast<int>(w.title.size());
    // Two cells less than the width, so a long title never covers the corners.
    if (len > width - 2) len = width - 2;
    // Position 1 is left, 3 is right, anything else centred: width 13 and length 9 start 2 columns
    // in from the left edge.
    int col = w.title_position == 1 ? w.left + 1 : w.title_position == 3 ? w.right - len : w.left + (width - len) / 2;
    for (int i = 0; i < len; ++i)
        put_char_at(w.top, col + i, static_cast<unsigned char>(w.title[static_cast<size_t>(i)]), w.title_attr);
}

int win_title(const char* title, int position, int attr) {
    window* w = active();
    if (!w || !w->border) {
        kit_error = KIT_ERR_NO_WINDOW;
        return 1;
    }
    // A new title replaces the old one: the top border goes back first.
    if (!w->title.empty()) draw_top_border(*w);
    // Kept in the window because relocate has to draw it again.
    w->title = title;
    w->title_position = position;
    w->title_attr = attr;
    draw_title(*w);
    return 0;
}

int win_flow(int on) {
    window* w = active();
    if (!w) {
        kit_error = KIT_ERR_NO_WINDOW;
        return 1;
    }
    w->flows = on != 0;
    return 0;
}

int win_puts(const char* text) {
    window* w = active();
    if (!w) {
        kit_error = KIT_ERR_NO_WINDOW;
        return 1;
    }
    for (const char* p = text; *p; ++p) put_one(*w, static_cast<unsigned char>(*p));
    // The screen cursor is set once, after the whole text.
    sync_cursor(*w);
    term_flush_now_and_then();
    return 0;
}

int win_printf(const char* fmt, ...) {
    char text[1024];
    va_list args;
    va_start(args, fmt);
    // Text beyond 1023 characters is cut.
    vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    return win_puts(text);
}

int win_putc(int c) {
    window* w = active();
    if (!w) {
        kit_error = KIT_ERR_NO_WINDOW;
        return 1;
    }
    if (c == '\b') {
        // Backspace rubs out the character before the cursor.
        if (w->col > 0) {
            --w->col;
            put_char_at(w->top + w->border + w->row, w->left + w->border + w->col, ' ', w->text_attr);
        }
    } else {
        put_one(*w, static_cast<unsigned char>(c));
    }
    sync_cursor(*w);
    return 0;
}

// Takes interior positions and leaves the window's cursor and text attribute as they are.
int win_put_char_at(int row, int col, int ch, int attr) {
    window* w = active();
    if (!w || row < 0 || col < 0 || row >= inner_rows(*w) || col >= inner_cols(*w)) {
        kit_error = KIT_ERR_GEOMETRY;
        return 1;
    }
    put_char_at(w->top + w->border + row, w->left + w->border + col, ch, attr);
    return 0;
}

int win_put_utf8_field(int col, const char* text, int cells) {
    window* w = active();
    if (!w || col < 0 || col >= inner_cols(*w)) {
        kit_error = KIT_ERR_GEOMETRY;
        return -1;
    }
    // In an interior 20 wide, a field of 10 at column 15 shrinks to 5.
    if (cells > inner_cols(*w) - col) cells = inner_cols(*w) - col;
    return put_utf8_field(w->top + w->border + w->row, w->left + w->border + col, text, static_cast<int>(strlen(text)),
                          cells, w->text_attr);
}

int win_goto(int row, int col) {
    window* w = active();
    // A column equal to the width is refused, so only writing can bring about the full-row state.
    if (!w || row < 0 || col < 0 || row >= inner_rows(*w) || col >= inner_cols(*w)) {
        kit_error = KIT_ERR_GEOMETRY;
        return 1;
    }
    w->row = row;
    w->col = col;
    sync_cursor(*w);
    return 0;
}

// A full row is reported as its last column, so going back there with win_goto makes the next
// character replace the row's last one.
void win_read_cursor(int* row, int* col) {
    window* w = active();
    *row = w ? w->row : 0;
    *col = w ? (w->col < inner_cols(*w) ? w->col : inner_cols(*w) - 1) : 0;
}

void win_text_attr(int attr) {
    // Cells already written keep their colours; later text, win_clear_eol and rows blanked by
    // scrolling use the new one.
    if (window* w = active()) w->text_attr = attr & 0xFF;
}

int win_clear(int attr) {
    window* w = active();
    if (!w) return 1;
    // The attribute is for this fill only and does not become the text attribute.
    fill_interior(*w, attr & 0xFF);
    w->row = w->col = 0;
    sync_cursor(*w);
    return 0;
}

int win_clear_eol() {
    window* w = active();
    if (!w) return 1;
    // Clears nothing when the row is full, since col is then past the last cell.
    for (int c = w->col; c < inner_cols(*w); ++c)
        put_char_at(w->top + w->border + w->row, w->left + w->border + c, ' ', w->text_attr);
    return 0;
}

int win_scroll(int count, int direction) {
    window* w = active();
    if (!w) return 1;
    // Direction 1 moves the contents up, any other value down; the window's cursor stays put.
    if (direction == 1)
        scroll_up(*w, count);
    else
        scroll_down(*w, count);
    return 0;
}

int win_shadow(int attr) {
    window* w = active();
    if (!w) return 1;
    // A second call succeeds but keeps the first shadow's attribute.
    if (w->shadow) return 0;
    // The shadow's cells join the saved area: keep the window's own cells,
    // put the old area back, save the larger one, draw again.
    std::vector<screen_cell> own = grab(*w);
    put_back(*w, w->under);
    window grown = *w;
    grown.shadow = true;
    grown.shadow_attr = attr & 0xFF;
    set_extent(grown);
    grown.under = grab(grown);
    // Uses *w, which still has the old extent that own was copied with, so this must precede the
    // move from grown.
    put_back(*w, own);
    *w = std::move(grown);
    draw_shadow(*w);
    return 0;
}

int paint_attr(int attr, int count) {
    window* w = active();
    if (!w) return 1;
    // Recolours from the cursor to at most the end of the row, without changing text or moving the
    // cursor.
    for (int c = w->col; c < inner_cols(*w) && count > 0; ++c, --count)
        screen_buf[w->top + w->border + w->row][w->left + w->border + c].attr = static_cast<uint8_t>(attr);
    return 0;
}

int win_activate(int handle) {
    size_t at = 0;
    while (at < stack.size() && stack[at].handle != handle) ++at;
    if (at == stack.size()) {
        kit_error = KIT_ERR_NO_WINDOW;
        return 1;
    }
    if (at + 1 == stack.size()) return 0;
    // Lift every window above it off the screen, then the window itself, and
    // lay them down again with it on top.
    std::vector<std::vector<screen_cell>> own(stack.size());
    // Top down, ending with the window at index at: with 4 windows and at 1 it visits 3, 2, 1.
    // Each saved area is only right once the windows above are gone.
    for (size_t i = stack.size(); i-- > at;) {
        own[i] = grab(stack[i]);
        put_back(stack[i], stack[i].under);
    }
    window lifted = std::move(stack[at]);
    std::vector<screen_cell> lifted_own = std::move(own[at]);
    stack.erase(stack.begin() + static_cast<long>(at));
    // Erased in step with stack, so that index i still pairs a window with its own picture.
    own.erase(own.begin() + static_cast<long>(at));
    for (size_t i = at; i < stack.size(); ++i) {
        // What lies beneath has changed, so each window saves its background afresh before it is
        // drawn. Activating A in A, B, C gives B, C, A.
        stack[i].under = grab(stack[i]);
        put_back(stack[i], own[i]);
    }
    lifted.under = grab(lifted);
    put_back(lifted, lifted_own);
    stack.push_back(std::move(lifted));
    sync_cursor(stack.back());
    return 0;
}

int win_close_handle(int handle) {
    // Brought to the top first, because win_close can only take off the last window. Closing A in
    // A, B, C leaves C active again.
    if (win_activate(handle) != 0) return 1;
    return win_close();
}

// Does the work of both win_move and win_resize; a refused position leaves the window untouched.
static int relocate(int top, int left, int bottom, int right) {
    window* w = active();
    if (!w) return 1;
    if (top < 0 || left < 0 || bottom >= SCREEN_ROWS || right >= SCREEN_COLS || bottom - top + 1 < 2 * w->border + 1 ||
        right - left + 1 < 2 * w->border + 1) {
        kit_error = KIT_ERR_GEOMETRY;
        return 1;
    }
    // The interior keeps what fits of its contents at the new place.
    int rows = inner_rows(*w), cols = inner_cols(*w);
    std::vector<screen_cell> inside;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) inside.push_back(screen_buf[w->top + w->border + r][w->left + w->border + c]);
    // Has to run while w still has its old extent, and after the interior was copied out.
    put_back(*w, w->under);
    w->top = top;
    w->left = left;
    w->bottom = bottom;
    w->right = right;
    set_extent(*w);
    w->under = grab(*w);
    draw_border(*w);
    if (!w->title.empty()) draw_title(*w);
    fill_interior(*w, w->window_attr);
    // The copy is indexed by the old width: with cols 10, row 2 column 3 is cell 23. Rows and
    // columns that no longer fit are lost; new ones keep the fill.
    for (int r = 0; r < rows && r < inner_rows(*w); ++r)
        for (int c = 0; c < cols && c < inner_cols(*w); ++c)
            screen_buf[top + w->border + r][left + w->border + c] = inside[static_cast<size_t>(r * cols + c)];
    mend_rows(w->top, w->bottom);
    draw_shadow(*w);
    if (w->row >= inner_rows(*w)) w->row = inner_rows(*w) - 1;
    // The width itself is allowed, as it marks a full row.
    if (w->col > inner_cols(*w)) w->col = inner_cols(*w);
    sync_cursor(*w);
    return 0;
}

int win_move(int top, int left) {
    window* w = active();
    if (!w) return 1;
    // Keeps the size: rows 5 to 7 moved to top 10 become 10 to 12.
    return relocate(top, left, top + w->bottom - w->top, left + w->right - w->left);
}

int win_resize(int bottom, int right) {
    window* w = active();
    if (!w) return 1;
    return relocate(w->top, w->left, bottom, right);
}
