// PC attributes on terminals of every colour depth: pure functions, tested
// from tables.
#include "platform/term/term.h"

int term_colour_depth(int colours, int pairs) {
    if (colours >= 16 && pairs >= 129) return TERM_COLOURS_16;
    if (colours >= 8 && pairs >= 64) return TERM_COLOURS_8;
    return TERM_COLOURS_NONE;  // too few pairs for the PC's colours: attributes only
}

int term_ansi_colour(int pc, int depth) {
    static const int SWAP[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return SWAP[pc & 7] | (depth == TERM_COLOURS_16 ? (pc & 8) : 0);
}

// With 8 colours the 64 combinations need pairs 0 to 63: pair 0 holds the
// default colours, made light grey on black, so the foreground counts down
// from light grey.
int term_colour_pair(int attr, int depth) {
    int fg = attr & 15, bg = (attr >> 4) & 7;
    if (depth == TERM_COLOURS_16) return 1 + bg * 16 + fg;
    if (depth == TERM_COLOURS_8) return bg * 8 + (7 - (fg & 7));
    return 0;
}

term_mono_look term_mono(int attr) {
    int fg = attr & 7, bg = (attr >> 4) & 7;
    term_mono_look look{};
    // Green, cyan, brown and light grey are the light backgrounds.
    look.reverse = bg == 2 || bg == 3 || bg == 6 || bg == 7;
    look.bold = (attr & 8) != 0;
    // The monochrome adapter underlines a blue foreground on black.
    look.underline = fg == 1 && bg == 0;
    return look;
}
