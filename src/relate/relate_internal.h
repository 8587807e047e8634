// What the relationship calculator's files share among themselves: the pair
// walk over two ancestor tables, the words as text, and the search one
// marriage away.
#pragma once
#include <cstddef>

#include "format/record_format.h"

// 1 when the id stands at a non-zero entry from 1 to 511.
bool table_holds(const held_id* table, int id);

// Steps (*d, *i) to the next outer entry d and inner entry i that hold the
// same common ancestor, in the order of the search (d first, then i); starts
// from d = 1, i = 0. False when no pair is left.
bool next_common_pair(const held_id* inner, const held_id* outer, int* d, int* i);

// A line is half when it comes through one ancestor whose partner at that
// place differs between the two tables (or is recorded on one side only).
bool pair_is_half(const held_id* inner, const held_id* outer, int i, int d);

// Generation of a table entry: 1 for entry 1, 2 for entries 2 and 3, ...
int generation_of(int entry);

// The nearest blood relationship of the person at entry 1 of `mine` to the
// one at entry 1 of `theirs`: false when none; else the two distances
// (mine first) and whether the line is half.
bool nearest_kin(const held_id* mine, const held_id* theirs, int* my_distance, int* their_distance, bool* half);

// The words for two distances in the first person's kind of words (male,
// female or neutral), without the leading blank (cousin words keep their
// trailing blank): "GREAT-GRAND UNCLE", "HALF-FIRST COUSIN ".
void relationship_words(char* text, std::size_t size, int a, int b, int words, bool half);

// The nearest relationship one marriage away from the first person
// (entry 1 of first_ancestors) to the second (entry 1 of second_ancestors),
// both tables filled: false when there is none, else its words.
bool in_law_words(char* text, std::size_t size);
