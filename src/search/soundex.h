// The American Soundex code of a name: its first letter and three digits
// for the consonant sounds after it, the other way of hearing two spellings
// as one name.
#pragma once

constexpr int SOUNDEX_SIZE = 5;

// Writes the code of name into code, e.g. "S530" for SMITH and SMYTH; "" for
// a name without a letter. Only the letters A to Z count (case, blanks,
// punctuation and the PC set's accented letters do not), taken from the
// first `length` characters at most.
void soundex(const char* name, int length, char code[SOUNDEX_SIZE]);
