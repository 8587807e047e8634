// UTF-8 text, one character at a time, for names that come in their own script.
#pragma once
#include <string>

// The character at *p, moving *p past it; a byte that begins no well-formed
// character (a stray continuation, an overlong or cut-off form, a surrogate)
// gives U+FFFD and moves one byte, so damaged text never reads past end.
char32_t utf8_next(const char** p, const char* end);
void utf8_append(std::string& out, char32_t u);
