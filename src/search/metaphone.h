// The phonetic key by which names are matched: a Metaphone key of at most
// 8 characters, made the same way for typed words and stored names.
#pragma once

constexpr int METAPH_COMPARE = 0;
constexpr int METAPH_GENERATE = 1;
// Characters of a key; a key buffer holds one more for the terminator.
constexpr int METAPH_KEY_MAX = 8;
// Characters of a name that are coded; the rest is ignored.
constexpr int METAPH_NAME_MAX = 29;

// One class bit per letter A to Z.
constexpr unsigned char METAPH_VOWEL = 1;
constexpr unsigned char METAPH_SAME = 2;      // coded as themselves
constexpr unsigned char METAPH_H_SILENT = 4;  // an H after them is silent
constexpr unsigned char METAPH_FRONT = 8;     // front vowels
constexpr unsigned char METAPH_NO_GH_F = 16;  // GH three back is not F
extern const unsigned char letter_classes[26];

// Generate mode (any non-zero mode) writes the key of name into key (at least
// 9 bytes) and returns 0. Compare mode (METAPH_COMPARE) returns 0 when the key
// of name equals the terminated key in key, else -1, and never writes key.
// Both return -1, leaving key unchanged, when name holds no printable
// character other than blanks.
int metaphone(const char* name, char* key, int mode);
