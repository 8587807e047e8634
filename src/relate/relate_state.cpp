// The calculator's tables, flags and word tables.
#include "relate/relate.h"

held_id first_ancestors[ANCESTOR_TABLE_SIZE];
held_id second_ancestors[ANCESTOR_TABLE_SIZE];
int relative_found;
int in_law_found;
int first_words;
int double_relationship;
int described_words;
char first_given[GIVEN_NAMES_BYTES];
char first_surname[SURNAME_BYTES];

// Both tables are read from index 0: distances 2 and 3 give 2 - 2 = 0, FIRST COUSIN, and 3 - 2 - 1
// = 0, ONCE REMOVED.
const char* const cousin_ordinals[8] = {"FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH", "SIXTH", "SEVENTH", "EIGHTH"};
const char* const removal_words[8] = {"ONCE", "TWICE", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT"};
