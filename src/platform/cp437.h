// The PC character set and Unicode.
#pragma once

extern const char32_t CP437_TO_UNICODE[256];
// The code of a typed character: printable ASCII as itself, the letters and
// signs of the upper half by their code; -1 for anything else.
int unicode_to_cp437(char32_t u);
