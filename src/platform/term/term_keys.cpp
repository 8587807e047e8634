// Terminal input to PC key codes: a pure function, tested from tables.
#include <curses.h>

#include "platform/cp437.h"
#include "platform/term/term.h"

namespace {

// Scan codes of the US keyboard for the printable ASCII characters 32 to 126.
const unsigned char ASCII_SCAN[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
};

int function_key(int key) {
    if (key >= KEY_F(1) && key <= KEY_F(10)) return (0x3B + key - KEY_F(1)) << 8;
    if (key == KEY_F(11)) return 0x8500;
    if (key == KEY_F(12)) return 0x8600;
    // Shifted F1 to F10, as xterm-like terminals report them.
    if (key >= KEY_F(13) && key <= KEY_F(22)) return (0x54 + key - KEY_F(13)) << 8;
    return 0;
}

}  // namespace

int term_key_to_pc(int key, bool is_function_key) {
    if (is_function_key) {
        switch (key) {
        case KEY_UP: return PC_UP;
        case KEY_DOWN: return PC_DOWN;
        case KEY_LEFT: return PC_LEFT;
        case KEY_RIGHT: return PC_RIGHT;
        case KEY_HOME: case KEY_A1: return PC_HOME;
        case KEY_END: case KEY_C1: return PC_END;
        case KEY_PPAGE: case KEY_A3: return PC_PGUP;
        case KEY_NPAGE: case KEY_C3: return PC_PGDN;
        case KEY_B2: return 0x4C00;
        case KEY_IC: return PC_INSERT;
        case KEY_DC: return PC_DELETE;
        case KEY_BACKSPACE: return PC_BACKSPACE;
        case KEY_ENTER: return PC_ENTER;
        case KEY_BTAB: return 0x0F00;
        default: return function_key(key);
        }
    }
    switch (key) {
    case 27: return PC_ESC;
    case 13: case 10: return PC_ENTER;
    case 8: case 127: return PC_BACKSPACE;
    case 9: return PC_TAB;
    default: break;
    }
    if (key >= 1 && key <= 26) return (ASCII_SCAN['a' + key - 1 - 32] << 8) | key;
    if (key >= 32 && key <= 126) return (ASCII_SCAN[key - 32] << 8) | key;
    int code = unicode_to_cp437(static_cast<char32_t>(key));
    return code > 0 ? code : 0;
}
