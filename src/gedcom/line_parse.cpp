/*
 * Out-of-line entry points to the inline line splitter; the words found point into the caller's
 * text, which must outlive them.
 */
#include <cstdint>
#include <cstring>

#include "gedcom/gedcom.h"
#include "gedcom/line_words.h"

void ged_parse_line(const char* text, ged_line* out) {
    const char* rest;
    int level = ged_line_level(text, &rest);
    if (level < 0) {
        *out = {-1, nullptr, 0, 0, "", 0, "", 0};
        return;
    }
    uint32_t tag_code;
    const char* end = rest + std::strlen(rest);
    ged_line_words(level, rest, end, out, &tag_code);
}

long ged_xref_number(const char* id, int len) {
    unsigned long n = 0;
    // The first character is skipped whatever it is: "F12A" gives 12, "F" gives 0.
    for (int i = 1; i < len && ged_is_digit(id[i]); ++i) n = ged_with_digit(n, static_cast<unsigned>(id[i] - '0'));
    return static_cast<long>(n);
}

const char* ged_value_xref(const char* value, int* len, long* number) {
    long n;
    const char* id = ged_value_xref_within(value, len, &n);
    // Without an identifier, *len and *number stay as they were.
    if (id && number) *number = n;
    return id;
}
