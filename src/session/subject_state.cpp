/*
 * Defines the state the session shares about the current subject: identity, parents, spouses,
 * window layout and history. Ids and counts start at 0, the three parent-family numbers at -1.
 */
#include "session/session.h"

int shown_subject;
int subject_id;
char subject_given[GIVEN_NAMES_BYTES];
char subject_surname[SURNAME_BYTES];
int subject_parent_family = -1;
int father_id, mother_id;
int father_parent_family = -1, mother_parent_family = -1;
int spouse_count;
spouse_row spouse_table[MAX_SPOUSES];
int box_last_row = BOX_LAST_ROW_DEFAULT;

int subject_window;
int family_window;
int subject_box_bottom = DEFAULT_SUBJECT_BOTTOM;
int family_box_top = DEFAULT_FAMILY_TOP;
int family_box_bottom = DEFAULT_FAMILY_BOTTOM;

int subject_history[HISTORY_SIZE];
int history_count;
int first_subject;
