// The 8 x 8 font in which the graphics interface writes text.
#pragma once
#include <cstdint>

constexpr int FONT8X8_SIZE = 8;
// Eight rows of a glyph, bit 7 the leftmost pixel; a blank glyph for codes
// outside printable ASCII.
const uint8_t* font8x8_glyph(int ch);
