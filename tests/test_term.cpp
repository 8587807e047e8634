// Terminal input and the character set, from tables.
#include <gtest/gtest.h>

#include <curses.h>

#include "platform/cp437.h"
#include "platform/term/term.h"

TEST(TermKeys, TerminalKeysBecomePcCodes) {
    const struct {
        int key;
        bool function;
        int pc;
    } cases[] = {
        {27, false, PC_ESC},          {13, false, PC_ENTER},          {10, false, PC_ENTER},
        {127, false, PC_BACKSPACE},   {8, false, PC_BACKSPACE},       {9, false, PC_TAB},
        {'a', false, 0x1E61},         {'A', false, 0x1E41},           {'q', false, 0x1071},
        {'Q', false, 0x1051},         {'1', false, 0x0231},           {' ', false, 0x3920},
        {'?', false, 0x353F},         {'~', false, 0x297E},           {3, false, 0x2E03},
        {0xE9, false, 0x82},          {0x263A, false, 0},             {KEY_F(1), true, PC_F1},
        {KEY_F(10), true, PC_F10},    {KEY_UP, true, PC_UP},          {KEY_DOWN, true, PC_DOWN},
        {KEY_LEFT, true, PC_LEFT},    {KEY_RIGHT, true, PC_RIGHT},    {KEY_HOME, true, PC_HOME},
        {KEY_END, true, PC_END},      {KEY_PPAGE, true, PC_PGUP},     {KEY_NPAGE, true, PC_PGDN},
        {KEY_DC, true, PC_DELETE},    {KEY_BACKSPACE, true, PC_BACKSPACE}, {KEY_ENTER, true, PC_ENTER},
        {KEY_RESIZE, true, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(term_key_to_pc(c.key, c.function), c.pc) << c.key;
}

TEST(TermCharset, Cp437TableRoundTrips) {
    // Box drawing and arrows the screens use.
    EXPECT_EQ(CP437_TO_UNICODE[201], U'\u2554');
    EXPECT_EQ(CP437_TO_UNICODE[196], U'\u2500');
    EXPECT_EQ(CP437_TO_UNICODE[24], U'\u2191');
    EXPECT_EQ(CP437_TO_UNICODE[25], U'\u2193');
    EXPECT_EQ(CP437_TO_UNICODE['A'], U'A');
    // Every code has its own glyph: the upper half maps back to itself.
    for (int code = 0x80; code < 256; ++code) EXPECT_EQ(unicode_to_cp437(CP437_TO_UNICODE[code]), code) << code;
    // Code 0 shows as a blank, like the space; every other code is distinct.
    for (int a = 1; a < 256; ++a)
        for (int b = a + 1; b < 256; ++b) ASSERT_NE(CP437_TO_UNICODE[a], CP437_TO_UNICODE[b]) << a << " " << b;
}

TEST(TermColours, EveryAttributeHasAPairTheTerminalHas) {
    const struct {
        int colours, pairs, depth;
    } depths[] = {
        {256, 65536, TERM_COLOURS_16}, {16, 256, TERM_COLOURS_16}, {16, 128, TERM_COLOURS_8},
        {8, 64, TERM_COLOURS_8},       {8, 63, TERM_COLOURS_NONE}, {-1, -1, TERM_COLOURS_NONE},
    };
    for (const auto& d : depths) EXPECT_EQ(term_colour_depth(d.colours, d.pairs), d.depth) << d.colours << " " << d.pairs;
    // 8 colours: 64 pairs, 0 to 63, one for each foreground and background
    // (the bright foregrounds share the pair of their colour); pair 0 is the
    // terminal's default, which is made light grey on black.
    int owner[64];
    for (int& o : owner) o = -1;
    for (int attr = 0; attr < 128; ++attr) {
        int pair = term_colour_pair(attr, TERM_COLOURS_8);
        ASSERT_GE(pair, 0);
        ASSERT_LT(pair, 64) << attr;
        int key = attr & 0x77;
        if (owner[pair] < 0) owner[pair] = key;
        EXPECT_EQ(owner[pair], key) << "attributes " << owner[pair] << " and " << attr << " share pair " << pair;
    }
    EXPECT_EQ(term_colour_pair(7, TERM_COLOURS_8), 0);
    // 16 colours: pairs 1 to 128, all different.
    bool used[129] = {};
    for (int attr = 0; attr < 128; ++attr) {
        int pair = term_colour_pair(attr, TERM_COLOURS_16);
        ASSERT_GE(pair, 1);
        ASSERT_LE(pair, 128);
        EXPECT_FALSE(used[pair]) << attr;
        used[pair] = true;
    }
    EXPECT_EQ(term_ansi_colour(1, TERM_COLOURS_16), 4) << "PC blue is the terminal's colour 4";
    EXPECT_EQ(term_ansi_colour(14, TERM_COLOURS_16), 11);
    EXPECT_EQ(term_ansi_colour(14, TERM_COLOURS_8), 3);
}

TEST(TermColours, WithoutColoursAttributesShowAsOnAMonochromeScreen) {
    const struct {
        int attr;
        bool reverse, bold, underline;
    } cases[] = {
        {112, true, false, false},  // menus and lists: black on light grey
        {7, false, false, false},   // the menu bar
        {15, false, true, false},   // the lists' bar
        {116, true, false, false},  // key names in the hint bars
        {48, true, false, false},   // help: black on cyan
        {30, false, true, false},   // yellow on blue
        {79, false, true, false},   // white on red
        {1, false, false, true},    // blue on black underlines
        {9, false, true, true},
    };
    for (const auto& c : cases) {
        term_mono_look look = term_mono(c.attr);
        EXPECT_EQ(look.reverse, c.reverse) << c.attr;
        EXPECT_EQ(look.bold, c.bold) << c.attr;
        EXPECT_EQ(look.underline, c.underline) << c.attr;
    }
}
