// A person's name: the first NAME line of the record is the one kept, its
// given names before the first "/" and its last name between the two. Some
// writers put the given names after the last name ("/Ramalingam/ Vejayarani");
// then the GIVN line under the NAME gives them, or else the text after the
// closing "/", unless an NSFX line says that text is a suffix.
#include <cstring>

#include "gedcom/copy_trimmed.h"
#include "gedcom/gedcom.h"

int ged_name_level;

namespace {

bool person_named;  // the person's first NAME, its primary name, is read
bool given_wanted;  // nothing stood before the first "/"
bool given_from_givn;
char after_surname[GED_LINE_MAX + 1];  // the text after the closing "/", trimmed
bool surname_cut, given_cut;           // characters beyond a field were left out
bool name_has_letters;                 // the kept name has Latin PC letters; else a Latin TRAN under it gives them

// Whether a PC text holds a letter: an ASCII one or a PC code above 127 ("?"
// stands for each letter of a script without PC text).
bool has_pc_letter(const char* text, int len) {
    for (int i = 0; i < len && text[i]; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80 || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) return true;
    }
    return false;
}

void set_given(const char* text, int len) {
    given_cut = !ged_copy_trimmed(cur_person.given_names, GIVEN_NAMES_BYTES, text, len, GIVEN_NAMES_BYTES - 1);
}

// The value of the kept NAME line and its length as in ged_line.
void parse_name_line(const char* value, int len) {
    const char* end = value + len;
    const char* slash = std::strchr(value, '/');
    int given_len = static_cast<int>((slash ? slash : end) - value);
    given_cut = !ged_copy_trimmed(cur_person.given_names, GIVEN_NAMES_BYTES, value, given_len, GIVEN_NAMES_BYTES - 1);
    given_wanted = !cur_person.given_names[0];
    given_from_givn = false;
    cur_person.surname[0] = 0;
    after_surname[0] = 0;
    surname_cut = false;
    if (slash) {
        // Blanks inside the slashes are no part of the last name: "/Hitchen /" is Hitchen.
        const char* last = slash + 1;
        while (*last == ' ' || *last == '\t') ++last;
        const char* close = std::strchr(last, '/');
        int last_len = static_cast<int>((close ? close : end) - last);
        surname_cut = !ged_copy_trimmed(cur_person.surname, SURNAME_BYTES, last, last_len, SURNAME_BYTES - 1);
        // Most names end at the closing "/", and after_surname is read as a text only.
        if (close && close[1])
            ged_copy_trimmed(after_surname, sizeof after_surname, close + 1, static_cast<int>(end - close - 1),
                             GED_LINE_MAX);
    }
    if (given_wanted && after_surname[0]) set_given(after_surname, static_cast<int>(std::strlen(after_surname)));
    // Letters romanised from another script give way to a Latin TRAN, the
    // file's own reading of the name.
    name_has_letters = !ged_pc_romanised && (has_pc_letter(cur_person.given_names, GIVEN_NAMES_BYTES) ||
                                             has_pc_letter(cur_person.surname, SURNAME_BYTES));
}

}  // namespace

void ged_name_start() {
    person_named = false;
    ged_name_level = -1;
    surname_cut = given_cut = false;
}

void ged_name_line(const ged_line& l) {
    if (person_named) {
        ged_name_level = -1;  // a later name's lines say nothing of the first
        return;
    }
    person_named = true;
    ged_name_level = l.level;
    parse_name_line(l.value, l.value_len);
}

void ged_name_under_line(const ged_line& l) {
    if (l.level <= ged_name_level) {
        ged_name_level = -1;
        return;
    }
    if (l.level != ged_name_level + 1) return;
    if (!name_has_letters && ged_tag_is(l, "TRAN") && has_pc_letter(l.value, l.value_len)) {
        parse_name_line(l.value, l.value_len);
        return;
    }
    if (!given_wanted) return;
    if (ged_tag_is(l, "GIVN")) {
        set_given(l.value, l.value_len);
        given_from_givn = true;
    } else if (ged_tag_is(l, "NSFX") && !given_from_givn && after_surname[0]) {
        char suffix[GED_LINE_MAX + 1];
        ged_copy_trimmed(suffix, sizeof suffix, l.value, l.value_len, GED_LINE_MAX);
        if (std::strcmp(suffix, after_surname) == 0) {
            cur_person.given_names[0] = 0;
            given_cut = false;
        }
    }
}

void ged_name_finish() {
    if (surname_cut || given_cut) ged_loss_note(GED_LOSS_NAMES_CUT, 1);
}
