#include <cstdint>
#include <cstring>

#include "gedcom/gedcom.h"
#include "gedcom/line_words.h"

void ged_parse_line(const char* text, ged_line* out) {
    const char* rest;
    int level = ged_line_level(text, &rest);
    if (level < 0) {
        *out = {-1, nullptr, 0, "", 0, "", 0};
        return;
    }
    uint32_t tag_code;
    ged_line_words(level, rest, rest + std::strlen(rest), out, &tag_code);
}

long ged_xref_number(const char* id, int len) {
    long n = 0;
    for (int i = 1; i < len && ged_is_digit(id[i]); ++i) {
        n = n * 10 + (id[i] - '0');
        if (n > 999999999L) n = 999999999L;
    }
    return n;
}

const char* ged_value_xref(const char* value, int* len, long* number) {
    if (value[0] != '@') return nullptr;
    const char* close = ged_find_at(value + 1);
    if (!close || close == value + 1) return nullptr;
    *len = static_cast<int>(close - value - 1);
    if (number) *number = ged_xref_number(value + 1, *len);
    return value + 1;
}

namespace {

// The blanks that the trim removes: those of isspace in the C locale.
bool is_trim_space(char c) { return c == ' ' || static_cast<unsigned>(c - '\t') <= '\r' - '\t'; }

bool has_zero_byte(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return ((w - 0x0101010101010101ull) & ~w & 0x8080808080808080ull) != 0;
}

// The length of the text in the first limit bytes of from: up to its NUL, or
// limit. Eight bytes are tested at a time, the last eight of the limit
// last, so that every byte read is one of the limit; only a NUL among them
// has the bytes looked at one by one.
int text_length(const char* from, int limit) {
    int n = 0;
    if (limit >= 8) {
        for (; n + 8 <= limit; n += 8)
            if (has_zero_byte(from + n)) break;
        if (n == limit || (n + 8 > limit && !has_zero_byte(from + limit - 8))) return limit;
    }
    while (n < limit && from[n]) ++n;
    return n;
}

}  // namespace

// The trim is text_trim_left's and text_trim_right's, byte for byte: the
// bytes after the trimmed text's end are part of the records written, so
// they stay what a copy of the n characters and those two trims leave there:
// the text, NULs up to where its end was before the left trim moved it, the
// characters that the move left behind, and a NUL after the n characters.
bool ged_copy_trimmed(char* to, int size, const char* from, int from_len, int max_chars) {
    int limit = max_chars < size - 1 ? max_chars : size - 1;
    if (from_len < limit) limit = from_len;
    int n = limit > 0 ? text_length(from, limit) : 0;
    int first = 0;
    while (first < n && is_trim_space(from[first])) ++first;
    int end = n;
    while (end > first && is_trim_space(from[end - 1])) --end;
    if (first == 0) {
        std::memmove(to, from, static_cast<size_t>(end));
    } else {
        std::memmove(to, from, static_cast<size_t>(n));
        std::memmove(to, to + first, static_cast<size_t>(end - first));
        to[n] = 0;
    }
    // Mostly the trimmed text ends where the text did: a single NUL.
    to[end - first] = 0;
    for (int i = end - first + 1; i <= n - first; ++i) to[i] = 0;
    while (n < from_len && ged_is_blank(from[n])) ++n;
    return n >= from_len || !from[n];
}
