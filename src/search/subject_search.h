// The subject search: a person named by a typed name (matched phonetically),
// by a last name chosen from the list of all last names, or by an id.
#pragma once
#include "format/record_format.h"

// Most characters typed on the name line; F2 may append a last name of up to
// LAST_NAME_MAX characters more, as many as its field holds.
constexpr int NAME_LINE_MAX = 40;
constexpr int LAST_NAME_MAX = SURNAME_BYTES - 1;
constexpr int NAME_LINE_SIZE = NAME_LINE_MAX + LAST_NAME_MAX + 1;

// Words of a name: at most 5, each at most 25 characters; the rest is dropped.
constexpr int NAME_WORDS_MAX = 5;
constexpr int NAME_WORD_CHARS = 25;
extern char name_words[NAME_WORDS_MAX][NAME_WORD_CHARS + 1];
extern int word_count;

// The keys of the last name search; they keep their values between searches.
extern char surname_key[9];
extern char first_name_key[9];

// Per search: person records read and matching persons offered.
extern int records_read;
extern int matches_offered;

// Most names in the last-name list.
constexpr int LAST_NAMES_MAX = 2000;

// Makes the keys of name_words (at least one word): the surname key, the
// first name's key when a first name was typed (true then), and the other
// keys of name_match.
bool make_name_keys();
// The persons a line names as the search would offer them, without a screen:
// the one whose id the line is, else those the name matches by its keys
// (within the year typed after it), else by its keys without a usable year,
// else those that sound alike; in id order, at most max.
int look_up_persons(const char* line, int* ids, int max);
// Reads a name in the active family window after the caller's prompt. Returns
// the chosen person's id (drawn in the subject box, browser hint bar shown),
// -1 when none was chosen and the caller asks again, -2 on Esc at the name,
// SEARCH_NEW_DATABASE when F3 put another database in place of the one open
// (the caller starts its screen again).
constexpr int SEARCH_NEW_DATABASE = -3;
int find_subject();
// What F3 at the name prompt runs, handed down by the shell (the chooser lies
// above the search): 1 when another database is open in place of this one, 0
// when this one is open again, -1 when none is open. Unset, F3 does nothing.
extern int (*name_prompt_new_database)();
// read_subject_name's result when F3 opened another database.
constexpr int NAME_LINE_NEW_DATABASE = 6;
// read_subject_name's result when F3 left no database open.
constexpr int NAME_LINE_NO_DATABASE = 7;
// The walk of a search from the entry that step (1, or the -2 of an index
// step past the end) left in person_entry: the id of the first person on
// from there that matches the typed name's keys (any person when walk_all),
// with the record in cur_person and the entry still in person_entry; 0 when
// the walk ends. Every record read is counted in records_read.
int next_candidate(int step, bool walk_all, int typed_words);
// Edits the name line (buffer of NAME_LINE_SIZE bytes, at most max_chars
// typed) at the cursor of the active window. 0 accepted, 1 Esc, 4 no window
// open; the result is also left in kit_error.
int read_subject_name(char* line, int max_chars);
// The list of all last names in a pick list; the chosen name (a static text
// that stays valid until the next choice), or nullptr on Esc or no memory.
const char* choose_last_name(int top, int left, int bottom, int right, int border_style, int border_attr,
                             int window_attr, int bar_attr, const char* caption);
// Fills name_words and word_count from the words of text.
void split_words(const char* text);
