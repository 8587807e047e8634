// The PC character set and Unicode.
#pragma once
#include <string>

extern const char32_t CP437_TO_UNICODE[256];
// For character sets without the PC's glyphs: the nearest ASCII character,
// and the letter of the terminal's line-drawing set that draws a line,
// corner, block or sign (0 for none).
extern const char CP437_TO_ASCII[257];
extern const char CP437_ACS[256];
// The code whose glyph is the character, those below 0x20 and 0x7F
// included (U+2191 gives 24); -1 for a character the set lacks.
int cp437_code_of(char32_t u);
// The code of a typed character: printable ASCII as itself, the letters and
// signs of the upper half by their code; -1 for anything else.
int unicode_to_cp437(char32_t u);
// A text of CP437 characters as UTF-8, for plain lines outside the screen.
std::string cp437_to_utf8(const std::string& text);
// The base letters of the set's upper half, for matching names: "C" for 0x80
// (C cedilla), "ae" for 0x91, "ss" for 0xE1; "" for codes that are no accented letter.
extern const char* const CP437_BASE_LETTERS[128];
