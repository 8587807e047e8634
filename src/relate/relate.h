// Relationships: naming how one person is related to another through their
// ancestor tables, the Show relationships screen, and the ancestor list that
// the browser prints from the second table.
#pragma once
#include "format/record_format.h"

// Ancestor tables in the classic numbering: entry 1 is the person, the
// father and mother of entry k are entries 2k and 2k + 1, 0 is nobody and
// entry 0 is never used. Ten generations are filled (entries 1 to 1023); the
// relationship search looks at nine (entries 1 to 511).
constexpr int ANCESTOR_TABLE_SIZE = 2048;
constexpr int ANCESTOR_FILL_GENERATIONS = 10;
constexpr int ANCESTOR_SEARCH_LIMIT = 511;

extern held_id first_ancestors[ANCESTOR_TABLE_SIZE];
extern held_id second_ancestors[ANCESTOR_TABLE_SIZE];

// Query modes.
constexpr int RELATE_DETAIL = 0;     // words of the first relationship only (detail report)
constexpr int RELATE_SCREEN = 1;     // every relationship on the screen
constexpr int RELATE_PRINT = 2;      // every relationship with its chart, printed
constexpr int RELATE_ANCESTORS = 3;  // the ancestor list: second table only

// 1 once a relationship has been reported in the current query.
extern int relative_found;
// 1 when the persons are no blood relatives but related one marriage away.
extern int in_law_found;
// The words of the first person: WORDS_MALE, WORDS_FEMALE or WORDS_NEUTRAL
// (db/partners.h).
extern int first_words;
// 1 when two lines of the same words came through two different couples.
extern int double_relationship;
// Set by the detail report from the words of the person it describes:
// "his", "her" or "their" before cousin words in mode 0.
extern int described_words;
// The first person's names, kept while other records are fetched.
extern char first_given[GIVEN_NAMES_BYTES];
extern char first_surname[SURNAME_BYTES];

// Word tables for cousin degrees and removals, eight entries each.
extern const char* const cousin_ordinals[8];
extern const char* const removal_words[8];

// The main menu's Show relationships handler.
void menu_show_relationships();
// Tells how the first person is related to the second (mode 0, 1 or 2),
// writing through out_printf; leaves cur_person and cur_family holding
// whatever was fetched last.
void relate_persons(int first_id, int second_id, int mode);
// Fills second_ancestors for the person; mode 3 also writes the ancestor
// list, modes 0 to 2 go on with find_relationships.
void trace_ancestors(int second_id, int mode);
// Fills an ancestor table whose entry 1 holds a person, up to the generation
// given (10: entries 2 to 1023; 4: entries 2 to 15).
void fill_ancestor_table(held_id* table, int generations = ANCESTOR_FILL_GENERATIONS);
// Searches both tables for common ancestors and reports each relationship.
void find_relationships(int second_id, int mode);
// Writes the relationship words for the two generation distances (the first
// person's, the second's); half when the line comes through one ancestor
// only, not a couple common to both lines: its words take HALF-.
void name_relationship(int first_distance, int second_distance, int mode, bool half = false);
