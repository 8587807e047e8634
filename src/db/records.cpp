/*
 * Keeps the shared person and family buffers and empties them between records; a text gets only a
 * leading NUL, so its later bytes stay.
 */
#include "db/records.h"

indiv_rec cur_person;
fam_rec cur_family;
int person_fams_count;

void clear_person() {
    cur_person.given_names[0] = 0;
    cur_person.surname[0] = 0;
    cur_person.sex[0] = 0;
    cur_person.birth_date[0] = 0;
    cur_person.chr_date[0] = 0;
    cur_person.death_date[0] = 0;
    // An empty family link is -1 (bytes FF FF), whereas clear_family empties person links to 0.
    for (int slot = 0; slot < PERSON_SPOUSE_SLOTS; ++slot) set_person_spouse_family(cur_person, slot, -1);
    set_person_parent_family(cur_person, -1);
    person_fams_count = 0;
}

void clear_family() {
    set_family_husband(cur_family, 0);
    set_family_wife(cur_family, 0);
    for (int slot = 0; slot < FAMILY_CHILD_SLOTS; ++slot) set_family_child(cur_family, slot, 0);
    cur_family.marriage_date[0] = 0;
}
