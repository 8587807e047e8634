// Copying a word or value of a line into a record's field, trimmed at both
// ends, inline: the fields are short and their sizes known where they are
// filled, so the copy folds into its few callers.
#pragma once
#include <cstdint>
#include <cstring>

#include "gedcom/line_words.h"

// The blanks that the trim removes: those of isspace in the C locale.
inline bool ged_is_trim_space(char c) { return c == ' ' || static_cast<unsigned>(c - '\t') <= '\r' - '\t'; }

// The length of the text in the first limit bytes of from: up to its NUL, or limit.
inline int ged_text_length(const char* from, int limit) {
    int n = 0;
    while (n < limit && from[n]) ++n;
    return n;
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
//
// The trim is text_trim_left's and text_trim_right's, byte for byte: the
// bytes after the trimmed text's end are part of the records written, so
// they stay what a copy of the n characters and those two trims leave there:
// the text, NULs up to where its end was before the left trim moved it, the
// characters that the move left behind, and a NUL after the n characters.
[[gnu::always_inline]] inline bool ged_copy_trimmed(char* to, int size, const char* from, int from_len, int max_chars) {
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
