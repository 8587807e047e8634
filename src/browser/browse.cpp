// View families: the family screen's windows, the subject loop, and the key
// loop that moves the highlight, changes subject and mode, and walks back.
#include "browser/browse.h"

#include "browser/detail.h"
#include "browser/family_box.h"
#include "browser/pedigree.h"
#include "browser/reports.h"
#include "choose/choose.h"
#include "db/database.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "reports/report_screens.h"
#include "search/subject_search.h"
#include "session/database_in_use.h"
#include "session/session.h"
#include "ui/output.h"
#include "ui/ui.h"

int hl_row, hl_line, hl_id, hl_col, hl_width;

namespace {

constexpr int HIGHLIGHT_ATTR = 113;
constexpr int MARKER_COL = 70;
constexpr int MARKER_ATTR = 30;

void write_marker(int line) {
    win_goto(line, MARKER_COL);
    win_text_attr(MARKER_ATTR);
    win_puts("<more>");
}

// Takes a marker off a window line by drawing that line's row again, so that
// the end of a long row comes back too.
void clear_marker(int line) {
    int row = hl_row - hl_line + line;
    win_goto(line, 0);
    if (row >= 0 && row < box_rows) write_box_row(box_row[row]);
    win_text_attr(30);
    win_clear_eol();
}

void write_row(int line, int row) {
    win_goto(line, 0);
    write_box_row(box_row[row]);
}

void paint_highlight(int attr) {
    win_goto(hl_line, hl_col);
    paint_attr(attr, hl_width);
}
void remove_highlight() { paint_highlight(box_row[hl_row].attr); }

void take_left() {
    hl_id = box_row[hl_row].left_id;
    hl_col = box_row[hl_row].left_col;
    hl_width = box_row[hl_row].left_width;
}
void take_right() {
    hl_id = box_row[hl_row].right_id;
    hl_col = box_row[hl_row].right_col;
    hl_width = box_row[hl_row].right_width;
}

void set_title(int mode) {
    box_mode = mode;
    win_activate(family_window);
    win_title(box_mode_title(mode), 2, 14);
}

// The history ends with the current subject; at the limit the oldest entry
// makes room.
void push(int subject) {
    if (history_count >= HISTORY_SIZE) history_count = HISTORY_SIZE - 1;
    subject_history[history_count++] = subject;
    if (history_count == HISTORY_SIZE) {
        for (int i = 1; i < HISTORY_SIZE; ++i) subject_history[i - 1] = subject_history[i];
        history_count = HISTORY_SIZE - 1;
    }
}

void redraw(int subject) {
    fill_family_box(subject);
    win_activate(family_window);
    if (box_rows > box_last_row + 1) write_marker(box_last_row);
    if (box_rows == 0) {
        win_goto(3, 5);
        win_text_attr(31);
        win_puts("NONE !");
    }
    hl_row = hl_line = 0;
    if (box_rows > 0)
        take_left();
    else
        hl_id = hl_col = hl_width = 0;
}

void move_down() {
    if (box_rows == 0 || hl_row >= box_rows - 1) return;
    remove_highlight();
    if (hl_line == box_last_row) clear_marker(box_last_row);
    if (hl_line == 0) clear_marker(0);
    bool at_bottom = hl_line == box_last_row;
    ++hl_row;
    take_left();
    if (at_bottom) {
        win_scroll(1, 1);
        write_row(hl_line, hl_row);
        write_marker(0);
        if (hl_row != box_rows - 1) write_marker(box_last_row);
    } else {
        ++hl_line;
    }
}

void move_up() {
    if (box_rows == 0 || hl_row == 0) return;
    remove_highlight();
    if (hl_line == 0) clear_marker(0);
    bool at_top = hl_line == 0;
    --hl_row;
    take_left();
    if (at_top) {
        win_scroll(1, 0);
        write_row(0, hl_row);
        write_marker(box_last_row);
        if (hl_row != 0) write_marker(0);
    } else {
        --hl_line;
    }
}

// A right name without a person (a marriage with no partner recorded) is
// passed over: there is nobody to make the subject.
void move_right() {
    if (box_rows == 0) return;
    const box_row_t& r = box_row[hl_row];
    if (r.right_id <= 0 || r.right_id == hl_id) return;
    remove_highlight();
    take_right();
}

void move_left() {
    if (box_rows == 0 || box_row[hl_row].left_id == hl_id) return;
    remove_highlight();
    take_left();
}

// The mouse over the family box: the highlight follows the pointer onto the
// name under it (the row's left name unless the pointer is on its right one),
// and releasing the left button on a row chooses it; a release elsewhere does
// nothing. The box is not scrolled, so what is chosen is what the pointer is on.
int box_mouse_report(void* /*context*/, int /*buttons*/, int row, int col) {
    int top, left, bottom, right;
    win_get_position(&top, &left, &bottom, &right);
    int line = row - top - 1, at = col - left - 1;
    int box = hl_row - hl_line + line;
    if (box_rows == 0 || line < 0 || line > box_last_row || at < 0 || col >= right || box >= box_rows) {
        mouse_clear();
        return 0;
    }
    const box_row_t& r = box_row[box];
    bool on_right = r.right_id > 0 && at >= r.right_col && at < r.right_col + r.right_width;
    remove_highlight();
    hl_row = box;
    hl_line = line;
    if (on_right)
        take_right();
    else
        take_left();
    paint_highlight(HIGHLIGHT_ATTR);
    return mouse_release(0) > 0 ? PC_ENTER : 0;
}

// The next key of the family screen, the mouse followed first where there is one.
int browser_key() {
    int key = (mouse_mode & 1) ? kit_follow_mouse(box_mouse_report, nullptr) : 0;
    return key ? key : key_get();
}

// Brings the highlight back to a row and side after the box was filled again.
void restore_highlight(int row, bool right) {
    while (hl_row < row && hl_row < box_rows - 1) move_down();
    if (right) move_right();
}

}  // namespace

void browse_subject(int subject) {
    history_count = 0;
    first_subject = subject;
    int current = subject;
    enum { PUSH, REDRAW, KEYS } step = PUSH;
    for (;;) {
        if (step == PUSH) {
            push(current);
            step = REDRAW;
        }
        if (step == REDRAW) {
            redraw(current);
            step = KEYS;
        }
        win_activate(family_window);
        if (box_rows != 0) paint_highlight(HIGHLIGHT_ATTR);

        int key = browser_key();
        int ch = key & 0xFF;
        int scan = (key >> 8) & 0xFF;
        int next = 0;  // a new subject, when the key names one
        if (ch >= '1' && ch <= '5' && ch - '0' <= spouse_count) {
            next = spouse_table[ch - '1'].spouse_id;
        } else if ((ch == 'S' || ch == 's') && spouse_count != 0) {
            next = spouse_table[0].spouse_id;
        } else if ((ch == 'M' || ch == 'm') && mother_id > 0) {
            next = mother_id;
        } else if ((ch == 'F' || ch == 'f') && father_id > 0) {
            next = father_id;
        } else if (ch == 27) {
            return;
        } else if (ch == 13) {
            if (box_rows != 0) next = hl_id;
        } else if (ch != 0 && ch != 0xE0) {
            // other characters do nothing
        } else if (key == PC_F1) {
            browser_help();
        } else if (key == PC_F2 || key == PC_F3 || key == PC_F4) {
            set_title(key == PC_F2 ? BOX_CHILDREN : key == PC_F3 ? BOX_SIBLINGS : BOX_UNCLES);
            step = REDRAW;
        } else if (key == PC_F5) {
            show_detail(current);
        } else if (key == PC_F6) {
            int row = hl_row;
            bool right = box_rows != 0 && hl_id == box_row[hl_row].right_id && hl_id != box_row[hl_row].left_id;
            print_menu();
            output_route = 0;
            hint_bar_browser();
            // The report fills the box in every mode: fill it again and put
            // the highlight back where it was.
            shown_subject = -1;
            redraw(current);
            restore_highlight(row, right);
        } else if (key == PC_F7) {
            next = show_pedigree(current);
        } else if (key == PC_F8) {
            next = show_descendants(current);
        } else if (key == PC_F9) {
            next = show_mistakes();
        } else if (key == PC_F10) {
            next = show_duplicates();
        } else if (scan == (PC_HOME >> 8)) {
            history_count = 0;
            current = first_subject;
            step = PUSH;
        } else if (scan == (PC_PGUP >> 8) && hl_row > hl_line) {
            // The box is paged down: a window's worth of rows back up, as PgDn went.
            for (int i = 0; i <= box_last_row; ++i) move_up();
        } else if (scan == (PC_PGUP >> 8)) {
            if (history_count > 1) {
                --history_count;
                current = subject_history[history_count - 1];
                step = REDRAW;
            }
        } else if (scan == (PC_DOWN >> 8)) {
            move_down();
        } else if (scan == (PC_UP >> 8)) {
            move_up();
        } else if (scan == (PC_PGDN >> 8)) {
            // A window's worth of rows further down, or as far as the last.
            for (int i = 0; i <= box_last_row; ++i) move_down();
        } else if (scan == (PC_END >> 8)) {
            while (box_rows != 0 && hl_row < box_rows - 1) move_down();
        } else if (scan == (PC_RIGHT >> 8)) {
            move_right();
        } else if (scan == (PC_LEFT >> 8)) {
            move_left();
        }
        if (next > 0) {
            current = next;
            step = PUSH;
        }
    }
}

namespace {

// The family screen on the database that open_chosen_database or open_database_at gave.
void browse_opened(int opened) {
    if (opened == -2) return;
    if (opened == -1) {
        sorry_box("KINSCRIBE files not found!");
        return;
    }
    open_family_screen(box_mode_title(box_mode));

    for (;;) {
        hint_bar_name_entry();
        win_activate(subject_window);
        win_title("[ Subject ]", 2, 14);
        win_clear(23);
        win_activate(family_window);
        win_clear(30);
        win_goto(5, 10);
        cursor_show();
        esc_enabled = 1;
        win_text_attr(30);
        win_puts("Enter subject's name: ");
        int found = find_subject();
        if (found == -1 || found == SEARCH_NEW_DATABASE) continue;
        if (found == -2) break;
        hint_bar_browser();
        cursor_hide();
        browse_subject(found);
    }

    cursor_hide();
    close_database(1);
    cursor_goto(1, SCREEN_ROWS);
    clear_to_eol();
    close_family_screen();
    hint_bar_main();
}

}  // namespace

void browse_families() { browse_opened(open_chosen_database()); }
void browse_families_at(const char* dir) {
    int opened = open_database_at(dir);
    if (opened == 0) remember_database_in_use();
    browse_opened(opened);
}
