// Person and family records: the shared buffers through which every screen
// reads them; their layouts are format/record_format.h's.
#pragma once
#include "format/record_format.h"

extern indiv_rec cur_person;
extern fam_rec cur_family;
// The GEDCOM reader's count of FAMS lines read for the pending person.
extern int person_fams_count;

void clear_person();
void clear_family();
