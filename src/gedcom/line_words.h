// Splitting a line into its words, inline: the record builder reads the level
// alone first, since most lines of the records it does not build need nothing
// more, and keeps the words in registers for the rest.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gedcom/gedcom.h"

// Every byte above the space is neither a blank nor the end of the text, and
// most bytes of a line are such: one comparison settles them.
inline bool ged_is_blank(char c) { return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t'); }
inline bool ged_ends_word(char c) {
    return static_cast<unsigned char>(c) <= ' ' && (c == 0 || c == ' ' || c == '\t');
}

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

// The first c in the text at p, or null at its NUL, as strchr finds it. The
// text is part of a line from ged_next_line, after whose NUL the buffer's bytes
// may be read: sixteen bytes are looked at a time, with no call.
inline const char* ged_line_find(const char* p, char c) {
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c), nul = _mm_setzero_si128();
    for (;; p += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        unsigned stops = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, wanted), _mm_cmpeq_epi8(bytes, nul))));
        if (stops) {
            p += std::countr_zero(stops);
            return *p ? p : nullptr;
        }
    }
#else
    return std::strchr(p, c);
#endif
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

// How many of the 8 bytes at p are digits before the first that is none, and
// in *n the number they make. A byte's high bit is set in (w - "0") for one
// below "0" and in (w + 0x46) for one above "9"; the carries and borrows run
// only from the digits below it, which make none, so the lowest such bit is
// the first byte that is no digit, whatever the bytes after it are.
inline int ged_eight_digits(const char* p, unsigned long* n) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    uint64_t digits = w - 0x3030303030303030ull;
    uint64_t other = (digits | (w + 0x4646464646464646ull)) & 0x8080808080808080ull;
    int count = other ? std::countr_zero(other) >> 3 : 8;
    if (count == 0) {
        *n = 0;
        return 0;
    }
    // The digits move to the top bytes, leading zeros below them; then pairs,
    // fours and the eight are joined, the first digit being the low byte.
    digits <<= 8 * (8 - count);
    digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFull;
    digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFFull;
    *n = (digits * 10000 + (digits >> 32)) & 0xFFFFFFFFull;
    return count;
}

// The "@" that closes an identifier whose text starts at id, or null. The
// digits after its first character are read on the way and give *number as
// ged_xref_number reads them: no digit is an "@". Bytes before readable may
// be read, however far past the text's NUL; eight at a time where there is room.
inline const char* ged_xref_close(const char* id, const char* readable, long* number) {
    unsigned long n = 0;
    const char* p = id;
    if (*p && *p != '@') {
        ++p;
        if constexpr (std::endian::native == std::endian::little) {
            if (readable - p >= 8) {
                int count = ged_eight_digits(p, &n);
                p += count;
                // Eight digits make at most 99999999: the rest saturate as one by one.
                if (count == 8) p = ged_read_digits(p, &n);
            } else {
                p = ged_read_digits(p, &n);
            }
        } else {
            p = ged_read_digits(p, &n);
        }
    }
    *number = static_cast<long>(n);
    return ged_find_at(p);
}

// The identifier named by a value such as "@F7@" (*len set, its number in
// *number), or null; bytes before readable may be read.
inline const char* ged_value_xref_within(const char* value, const char* readable, int* len, long* number) {
    if (value[0] != '@') return nullptr;
    long n;
    const char* close = ged_xref_close(value + 1, readable, &n);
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
// fewer characters, or the byte after them ends one of four.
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
// ends the line, readable the first byte after it that may not be read. The
// tag's code goes to *tag_code.
inline void ged_line_words(int level, const char* rest, const char* end, const char* readable, ged_line* out,
                           uint32_t* tag_code) {
    const char* p = rest;
    out->level = level;
    out->xref = nullptr;
    out->xref_len = 0;
    out->xref_number = 0;
    if (*p == '@') {
        long number;
        const char* close = ged_xref_close(p + 1, readable, &number);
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
