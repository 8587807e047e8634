// The subject box in the family screen's subject window: the subject with
// father, mother and spouses, drawn for the browser and for the subject
// search's candidates; drawing it fills the subject's family facts in the
// session's state.
#pragma once
#include "session/session.h"

// Draws the box for person id and fills the session's subject facts;
// nothing at all when id is 0 or equals shown_subject. Leaves the subject
// window active.
void show_subject_box(int id);
// The row of the spouse table for one marriage of person: the family's
// other partner with that partner's names, dates and words. Reads the family
// and the partner into cur_family and cur_person.
void fill_spouse_row(spouse_row* row, int family, int person, bool person_is_male);
// The first character of text in attribute 28, the rest in attr, both through
// the routed output; later text stays in attr.
void print_key_label(const char* text, int attr);
