// Copying a word or value of a line into a record's field, trimmed at both
// ends, inline: the fields are short and their sizes known where they are
// filled, so the copy folds into its few callers.
#pragma once
#include <cstdint>
#include <cstring>

#include "gedcom/line_words.h"

// The blanks that the trim removes: those of isspace in the C locale.
inline bool ged_is_trim_space(char c) { return c == ' ' || static_cast<unsigned>(c - '\t') <= '\r' - '\t'; }

inline bool ged_has_zero_byte(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return ((w - 0x0101010101010101ull) & ~w & 0x8080808080808080ull) != 0;
}

inline bool ged_has_zero_byte4(const char* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return ((w - 0x01010101u) & ~w & 0x80808080u) != 0;
}

// The length of the text in the first limit bytes of from: up to its NUL, or
// limit. With SSE2, sixteen bytes are tested at a time, as many as reach
// past the limit: all of them may be read (see ged_copy_trimmed). Otherwise
// eight or four bytes are tested at a time, the last of the limit last, so
// that every byte read is one of the limit; only a NUL among them has the
// bytes looked at one by one.
inline int ged_text_length(const char* from, int limit) {
#if defined(__SSE2__)
    for (int n = 0; n < limit; n += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n));
        unsigned nuls = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
        if (nuls) {
            int at = n + std::countr_zero(nuls);
            return at < limit ? at : limit;
        }
    }
    return limit;
#else
    int n = 0;
    if (limit >= 8) {
        for (; n + 8 <= limit; n += 8)
            if (ged_has_zero_byte(from + n)) break;
        if (n == limit || (n + 8 > limit && !ged_has_zero_byte(from + limit - 8))) return limit;
    } else if (limit >= 4 && !ged_has_zero_byte4(from) && !ged_has_zero_byte4(from + limit - 4)) {
        return limit;
    }
    while (n < limit && from[n]) ++n;
    return n;
#endif
}

// Copies n bytes; texts of a field are short, and two loads of eight or four
// bytes that overlap copy them without a library call.
[[gnu::always_inline]] inline void ged_copy_short(char* to, const char* from, int n) {
    if (n >= 8 && n <= 16) {
        uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4 && n < 8) {
        uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else if (n > 0 && n < 4) {
        // The first, middle and last bytes are all the bytes of up to three.
        char first = from[0], middle = from[n / 2], last = from[n - 1];
        to[0] = first;
        to[n / 2] = middle;
        to[n - 1] = last;
    } else if (n > 16) {
        std::memmove(to, from, static_cast<size_t>(n));
    }
}

// The n characters of from, trimmed into to when blanks lead them (or they
// are all blanks); rare, so kept out of line.
[[gnu::noinline]] void ged_copy_moved_left(char* to, const char* from, int n);

// Copies at most max_chars of the from_len characters into to (size bytes),
// trimmed at both ends; false when characters other than blanks were left
// behind. All from_len bytes may be read; a NUL among them ends the text.
// So may the bytes from from on up to the next multiple of 16 past the
// characters copied: the text lies in a line from ged_next_line, whose
// buffer holds GED_INPUT_SLACK bytes after the line, or in a buffer of a
// line's length when at most 64 characters are copied.
//
// The trim is text_trim_left's and text_trim_right's, byte for byte: the
// bytes after the trimmed text's end are part of the records written, so
// they stay what a copy of the n characters and those two trims leave there:
// the text, NULs up to where its end was before the left trim moved it, the
// characters that the move left behind, and a NUL after the n characters.
[[gnu::always_inline]] inline bool ged_copy_trimmed(char* to, int size, const char* from, int from_len,
                                                    int max_chars) {
    int limit = max_chars < size - 1 ? max_chars : size - 1;
    if (from_len < limit) limit = from_len;
    int n = limit > 0 ? ged_text_length(from, limit) : 0;
    if (n > 0 && !ged_is_trim_space(from[0])) {
        int end = n;
        while (ged_is_trim_space(from[end - 1])) --end;
        ged_copy_short(to, from, end);
        to[end] = 0;
        // Blanks that ended the text leave NULs; mostly there is one.
        if (end < n) {
            to[end + 1] = 0;
            if (end + 1 < n) std::memset(to + end + 2, 0, static_cast<size_t>(n - end - 1));
        }
    } else {
        ged_copy_moved_left(to, from, n);
    }
    while (n < from_len && ged_is_blank(from[n])) ++n;
    return n >= from_len || !from[n];
}
