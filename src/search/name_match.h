// What a typed name matches beyond its Metaphone keys: a compound surname by
// any of its words or as a whole, a surname that sounds alike by Soundex, and
// a year of birth or christening typed after the name.
#pragma once

// How a candidate matched, in the order the search offers them: at once as
// the walk finds them, then the others kept for after the walk.
constexpr int MATCH_NONE = 0;
constexpr int MATCH_NOW = 1;            // by the keys, within the year if one was typed
constexpr int MATCH_NO_YEAR = 2;        // by the keys, without a usable year
constexpr int MATCH_ALIKE = 3;          // sounds alike only, within the year
constexpr int MATCH_ALIKE_NO_YEAR = 4;  // sounds alike only, without a usable year

// The year typed after the name, 0 when none; persons born or christened
// within YEAR_SPAN years of it match.
extern int wanted_year;
constexpr int YEAR_SPAN = 5;

// How the typed words are matched: against last names (with a given name
// before them), against given names alone (the second walk of a name that
// no last name matched), or not at all (only a place or years were typed).
constexpr int NAME_BY_SURNAME = 0, NAME_BY_GIVEN = 1, NAME_BY_NOTHING = 2;
extern int name_match_by;
// From the typed words in name_words: the keys that the given names of a
// person must begin with, and the search turned to given names.
void match_given_names();

// After the typed line was split: a last word of four digits after at least
// one other word is the wanted year, and is taken off the words; the other
// keys of the last search are forgotten (only the Metaphone keys are kept
// for a line of blanks), and so is what they told of each surname.
void begin_name_match();
// After the keys of the typed words were made from surname_word: the keys of
// the words taken together as a compound surname, and the Soundex code;
// what the earlier keys told of each surname is forgotten.
void make_other_keys(const char* surname_word);
// How the person in cur_person matches the typed name (typed_words as the
// search counted them), the range of years typed and, for the person of that
// id, the place typed.
int match_class(int typed_words);
int candidate_class(int id, int typed_words);
// Whether match_class is MATCH_NONE for every person of this surname (the
// field as stored, before its last byte is made the terminator).
bool surname_rules_out(const char* surname);

// Candidates kept for after the walk: forgotten at the start of a search,
// kept in id order by the walk, given back class by class.
void forget_kept();
void keep_candidate(int id, int match);
// The next kept candidate (fetched into cur_person, its entry in
// person_entry) and whether it only sounds alike; 0 when none is left.
int next_kept(bool* alike);

// The id of an entry of ind.idx as the walk reads it: the number std::atoi
// reads from its key, an id of plain digits (every key of a converted
// database) read without it.
int walk_key_id(const char* key);
