// The kit's printer output, its string helpers and the video set-up.
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/kit/kit.h"
#include "platform/printer/printer.h"
#include "platform/term/term.h"

int video_mode = 3;

// A terminal without colours is the monochrome display of text mode 7.
void video_init() { video_mode = term_colours() == TERM_COLOURS_NONE ? 7 : 3; }

void print_string(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') out += '\r';
        out += *p;
        // The form feed ends a printout; a command destination then gets it whole.
        if (*p == '\f') {
            printer_write(out.data(), out.size());
            printer_close();
            out.clear();
        }
    }
    if (!out.empty()) printer_write(out.data(), out.size());
}

void print_char(int c) {
    char text[2] = {static_cast<char>(c), 0};
    if (c == 0)
        printer_write(text, 1);
    else
        print_string(text);
}

void print_formatted(const char* fmt, ...) {
    char text[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    print_string(text);
}

int flow_break(const char* row, int length) {
    int last_blank = length - 1;
    while (last_blank >= 0 && row[last_blank] != ' ') --last_blank;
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
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do digits[n++] = static_cast<char>('0' + magnitude % 10);
    while (magnitude /= 10);
    if (value < 0) *text++ = '-';
    while (n) *text++ = digits[--n];
    *text = 0;
}
