// The character sets of GEDCOM files: what a file is written in, and the
// decoding stage under the line input that turns its bytes into PC text, one
// byte per character, before any line is split.
#pragma once
#include <cstddef>
#include <cstdio>

enum ged_charset {
    GED_CS_ASCII,
    GED_CS_ANSEL,
    GED_CS_ANSI,   // Windows-1252
    GED_CS_IBMPC,  // the PC set itself
    GED_CS_UTF8,
    GED_CS_UTF16LE,
    GED_CS_UTF16BE,
    GED_CS_MAC,
};
// The name the reader shows: "UTF-8", "ANSEL", ...
const char* ged_charset_name(int charset);

// From the first bytes of a file: its character set, the length of its byte
// order mark, and whether the set is only a guess (no usable CHAR value, or
// ASCII), to be settled by the bytes above 127 when the first one comes.
int ged_detect_charset(const unsigned char* bytes, int len, int* bom_len, bool* tentative);

// A letter the PC set lacks and the text that stands in for it.
struct ged_fold {
    char32_t cp;
    const char* text;
};
// A letter and a combining mark, and the letter they make.
struct ged_pair {
    char32_t base, mark, composed;
};
extern const ged_fold GED_FOLDS[];
extern const int GED_FOLD_COUNT;
extern const ged_pair GED_PAIRS[];
extern const int GED_PAIR_COUNT;

constexpr int GED_PC_TEXT_MAX = 4;  // bytes the PC text of one character can take ("Shch")
// The PC text of a character into out: its own code, else its letter without
// marks or a stand-in (Cyrillic romanised), else "?"; the count of bytes
// written, 0 for the Cyrillic hard and soft signs.
int ged_pc_text(char32_t cp, unsigned char* out);
// The letter a base letter and a combining mark make, 0 when none.
char32_t ged_compose(char32_t base, char32_t mark);
bool ged_is_combining(char32_t cp);
// ANSEL (with the GEDCOM additions): the character of a byte above 127, 0
// when unassigned; bytes from 0xE0 are combining marks, written before their letter.
char32_t ged_ansel_char(unsigned char b);

constexpr int GED_RAW_BUFFER = 65536;
struct ged_decoder {
    FILE* file;
    int charset;
    bool tentative;  // a guess: UTF-8 when the bytes above 127 are valid UTF-8, else ANSI
    int bom_len;
    long unreadable;    // bytes not valid in the set, each read as "?"
    char32_t marks[4];  // ANSEL marks waiting for their letter
    int mark_count;
    unsigned char raw[GED_RAW_BUFFER];
    int raw_pos, raw_len;
};
// Finds the file's character set from its start and reads from its first character on.
void ged_decode_open(ged_decoder* d, FILE* file);
// Back to the start; the set found stays, and the unreadable count starts again.
void ged_decode_rewind(ged_decoder* d);
// Fills out with at most max (>= 4) bytes of PC text; 0 at the end of the file.
size_t ged_decode_read(ged_decoder* d, unsigned char* out, size_t max);
