/*
 * Edits NUL-terminated strings in the caller's own buffer, allocating nothing, and finds where a
 * full row of text wraps.
 */
#include "platform/text.h"

#include <cctype>
#include <cstring>

int flow_break(const char* row, int length) {
    int last_blank = length - 1;
    while (last_blank >= 0 && row[last_blank] != ' ') --last_blank;
    // For "to be" with length 5 the last blank is at 2, so the break is 3.
    return last_blank < 0 ? length : last_blank + 1;
}

char* text_trim_left(char* text) {
    size_t skip = 0;
    while (text[skip] && std::isspace(static_cast<unsigned char>(text[skip]))) ++skip;
    if (skip) std::memmove(text, text + skip, strlen(text + skip) + 1);
    return text;
}

char* text_trim_right(char* text) {
    size_t len = strlen(text);
    while (len > 0 && std::isspace(static_cast<unsigned char>(text[len - 1]))) text[--len] = 0;
    return text;
}

void text_decimal(char* text, int value) {
    char digits[TEXT_DECIMAL_SIZE];
    int n = 0;
    // Negating as unsigned keeps INT_MIN defined: its magnitude 2147483648 has ten digits, which
    // with sign and NUL fill all 12 bytes.
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do digits[n++] = static_cast<char>('0' + magnitude % 10);
    while (magnitude /= 10);
    if (value < 0) *text++ = '-';
    while (n) *text++ = digits[--n];
    *text = 0;
}
