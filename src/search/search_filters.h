// What the name line may hold besides a name: a place after the word "in"
// ("John Smith in Dublin", "in Cork") and a range of years ("1840-1860").
// A person then matches only with an event at a place holding every word
// typed, or born or christened within the range.
#pragma once
#include <cstdint>
#include <string>

// The range of years typed, both 0 when none.
extern int wanted_from, wanted_to;
// Whether a word reads as a range of two years of four digits ("1840-1860").
bool is_year_range(const char* word);
// Takes the place and the range off the typed line: the rest, the name, into
// name (as large as the line). True when a place or a range was typed; the
// ones of the search before are forgotten either way.
bool take_search_filters(const char* line, char* name, int size);
// Whether the person in cur_person was born or christened within the range
// (true when no range was typed).
bool range_fits();
// Whether a place was typed, and whether the person has an event at a place
// holding every word of it (read from the store of whole lives).
bool place_wanted();
bool place_fits(uint32_t id);
// The place of the person's birth, else christening, as the store holds it
// (UTF-8); "" when it knows none.
std::string birth_place_of(uint32_t id);
