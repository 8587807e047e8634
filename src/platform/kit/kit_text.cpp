// The kit's printer output and the video set-up.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/kit/kit.h"
#include "platform/printer/printer.h"
#include "platform/term/term.h"

// Printer text passes through print_string, which puts a carriage return before each line feed and
// closes the printout at a form feed; print_formatted and print_char lead into it. The trims work
// in the caller's buffer and return the same pointer. video_mode is 3 for colour or 7 for
// monochrome, as video_init last found it.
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
    // A zero would end the string at once inside print_string, so that byte goes to the printer
    // directly.
    if (c == 0)
        printer_write(text, 1);
    else
        print_string(text);
}

void print_formatted(const char* fmt, ...) {
    char text[1024];
    va_list args;
    va_start(args, fmt);
    // Text beyond 1023 characters is cut off.
    vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    print_string(text);
}
