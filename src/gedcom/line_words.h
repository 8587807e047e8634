// Splitting a line into its words, inline: the record builder reads the level
// alone first, since most lines of the records it does not build need nothing
// more, and keeps the words in registers for the rest.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#include "gedcom/gedcom.h"

// Every byte above the space is neither a blank nor the end of the text, and
// most bytes of a line are such: one comparison settles them.
inline bool ged_is_blank(char c) { return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t'); }
inline bool ged_ends_word(char c) { return static_cast<unsigned char>(c) <= ' ' && (c == 0 || c == ' ' || c == '\t'); }

inline const char* ged_skip_blanks(const char* p) {
    while (ged_is_blank(*p)) ++p;
    return p;
}

// The first "@" of the text, or null; identifiers are a few characters long,
// too short to gain from a library search.
inline const char* ged_find_at(const char* p) {
    while (*p && *p != '@') ++p;
    return *p ? p : nullptr;
}

inline bool ged_is_digit(char c) { return static_cast<unsigned>(c - '0') <= 9; }

// The number so far followed by one more digit (0 to 9), saturating at 999999999.
inline unsigned long ged_with_digit(unsigned long n, unsigned digit) {
    n = n * 10 + digit;
    return n > 999999999u ? 999999999u : n;
}

// The digits from p on added to *n one by one; the first byte that is no digit.
inline const char* ged_read_digits(const char* p, unsigned long* n) {
    unsigned digit;
    while ((digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9) {
        *n = ged_with_digit(*n, digit);
        ++p;
    }
    return p;
}

// The "@" that closes an identifier whose text starts at id, or null. The
// digits after its first character are read on the way and give *number as
// ged_xref_number reads them: no digit is an "@".
inline const char* ged_xref_close(const char* id, long* number) {
    unsigned long n = 0;
    const char* p = id;
    if (*p && *p != '@') p = ged_read_digits(p + 1, &n);
    *number = static_cast<long>(n);
    return ged_find_at(p);
}

// The identifier named by a value such as "@F7@" (*len set, its number in
// *number), or null.
inline const char* ged_value_xref_within(const char* value, int* len, long* number) {
    if (value[0] != '@') return nullptr;
    long n;
    const char* close = ged_xref_close(value + 1, &n);
    if (!close || close == value + 1) return nullptr;
    *len = static_cast<int>(close - value - 1);
    *number = n;
    return value + 1;
}

// The level number that starts the text after any blanks, at most 100, and in
// *rest the text after it and the blanks that follow; -1 when there is none.
inline int ged_line_level(const char* text, const char** rest) {
    // Most lines start with one digit and one blank.
    if (ged_is_digit(text[0]) && text[1] == ' ' && !ged_is_blank(text[2])) {
        *rest = text + 2;
        return text[0] - '0';
    }
    const char* p = ged_skip_blanks(text);
    if (!ged_is_digit(*p)) return -1;
    int level = *p - '0';
    while (ged_is_digit(*++p))
        if (level < 100) level = level * 10 + (*p - '0');
    *rest = ged_skip_blanks(p);
    return level;
}

// A tag of three or four characters as one number, the first character in the
// low byte; every other tag is 0. No character of a tag is a NUL, so a tag of
// three characters never equals one of four.
constexpr uint32_t ged_tag_code(const char* tag, int len) {
    if (len != 3 && len != 4) return 0;
    uint32_t code = static_cast<unsigned char>(tag[0]) | static_cast<unsigned char>(tag[1]) << 8 |
                    static_cast<uint32_t>(static_cast<unsigned char>(tag[2])) << 16;
    return len == 4 ? code | static_cast<uint32_t>(static_cast<unsigned char>(tag[3])) << 24 : code;
}
template <int N>
constexpr uint32_t ged_tag_code(const char (&tag)[N]) {
    static_assert(N == 4 || N == 5, "tags told by their code have three or four characters");
    return ged_tag_code(tag, N - 1);
}

// The length of the word at p, in the text whose NUL is at end: up to a blank
// or a NUL; *code gets its ged_tag_code. Where four bytes are left up to and
// with that NUL, they are read at once: the first below "!" ends a tag of
// fewer characters, or the byte after them ends one of four (read a byte at
// a time, a whole conversion of 30,000 persons took 7% longer).
inline int ged_word_length(const char* p, const char* end, uint32_t* code) {
    if constexpr (std::endian::native == std::endian::little) {
        if (end - p >= 3) {
            uint32_t w;
            std::memcpy(&w, p, 4);
            uint32_t below = (w - 0x21212121u) & ~w & 0x80808080u;
            if (below) {
                int at = std::countr_zero(below) >> 3;
                if (ged_ends_word(p[at])) {
                    *code = at == 3 ? w & 0xFFFFFFu : 0;
                    return at;
                }
            } else if (end - p >= 4 && (p[4] == ' ' || ged_ends_word(p[4]))) {
                *code = w;
                return 4;
            }
        }
    }
    const char* q = p;
    while (!ged_ends_word(*q)) ++q;
    int len = static_cast<int>(q - p);
    *code = ged_tag_code(p, len);
    return len;
}

// The words after the level: rest as ged_line_level left it, end the NUL that
// ends the line. The tag's code goes to *tag_code.
inline void ged_line_words(int level, const char* rest, const char* end, ged_line* out, uint32_t* tag_code) {
    const char* p = rest;
    out->level = level;
    out->xref = nullptr;
    out->xref_len = 0;
    out->xref_number = 0;
    if (*p == '@') {
        long number;
        const char* close = ged_xref_close(p + 1, &number);
        if (close) {
            out->xref = p + 1;
            out->xref_number = number;
            out->xref_len = static_cast<int>(close - p - 1);
            p = ged_skip_blanks(close + 1);
        }
    }
    int len = ged_word_length(p, end, tag_code);
    out->tag = p;
    out->tag_len = len;
    const char* after = p + len;
    // Mostly one blank stands between the tag and the value.
    out->value = *after == ' ' && !ged_is_blank(after[1]) ? after + 1 : ged_skip_blanks(after);
    out->value_len = static_cast<int>(end - out->value);
}
