// Terminal input and the character set, from tables.
#include <gtest/gtest.h>

#include <curses.h>

#include <vector>

#include "platform/cp437.h"
#include "platform/term/term.h"

TEST(TermKeys, TerminalKeysBecomePcCodes) {
    const struct {
        int key;
        bool function;
        int pc;
    } cases[] = {
        {27, false, PC_ESC},
        {13, false, PC_ENTER},
        {10, false, PC_ENTER},
        {127, false, PC_BACKSPACE},
        {8, false, PC_BACKSPACE},
        {9, false, PC_TAB},
        {'a', false, 0x1E61},
        {'A', false, 0x1E41},
        {'q', false, 0x1071},
        {'Q', false, 0x1051},
        {'1', false, 0x0231},
        {' ', false, 0x3920},
        {'?', false, 0x353F},
        {'~', false, 0x297E},
        {3, false, 0x2E03},
        {0xE9, false, 0x82},
        {0x263A, false, 0},
        {KEY_F(1), true, PC_F1},
        {KEY_F(10), true, PC_F10},
        {KEY_UP, true, PC_UP},
        {KEY_DOWN, true, PC_DOWN},
        {KEY_LEFT, true, PC_LEFT},
        {KEY_RIGHT, true, PC_RIGHT},
        {KEY_HOME, true, PC_HOME},
        {KEY_END, true, PC_END},
        {KEY_PPAGE, true, PC_PGUP},
        {KEY_NPAGE, true, PC_PGDN},
        {KEY_DC, true, PC_DELETE},
        {KEY_BACKSPACE, true, PC_BACKSPACE},
        {KEY_ENTER, true, PC_ENTER},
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
    EXPECT_EQ(CP437_TO_UNICODE[int('A')], U'A');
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
    for (const auto& d : depths)
        EXPECT_EQ(term_colour_depth(d.colours, d.pairs), d.depth) << d.colours << " " << d.pairs;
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

TEST(TermKeys, SequencesOfEveryFamilyDecodeToPcKeys) {
    const struct {
        const char* seq;
        int pc;
    } cases[] = {
        {"\033OP", PC_F1},      {"\033OS", PC_F4},      {"\033[11~", PC_F1},   {"\033[15~", PC_F5},
        {"\033[17~", PC_F6},    {"\033[21~", PC_F10},   {"\033[23~", 0x8500},  {"\033[24~", 0x8600},
        {"\033[[A", PC_F1},     {"\033[[E", PC_F5},     {"\033[A", PC_UP},     {"\033OA", PC_UP},
        {"\033[D", PC_LEFT},    {"\033OC", PC_RIGHT},   {"\033[H", PC_HOME},   {"\033[F", PC_END},
        {"\033OH", PC_HOME},    {"\033OF", PC_END},     {"\033[1~", PC_HOME},  {"\033[4~", PC_END},
        {"\033[7~", PC_HOME},   {"\033[8~", PC_END},    {"\033[5~", PC_PGUP},  {"\033[6~", PC_PGDN},
        {"\033[2~", PC_INSERT}, {"\033[3~", PC_DELETE}, {"\033[1;5A", 0x8D00}, {"\033[1;5B", 0x9100},
        {"\033[1;5D", 0x7300},  {"\033[1;5C", 0x7400},  {"\033[1;2A", PC_UP},  {"\033[1;3A", 0x9800},
        {"\033[1;7A", 0x9800},  {"\033[1;6C", 0x7400},  {"\033[1;5H", 0x7700}, {"\033[1;5F", 0x7500},
        {"\033[5;5~", 0x8400},  {"\033[6;5~", 0x7600},  {"\033[1;2P", 0x5400}, {"\033[15;5~", 0x6200},
        {"\033[21;3~", 0x7100}, {"\033[24;2~", 0x8800}, {"\033[3;5~", 0x9300}, {"\033[Z", 0x0F00},
        {"\033OM", PC_ENTER},   {"\033[P", 0},          {"\033[16~", 0},       {"\033[9~", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(term_sequence_to_pc(c.seq), c.pc) << c.seq + 1;
    // Each sequence once, each with a key, and its code decodes as that key.
    const auto& table = term_key_sequences();
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_NE(table[i].pc, 0) << table[i].sequence.substr(1);
        EXPECT_EQ(term_key_to_pc(TERM_SEQUENCE_KEYS + static_cast<int>(i), true), table[i].pc);
        for (size_t j = i + 1; j < table.size(); ++j) ASSERT_NE(table[i].sequence, table[j].sequence);
    }
}

TEST(TermCharset, EveryCodeHasAnAsciiStandInAndLinesHaveLineDrawing) {
    for (int code = 0; code < 256; ++code) {
        char c = CP437_TO_ASCII[code];
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << code;
        if (code >= 0x20 && code < 0x7F) { EXPECT_EQ(c, code); }
    }
    const struct {
        int code;
        char ascii;
    } letters[] = {{0x81, 'u'}, {0x82, 'e'}, {0x8F, 'A'}, {0x94, 'o'},
                   {0xA4, 'n'}, {0xE1, 's'}, {0xC9, '+'}, {0xCD, '-'}};
    for (const auto& l : letters) EXPECT_EQ(CP437_TO_ASCII[l.code], l.ascii) << l.code;
    // Every line, corner, block and shade, single or double, has its letter
    // of the line-drawing set; double lines are drawn as single ones.
    for (int code = 0xB0; code <= 0xDF; ++code) EXPECT_NE(CP437_ACS[code], 0) << code;
    EXPECT_EQ(CP437_ACS[0xC9], 'l');
    EXPECT_EQ(CP437_ACS[0xDA], 'l');
    EXPECT_EQ(CP437_ACS[0xBC], 'j');
    EXPECT_EQ(CP437_ACS[0xBA], 'x');
    EXPECT_EQ(CP437_ACS[0xCD], 'q');
    EXPECT_EQ(CP437_ACS[24], '-') << "the up arrow";
    EXPECT_EQ(CP437_ACS[int('A')], 0);
}

TEST(TermMouse, ReportsOfBothFormsBecomeEvents) {
    const struct {
        bool sgr;
        std::string body;
        bool ok;
        int held, row, col;
    } steps[] = {
        // X10: code, column and row plus 32, from 1.
        {false, std::string("#") + char(33 + 35) + char(33 + 16), true, 0, 16, 35},  // motion, nothing held
        {false, std::string(" ") + char(33 + 35) + char(33 + 16), true, 1, 16, 35},  // left press
        {false, std::string("@") + char(33 + 36) + char(33 + 17), true, 1, 17, 36},  // motion with left held
        {false, std::string("#") + char(33 + 36) + char(33 + 17), true, 0, 17, 36},  // release
        {false, std::string("\"") + char(33 + 1) + char(33 + 2), true, 2, 2, 1},     // right press
        {false, std::string("`") + char(33 + 1) + char(33 + 2), false, 2, 0, 0},     // wheel: no event
        {false, std::string("#") + char(33 + 1), false, 2, 0, 0},                    // cut short
        {true, "3;1;1M", true, 2, 0, 0},                                             // motion, right still held
        {true, "2;1;1m", true, 0, 0, 0},                                             // right release
        {true, "0;80;25M", true, 1, 24, 79},                                         // left press, bottom right
        {true, "0;80;25m", true, 0, 24, 79},
        {true, "65;3;3M", false, 0, 0, 0},  // wheel
        {true, "0;3M", false, 0, 0, 0},
        {true, "0;3;3x", false, 0, 0, 0},
        {true, "0;99999999999;1M", false, 0, 0, 0},  // a number no terminal sends
        {true, "0;1000;100M", true, 1, 99, 999},     // a very wide terminal
        {true, "0;1000;100m", true, 0, 99, 999},
    };
    int held = 0;
    for (const auto& step : steps) {
        term_event ev{-1, -1, -1, -1};
        EXPECT_EQ(term_mouse_report(step.sgr, step.body, &held, &ev), step.ok) << step.body;
        EXPECT_EQ(held, step.held) << step.body;
        if (!step.ok) continue;
        EXPECT_EQ(ev.key, 0);
        EXPECT_EQ(ev.mouse_buttons, step.held);
        EXPECT_EQ(ev.mouse_row, step.row) << step.body;
        EXPECT_EQ(ev.mouse_col, step.col) << step.body;
    }
}

TEST(TermGraphics, AnswersOfTheTerminalAboutPictures) {
    const struct {
        const char* reply;
        bool kitty, sixel;
        int cell_w, cell_h;
    } cases[] = {
        {"\033[?63;1;2;4;6;9;15;16;22;28c", false, true, 0, 0},                       // xterm -ti vt340
        {"\033[6;17;9t\033[?64;1;2;6;9;15;16;17;18;21;22;28c", false, false, 9, 17},  // xterm as a VT420
        {"\033_Gi=31;OK\033\\\033[6;20;10t\033[?62;c", true, false, 10, 20},          // kitty
        {"\033_Gi=31;ENOTSUPPORTED:\033\\\033[?62;c", false, false, 0, 0},
        {"\033[?1;2c", false, false, 0, 0},    // a VT100
        {"\033[?6c", false, false, 0, 0},      // the Linux console
        {"\033[?64;14;4", false, true, 0, 0},  // cut short by the time-out
        {"\033[?64;44c", false, false, 0, 0},
        {"\033[6;99999999999;9t\033[?62;c", false, false, 0, 0},  // a size no terminal has
        {"", false, false, 0, 0},
    };
    for (const auto& c : cases) {
        term_graphics_answer a = term_parse_graphics_reply(c.reply);
        EXPECT_EQ(a.kitty, c.kitty) << c.reply + 1;
        EXPECT_EQ(a.sixel, c.sixel) << c.reply + 1;
        EXPECT_EQ(a.cell_width, c.cell_w) << c.reply + 1;
        EXPECT_EQ(a.cell_height, c.cell_h) << c.reply + 1;
    }
}

// A letter typed beyond ASCII: as its CP437 code where it is a Latin letter
// of the set, else as the keys of its romanised letters.
TEST(TermKeys, TypedLettersOfOtherScriptsBecomeTheirRomanisedKeys) {
    const struct {
        char32_t typed;
        std::vector<int> keys;
    } cases[] = {
        {U'\u00E9', {0x82}},                            // é
        {U'\u041F', {0x1950}},                          // П: P
        {U'\u0449', {0x1F73}},                          // щ: ŝ, plain s
        {U'\u03C0', {0x1970}},                          // π is Greek p, though CP437 draws it
        {U'\u738B', {0x1177, 0x1E61, 0x316E, 0x2267}},  // 王: wang
        {U'\U0001F600', {}},                            // nothing to read
    };
    for (const auto& c : cases) {
        int keys[TERM_TYPED_KEYS_MOST];
        int n = term_typed_keys(c.typed, keys, TERM_TYPED_KEYS_MOST);
        EXPECT_EQ(std::vector<int>(keys, keys + n), c.keys) << static_cast<unsigned>(c.typed);
    }
}
