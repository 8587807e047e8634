// The state of the session that the screens share: the current subject with
// the family facts the subject box fills, the subjects visited, and the two
// windows of the family screen that View families and Show relationships
// both work in.
#pragma once
#include "format/record_format.h"

constexpr int MAX_SPOUSES = PERSON_SPOUSE_SLOTS;

struct spouse_row {
    int family_id;
    int spouse_id;
    char marriage_date[DATE_BYTES];
    char given_names[GIVEN_NAMES_BYTES];
    char surname[SURNAME_BYTES];
    char birth_date[DATE_BYTES];
    char death_date[DATE_BYTES];
    int spouse_words;  // WORDS_MALE, WORDS_FEMALE (db/partners.h): the spouse's own words
};

// The person drawn in the subject box; -1 or 0 makes the next drawing happen.
extern int shown_subject;
extern int subject_id;
extern char subject_given[GIVEN_NAMES_BYTES];
extern char subject_surname[SURNAME_BYTES];
extern int subject_parent_family;
extern int father_id, mother_id;
extern int father_parent_family, mother_parent_family;
extern int spouse_count;
extern spouse_row spouse_table[MAX_SPOUSES];
extern int box_last_row;

// Kit handles of the two windows of the family screen (0 while closed). The
// open_family_screen opens them at the geometry below.
extern int subject_window;
extern int family_window;

// The two windows as they open: the subject window spans rows 0 to 5, the
// family window rows 6 to 23, both columns 0 to 79.
constexpr int DEFAULT_SUBJECT_BOTTOM = 5;
constexpr int DEFAULT_FAMILY_TOP = 6;
constexpr int DEFAULT_FAMILY_BOTTOM = 23;
// Working copies of that geometry, set from the defaults at start-up; the box
// restores the windows to them before drawing a new subject.
extern int subject_box_bottom;
extern int family_box_top;
extern int family_box_bottom;

// The family box's last visible row with one spouse or none.
constexpr int BOX_LAST_ROW_DEFAULT = 15;

// Opens the subject window and the family window (titled family_title) at
// their first geometry; closes both, the database screen done.
void open_family_screen(const char* family_title);
void close_family_screen();

constexpr int HISTORY_SIZE = 25;

// Subjects visited while the family screen shows one (browse_subject), oldest first.
extern int subject_history[HISTORY_SIZE];
extern int history_count;
extern int first_subject;
