// The character sets of GEDCOM files: what a file is written in, the
// decoding stage under the line input that turns its bytes into UTF-8 before
// any line is split, and the PC text that the records are built from.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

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
// Whether the header within the first bytes has "1 GEDC" with "2 VERS 7." under it.
bool ged_header_says_version7(const unsigned char* bytes, int len);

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
// marks or a stand-in (Cyrillic romanised); the count of bytes written, 0 for
// the Cyrillic hard and soft signs, -1 when the character has no PC text.
int ged_pc_text(char32_t cp, unsigned char* out);
// The PC text of a run of letters that have none of their own, into out (room
// bytes at most): for now "?" for each letter. Handed the whole run, so that a
// romanisation of it can be put here. The count of bytes written.
int ged_pc_text_of_run(const char32_t* run, int count, unsigned char* out, int room);
// The PC text of the UTF-8 text (len bytes) as the PC set wrote it: each
// character as ged_pc_text gives it, a combining mark joined with the letter
// before it where the two make a letter of one PC code (and dropped
// otherwise), cut after max bytes, even inside a stand-in. A byte that starts
// no valid character reads as a letter without PC text. out holds
// max + GED_PC_TEXT_MAX bytes; the text, at most max bytes, is ended by a NUL;
// its length is returned.
int ged_utf8_to_pc(const char* text, int len, char* out, int max);

// UTF-8, as the standard's table of well-formed sequences has it (no
// overlong form, no surrogate, nothing above U+10FFFF). The character at p,
// of which left bytes can be read, into *cp: its length, 0 when the bytes end
// inside it, -1 when p starts no valid character.
inline int ged_utf8_char(const unsigned char* p, int left, char32_t* cp) {
    unsigned char b = p[0];
    if (b < 0x80) {
        *cp = b;
        return 1;
    }
    int size;
    unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        size = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        size = 3;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        size = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return -1;
    }
    char32_t c = b & (0x7F >> size);
    for (int i = 1; i < size; ++i) {
        if (i == left) return 0;
        unsigned char next = p[i];
        if (i == 1 ? next < low || next > high : (next & 0xC0) != 0x80) return -1;
        c = c << 6 | (next & 0x3F);
    }
    *cp = c;
    return size;
}
// Writes a character (no surrogate, at most U+10FFFF) as UTF-8; its length.
inline int ged_utf8_put(char32_t cp, unsigned char* out) {
    if (cp < 0x80) {
        out[0] = static_cast<unsigned char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | cp >> 6);
        out[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<unsigned char>(0xE0 | cp >> 12);
        out[1] = static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<unsigned char>(0xF0 | cp >> 18);
    out[1] = static_cast<unsigned char>(0x80 | (cp >> 12 & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 4;
}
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
    size_t high_out;    // where in the last read's text a byte above 127 may first stand; its length when none
    char32_t marks[4];  // ANSEL marks waiting for their letter
    int mark_count;
    unsigned char raw[GED_RAW_BUFFER];
    int raw_pos, raw_len;
};
// Finds the file's character set from its start and reads from its first character on.
void ged_decode_open(ged_decoder* d, FILE* file);
// Back to the start; the set found stays, and the unreadable count starts again.
void ged_decode_rewind(ged_decoder* d);
// Fills out with at most max (>= GED_DECODE_ROOM) bytes of UTF-8, whole
// characters only; 0 at the end of the file.
constexpr int GED_DECODE_ROOM = 16;  // an ANSEL letter of 4 bytes and its 4 marks of 3 bytes that make no letter
size_t ged_decode_read(ged_decoder* d, unsigned char* out, size_t max);

// The first byte above 127 at or after from, or len; eight bytes are tested
// at a time (a byte at a time, a whole conversion of 30,000 persons took 11%
// longer).
inline size_t ged_first_high(const unsigned char* p, size_t from, size_t len) {
    size_t i = from;
    for (; i + 8 <= len; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ull) break;
    }
    while (i < len && p[i] < 0x80) ++i;
    return i;
}
