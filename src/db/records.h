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

// The index key of an id in the current format: its decimal digits in
// format 1, the mark and ten digits in format 2. key holds RECORD_KEY_SIZE bytes.
void record_key_text(char* key, int id);
// The id a key of ind.idx or fam.idx names in the current format (1 to
// record_id_limit), 0 when it names none.
int record_key_id(const char* key);
