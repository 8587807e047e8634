// The lists of the browser's views, the printing of their rows, and the two
// persons of a likely duplicate side by side.
#include "reports/report_screens.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dates/dates.h"
#include "db/database.h"
#include "db/partners.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "reports/descendants.h"
#include "reports/duplicates.h"
#include "reports/mistakes.h"
#include "ui/output.h"
#include "ui/ui.h"

namespace {

constexpr int LIST_TOP = 6, LIST_BOTTOM = 23;
constexpr int LINE_ATTR = 23, TEXT_ATTR = 30, BAR_ATTR = 113, TITLE_ATTR = 14;
// The pick list counts its entries in 16 bits.
constexpr int LIST_ROWS_MAX = 32000;
// Each row is cut or padded to this width in pick_row; the printout is not bound by it.
constexpr int ROW_WIDTH = 78;

// What F6 prints while a list shows: its title and its rows.
std::string printed_title;
// Borrowed from pick_row's caller and null whenever no list shows, so print_rows may run only
// between the setting and clearing of the F6 key.
const std::vector<std::string>* printed_rows;

// The hot key passes no arguments, so the title and rows come from the two variables above. It
// prints the caller's full rows, not the padded copies: a row of 100 characters prints whole
// though the list shows 78.
void print_rows() {
    if (!printer_ready_for_printout()) return;
    // Set only once the printer is ready and put back to 0 below, so that output after the listing
    // does not follow it.
    output_route = 2;
    out_printf("\n%s\n", printed_title.c_str());
    for (const std::string& row : *printed_rows) out_printf("\n%s", row.c_str());
    out_printf("\n");
    print_char('\f');
    output_route = 0;
    tell_printed(hint_bar_view);
}

// Points into pick_row's window_title, because the title callback takes no argument; title_list
// may run only while pick_row does.
const char* list_title;
void title_list() { win_title(list_title, 2, TITLE_ATTR); }

// The rows in a pick list from the row at, until Enter (the row chosen) or
// Esc (-1); F6 prints every row. The bottom line comes back as it was.
int pick_row(const std::string& title, const std::vector<std::string>& rows, int at) {
    std::vector<std::string> shown;
    // Rows past the cap are left out of the list but still printed. The order is kept, so the
    // index returned fits the caller's own vector.
    int count = static_cast<int>(rows.size() < LIST_ROWS_MAX ? rows.size() : LIST_ROWS_MAX);
    for (int r = 0; r < count; ++r) {
        std::string row = rows[r].substr(0, ROW_WIDTH);
        row.resize(ROW_WIDTH, ' ');  // one entry to a line
        shown.push_back(row);
    }
    // The pointers are taken after shown is complete, since a growing vector moves its strings.
    // The null pointer marks the end, as no count is passed on.
    std::vector<char*> items;
    for (std::string& row : shown) items.push_back(row.data());
    items.push_back(nullptr);

    std::string window_title = "[ " + title + " ]";
    list_title = window_title.c_str();
    printed_title = title;
    printed_rows = &rows;
    screen_cell bottom_line[SCREEN_COLS];
    // Saved before the hint bar is drawn over it.
    std::memcpy(bottom_line, screen_buf[SCREEN_ROWS - 1], sizeof bottom_line);
    hint_bar_view();
    // Set after the title and rows are in place, and cleared before printed_rows goes back to
    // null.
    key_hot_set(PC_F6, print_rows, 0);
    int chosen = pick_string(LIST_TOP, 0, LIST_BOTTOM, SCREEN_COLS - 1, 0, LINE_ATTR, TEXT_ATTR, BAR_ATTR, items.data(),
                             at, title_list);
    key_hot_clear(PC_F6);
    std::memcpy(screen_buf[SCREEN_ROWS - 1], bottom_line, sizeof bottom_line);
    printed_rows = nullptr;
    return chosen;
}

// Reads cur_person, so the person must be fetched first. "Ann" and "Kin" give "Ann Kin"; without
// given names the result is "Kin", with no leading blank.
std::string name_of_current() {
    std::string name = cur_person.given_names;
    if (cur_person.surname[0]) name += std::string(name.empty() ? "" : " ") + cur_person.surname;
    return name;
}

// The lines of a person's side of the comparison, as the subject box tells him.
std::vector<std::string> person_lines(int id) {
    std::vector<std::string> lines;
    get_person(id);
    // A copy, because fetching the parents and spouses below overwrites cur_person.
    indiv_rec self = cur_person;
    lines.push_back(name_of_current() + " (" + std::to_string(id) + ")");
    lines.push_back(std::string("Born:       ") + self.birth_date);
    lines.push_back(std::string("Christened: ") + self.chr_date);
    lines.push_back(std::string("Died:       ") + self.death_date);
    int family = person_parent_family(self);
    get_family(family);
    // Without a parent family cur_family is not consulted, and both parents stay 0, which leaves
    // their labels with nothing after them.
    int father = family > 0 ? family_husband(cur_family) : 0, mother = family > 0 ? family_wife(cur_family) : 0;
    for (auto [word, parent] : {std::pair{"Father: ", father}, std::pair{"Mother: ", mother}}) {
        char years[16] = "";
        std::string name;
        if (parent > 0 && get_person(parent) == 1) {
            person_years(cur_person, years, sizeof years);
            name = name_of_current() + " " + years;
        }
        lines.push_back(word + name);
    }
    for (int slot = 0, slots = person_spouse_slots(self); slot < slots; ++slot) {
        int f = person_spouse_family(self, slot);
        if (f <= 0) continue;
        get_family(f);
        std::string married = cur_family.marriage_date;
        int spouse = family_other_partner(cur_family, id, recorded_male(self));
        // Stays when the family has no other partner or that person cannot be fetched.
        std::string name = "(nobody recorded)";
        if (spouse > 0 && get_person(spouse) == 1) {
            char years[16];
            person_years(cur_person, years, sizeof years);
            name = name_of_current() + " " + years;
        }
        lines.push_back("Spouse: " + name);
        if (!married.empty()) lines.push_back("  married " + married);
    }
    return lines;
}

// The two persons side by side, each in a box of its own; the one chosen
// with Enter, or 0 on Esc.
int compare_pair(int first, int second) {
    constexpr int HALF = SCREEN_COLS / 2;
    int ids[2] = {first, second};
    int boxes[2];
    for (int side = 0; side < 2; ++side) {
        std::vector<std::string> lines = person_lines(ids[side]);
        boxes[side] = win_open(0, side * HALF, SCREEN_ROWS - 2, side * HALF + HALF - 1, 0, LINE_ATTR, TEXT_ATTR);
        if (!boxes[side]) {
            // A failed second box must not leave the first one open. The 0 returned reads like
            // Esc, so show_duplicates goes back to its list.
            if (side == 1) win_close_handle(boxes[0]);
            return 0;
        }
        win_title(side == 0 ? "[ First ]" : "[ Second ]", 2, TITLE_ATTR);
        // The box takes SCREEN_ROWS - 1 rows, two of them border: with 25 screen rows, 22 lines
        // fit. Later lines, such as those of further spouses, are dropped.
        for (std::size_t l = 0; l < lines.size() && l < SCREEN_ROWS - 3; ++l) {
            win_goto(static_cast<int>(l), 0);
            win_printf("%.*s", HALF - 2, lines[l].c_str());
        }
    }
    hint_bar_compare();
    int at = 0, chosen = 0;
    for (;;) {
        // Both top lines are repainted before each key, so the bar leaves one name as it reaches
        // the other.
        for (int side = 0; side < 2; ++side) {
            win_activate(boxes[side]);
            win_goto(0, 0);
            paint_attr(side == at ? BAR_ATTR : TEXT_ATTR, HALF - 2);
        }
        int key = key_get();
        // Characters are told by the low byte, the arrow keys by the whole code.
        int ch = key & 0xFF;
        if (ch == 27) break;
        if (ch == 13) {
            chosen = ids[at];
            break;
        }
        if (ch == '1' || ch == '2') at = ch - '1';
        if (key == PC_LEFT) at = 0;
        if (key == PC_RIGHT) at = 1;
    }
    win_close_handle(boxes[1]);
    win_close_handle(boxes[0]);
    return chosen;
}

std::string subject_name(int subject) {
    get_person(subject);
    return name_of_current();
}

}  // namespace

int show_descendants(int subject) {
    std::string title = "Descendants of " + subject_name(subject);
    std::vector<register_row> reg = descendants_register(subject);
    std::vector<std::string> rows;
    // One row for each register entry in the same order, so the chosen index serves for both.
    for (const register_row& r : reg) rows.push_back(r.text);
    int chosen = pick_row(title, rows, 0);
    return chosen >= 0 ? reg[chosen].person : 0;
}

int show_mistakes() {
    std::vector<mistake_row> found = find_mistakes();
    std::vector<std::string> rows;
    for (const mistake_row& m : found) rows.push_back(m.text);
    if (rows.empty()) rows.push_back("No mistakes found.");
    int chosen = pick_row("The tree's mistakes", rows, 0);
    // With nothing found, Enter on the message row gives index 0, which is not below a size of 0,
    // so the result is 0 as on Esc.
    return chosen >= 0 && chosen < static_cast<int>(found.size()) ? found[chosen].person : 0;
}

int show_duplicates() {
    std::vector<duplicate_pair> pairs = find_duplicates();
    std::vector<std::string> rows;
    for (const duplicate_pair& p : pairs) rows.push_back(p.text);
    if (rows.empty()) rows.push_back("No likely duplicates found.");
    // Leaving a comparison without a choice shows the list again with the bar on the same pair;
    // Esc in the list, or Enter on the message row, ends the loop.
    for (int at = 0;;) {
        int chosen = pick_row("Likely duplicates", rows, at);
        if (chosen < 0 || chosen >= static_cast<int>(pairs.size())) return 0;
        int person = compare_pair(pairs[chosen].first, pairs[chosen].second);
        if (person) return person;
        at = chosen;
    }
}
