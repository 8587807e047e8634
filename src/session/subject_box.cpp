// The subject box: draws the subject, father, mother and spouses in the
// subject window and fills the family facts the screens work from.
#include <cstdio>
#include <cstring>

#include "dates/dates.h"
#include "db/database.h"
#include "db/partners.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "platform/printer/printer.h"
#include "session/own_script.h"
#include "session/subject_box.h"
#include "ui/output.h"

namespace {

constexpr int ATTR_KEY_LETTER = 28;
constexpr int ATTR_SUBJECT_LINE = 31;
constexpr int ATTR_PARENT_LINE = 23;
constexpr int ATTR_SPOUSE_LINE = 30;
constexpr int ATTR_TITLE = 14;
constexpr int ATTR_SUBJECT_WINDOW = 23;

// Copies a text field into a fixed buffer, always terminated.
template <size_t N>
void copy_field(char (&to)[N], const char* from) {
    std::snprintf(to, N, "%s", from);
}

// The top border row of the family window as it stands, read from the kit:
// the handler may have opened the windows afresh since the last subject.
// -1 when the window is not open.
int family_window_top() {
    if (win_activate(family_window) != 0) return -1;
    int top, left, bottom, right;
    win_get_position(&top, &left, &bottom, &right);
    return top;
}

// Moves the family window to rows top to bottom; it keeps its title.
void relocate_family_window(int top, int bottom) {
    int old_top = family_window_top();
    if (old_top < 0) return;
    // Shrink or grow first so that the move never reaches past the bottom row.
    if (top > old_top) {
        win_resize(bottom - (top - old_top), SCREEN_COLS - 1);
        win_move(top, 0);
    } else {
        win_move(top, 0);
        win_resize(bottom, SCREEN_COLS - 1);
    }
    family_box_top = top;
    family_box_bottom = bottom;
}

void set_subject_title(int id) {
    char title[32];
    std::snprintf(title, sizeof title, "[ Subject (%d) ]", id);
    win_title(title, 2, ATTR_TITLE);
}

void resize_subject_window(int bottom) {
    win_activate(subject_window);
    win_resize(bottom, SCREEN_COLS - 1);
    subject_box_bottom = bottom;
}

// The names of the person in cur_person, whole: the window cuts the line at
// its border, so a long line loses its end and never a part of a name. They
// come in their own script where the store has them: on a screen that shows
// it, and in a printout in UTF-8.
void print_names(int id, const char* trailer) {
    int row, col;
    win_read_cursor(&row, &col);
    std::string stored;
    const int route = output_route;
    if (route != 0 && printer_takes_utf8() && stored_name(id, &stored)) {
        // The window gets the PC text, the printout the name as written.
        if (route == 1) {
            output_route = 0;
            out_printf("%s %s%s", cur_person.given_names, cur_person.surname, trailer);
        }
        output_route = 2;
        printer_text_is_utf8(true);
        out_printf("%s%s", stored.c_str(), trailer);
        printer_text_is_utf8(false);
        output_route = route;
    } else {
        out_printf("%s %s%s", cur_person.given_names, cur_person.surname, trailer);
    }
    int width = static_cast<int>(std::strlen(cur_person.given_names) + 1 + std::strlen(cur_person.surname));
    if (route != 2) draw_name_in_own_script(id, col, width);
}

// One parent line: fetches the parent, keeps the parent's own parent family.
void print_parent(const char* label, int id, int* parent_family) {
    get_person(id);
    *parent_family = person_parent_family(cur_person);
    out_printf("\n");
    print_key_label(label, ATTR_PARENT_LINE);
    print_names(id, "");
    life_span_line(2);
}

}  // namespace

void print_key_label(const char* text, int attr) {
    if (!text || !text[0]) return;
    win_text_attr(ATTR_KEY_LETTER);
    out_printf("%c", text[0]);
    win_text_attr(attr);
    out_printf("%s", text + 1);
}

void fill_spouse_row(spouse_row* row, int family, int person, bool person_is_male) {
    get_family(family);
    row->family_id = family;
    const bool in_husband_slot = spouse_is_husband(cur_family, person, person_is_male);
    row->spouse_id = family_other_partner(cur_family, person, person_is_male);
    copy_field(row->marriage_date, cur_family.marriage_date);
    get_person(row->spouse_id);
    copy_field(row->given_names, cur_person.given_names);
    copy_field(row->surname, cur_person.surname);
    copy_field(row->birth_date, cur_person.birth_date);
    copy_field(row->death_date, cur_person.death_date);
    row->spouse_words = partner_words(cur_person, in_husband_slot);
}

void show_subject_box(int id) {
    if (id == 0 || id == shown_subject) return;
    subject_id = id;
    box_last_row = BOX_LAST_ROW_DEFAULT;

    // An earlier subject with several spouses left the windows resized.
    int family_top = family_window_top();
    if (family_top >= 0 && family_top != DEFAULT_FAMILY_TOP) {
        relocate_family_window(DEFAULT_FAMILY_TOP, DEFAULT_FAMILY_BOTTOM);
        resize_subject_window(DEFAULT_SUBJECT_BOTTOM);
    }
    subject_box_bottom = DEFAULT_SUBJECT_BOTTOM;
    family_box_top = DEFAULT_FAMILY_TOP;
    family_box_bottom = DEFAULT_FAMILY_BOTTOM;

    win_activate(subject_window);
    set_subject_title(id);
    win_clear(ATTR_SUBJECT_WINDOW);
    win_text_attr(ATTR_SUBJECT_LINE);

    get_person(id);
    if (output_route != 0) print_formatted("\n");
    out_printf("SUBJECT: ");
    print_names(id, "");
    copy_field(subject_given, cur_person.given_names);
    copy_field(subject_surname, cur_person.surname);
    life_span_line(2);

    win_text_attr(ATTR_PARENT_LINE);
    bool male = recorded_male(cur_person);
    subject_parent_family = person_parent_family(cur_person);

    // The spouse families, read before the parents' fetches replace cur_person.
    // A wide record may list more: they are counted, for the line after the
    // five, and the family window shows them all.
    int families[MAX_SPOUSES];
    int family_count = 0, more_marriages = 0;
    for (int slot = 0, slots = person_spouse_slots(cur_person); slot < slots; ++slot) {
        int fam = person_spouse_family(cur_person, slot);
        if (fam == -1) break;
        if (family_count < MAX_SPOUSES)
            families[family_count++] = fam;
        else
            ++more_marriages;
    }
    std::memset(spouse_table, 0, sizeof spouse_table);
    spouse_count = 0;
    for (int k = 0; k < family_count; ++k) {
        fill_spouse_row(&spouse_table[k], families[k], id, male);
        ++spouse_count;
    }

    father_id = mother_id = 0;
    father_parent_family = mother_parent_family = -1;
    if (subject_parent_family != -1) {
        get_family(subject_parent_family);
        father_id = family_husband(cur_family);
        mother_id = family_wife(cur_family);
        int mother = mother_id;
        print_parent("FATHER: ", father_id, &father_parent_family);
        print_parent("MOTHER: ", mother, &mother_parent_family);
    }

    if (spouse_count == 1) {
        out_printf("\n");
        print_key_label("SPOUSE: ", ATTR_SPOUSE_LINE);
    }
    for (int k = 0; k < spouse_count; ++k) {
        if (spouse_count > 1) {
            if (k > 0) {
                // One more line: the family window gives up its top row.
                relocate_family_window(DEFAULT_FAMILY_TOP + k, DEFAULT_FAMILY_BOTTOM);
                resize_subject_window(DEFAULT_SUBJECT_BOTTOM + k);
                --box_last_row;
            }
            char label[24];
            std::snprintf(label, sizeof label, "%dSPOUSE: ", k + 1);
            out_printf("\n");
            print_key_label(label, ATTR_SPOUSE_LINE);
        }
        const spouse_row& row = spouse_table[k];
        get_person(row.spouse_id);
        print_names(row.spouse_id, " ");
        life_span_line(2);
    }
    if (more_marriages > 0) {
        // The line below the fifth spouse: one more row from the family window.
        relocate_family_window(DEFAULT_FAMILY_TOP + spouse_count, DEFAULT_FAMILY_BOTTOM);
        resize_subject_window(DEFAULT_SUBJECT_BOTTOM + spouse_count);
        --box_last_row;
        out_printf("\n");
        win_text_attr(ATTR_SPOUSE_LINE);
        out_printf("  and %d more marriage%s", more_marriages, more_marriages == 1 ? "" : "s");
    }
    win_activate(subject_window);
    shown_subject = id;
}
