// The subject box: the subject with father, mother and spouses, and the
// family facts that drawing it fills for the rest of the browser.
#pragma once

constexpr int MAX_SPOUSES = 5;

struct spouse_row {
    int family_id;
    int spouse_id;
    char marriage_date[16];
    char given_names[31];
    char surname[21];
    char birth_date[16];
    char death_date[16];
};

// The person drawn in the box; -1 or 0 makes the next drawing happen.
extern int shown_subject;
extern int subject_id;
extern char subject_given[31];
extern char subject_surname[21];
extern int subject_parent_family;
extern int father_id, mother_id;
extern int father_parent_family, mother_parent_family;
extern int spouse_count;
extern spouse_row spouse_table[MAX_SPOUSES];
extern int box_last_row;
