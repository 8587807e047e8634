// The American Soundex code of a name: its first letter and three digits
// for the consonant sounds after it, the other way of hearing two spellings
// as one name.
#pragma once

constexpr int SOUNDEX_SIZE = 5;

// Writes the code of name (letters only; case, blanks and punctuation do not
// count) into code, e.g. "S530" for SMITH and SMYTH; "" for a name without a
// letter. The code is taken from the first `length` characters at most.
void soundex(const char* name, int length, char code[SOUNDEX_SIZE]);
