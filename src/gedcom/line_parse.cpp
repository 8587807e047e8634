#include <cctype>
#include <cstring>

#include "gedcom/gedcom.h"

// Every byte above the space is neither a blank nor the end of the text, and
// most bytes of a line are such: one comparison settles them.
static bool is_blank(char c) { return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t'); }
static bool ends_word(char c) { return static_cast<unsigned char>(c) <= ' ' && (c == 0 || c == ' ' || c == '\t'); }

static const char* skip_blanks(const char* p) {
    while (is_blank(*p)) ++p;
    return p;
}

// The first "@" of the text, or null; identifiers are a few characters long,
// too short to gain from a library search.
static const char* find_at(const char* p) {
    while (*p && *p != '@') ++p;
    return *p ? p : nullptr;
}

void ged_parse_line(const char* text, ged_line* out) {
    out->level = -1;
    out->xref = nullptr;
    out->xref_len = 0;
    out->tag = "";
    out->tag_len = 0;
    out->value = "";
    const char* p = skip_blanks(text);
    if (*p < '0' || *p > '9') return;
    int level = 0;
    while (*p >= '0' && *p <= '9') {
        if (level < 100) level = level * 10 + (*p - '0');
        ++p;
    }
    out->level = level;
    p = skip_blanks(p);
    if (*p == '@') {
        const char* close = find_at(p + 1);
        if (close) {
            out->xref = p + 1;
            out->xref_len = static_cast<int>(close - p - 1);
            p = skip_blanks(close + 1);
        }
    }
    out->tag = p;
    while (!ends_word(*p)) ++p;
    out->tag_len = static_cast<int>(p - out->tag);
    out->value = skip_blanks(p);
}

const char* ged_value_xref(const char* value, int* len) {
    if (value[0] != '@') return nullptr;
    const char* close = find_at(value + 1);
    if (!close || close == value + 1) return nullptr;
    *len = static_cast<int>(close - value - 1);
    return value + 1;
}

long ged_xref_number(const char* id, int len) {
    long n = 0;
    for (int i = 1; i < len && id[i] >= '0' && id[i] <= '9'; ++i) {
        n = n * 10 + (id[i] - '0');
        if (n > 999999999L) n = 999999999L;
    }
    return n;
}

// Copies at most max_chars of the from_len characters, trimmed; false when
// characters other than blanks were left behind.
// The trim is text_trim_left's and text_trim_right's, byte for byte: the
// bytes after the trimmed text's end are part of the records written, so
// they stay what those leave there.
bool ged_copy_trimmed(char* to, int size, const char* from, int from_len, int max_chars) {
    int limit = max_chars < size - 1 ? max_chars : size - 1;
    if (from_len < limit) limit = from_len;
    int n = limit > 0 ? static_cast<int>(strnlen(from, static_cast<size_t>(limit))) : 0;
    std::memmove(to, from, static_cast<size_t>(n));
    to[n] = 0;
    int first = 0;
    while (first < n && std::isspace(static_cast<unsigned char>(to[first]))) ++first;
    if (first) std::memmove(to, to + first, static_cast<size_t>(n - first + 1));
    int end = n - first;
    while (end > 0 && std::isspace(static_cast<unsigned char>(to[end - 1]))) to[--end] = 0;
    while (n < from_len && from[n] && (from[n] == ' ' || from[n] == '\t')) ++n;
    return n >= from_len || !from[n];
}
