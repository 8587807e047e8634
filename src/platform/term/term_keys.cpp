// Terminal input to PC key codes: a pure function, tested from tables.
#include <curses.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/romanise.h"
#include "platform/term/term.h"
#include "platform/utf8.h"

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

// The PC codes of a key plain and with Shift, Ctrl and Alt.
struct pc_key {
    int plain, shift, ctrl, alt;
};
constexpr pc_key UP{0x4800, 0x4800, 0x8D00, 0x9800}, DOWN{0x5000, 0x5000, 0x9100, 0xA000},
    RIGHT{0x4D00, 0x4D00, 0x7400, 0x9D00}, LEFT{0x4B00, 0x4B00, 0x7300, 0x9B00}, HOME{0x4700, 0x4700, 0x7700, 0x9700},
    END{0x4F00, 0x4F00, 0x7500, 0x9F00}, PGUP{0x4900, 0x4900, 0x8400, 0x9900}, PGDN{0x5100, 0x5100, 0x7600, 0xA100},
    INS{0x5200, 0x5200, 0x9200, 0xA200}, DEL{0x5300, 0x5300, 0x9300, 0xA300}, CENTRE{0x4C00, 0x4C00, 0x8F00, 0x4C00},
    NONE{0, 0, 0, 0};

pc_key f_key(int n) {
    if (n == 11) return {0x8500, 0x8700, 0x8900, 0x8B00};
    if (n == 12) return {0x8600, 0x8800, 0x8A00, 0x8C00};
    return {(0x3B + n - 1) << 8, (0x54 + n - 1) << 8, (0x5E + n - 1) << 8, (0x68 + n - 1) << 8};
}

// The code for the modifier parameter of a sequence (1 none, then 1 + a sum
// of 1 Shift, 2 Alt, 4 Ctrl); Alt wins over Ctrl and Ctrl over Shift, as on the PC.
int with_modifier(const pc_key& k, int modifier) {
    int bits = modifier - 1;
    if (bits & 2) return k.alt;
    if (bits & 4) return k.ctrl;
    if (bits & 1) return k.shift;
    return k.plain;
}

// The final letter of ESC [ x or ESC O x.
pc_key letter_key(char c) {
    switch (c) {
    case 'A': return UP;
    case 'B': return DOWN;
    case 'C': return RIGHT;
    case 'D': return LEFT;
    case 'H': return HOME;
    case 'F': return END;
    case 'E': return CENTRE;
    case 'P': return f_key(1);
    case 'Q': return f_key(2);
    case 'R': return f_key(3);
    case 'S': return f_key(4);
    default: return NONE;
    }
}

// The number of ESC [ n ~.
pc_key tilde_key(int n) {
    switch (n) {
    case 1:
    case 7: return HOME;
    case 2: return INS;
    case 3: return DEL;
    case 4:
    case 8: return END;
    case 5: return PGUP;
    case 6: return PGDN;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return f_key(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return f_key(n - 11);
    case 23:
    case 24: return f_key(n - 12);
    default: return NONE;
    }
}

std::vector<term_key_sequence> build_sequences() {
    std::vector<term_key_sequence> table;
    auto add = [&](const std::string& seq, int pc) { table.push_back({seq, pc}); };
    for (char c : std::string("ABCDHFEPQRS")) {
        pc_key k = letter_key(c);
        add(std::string("\033O") + c, k.plain);
        // ESC [ P to S are other terminals' editing functions, not F1 to F4.
        if (c < 'P') add(std::string("\033[") + c, k.plain);
        for (int m = 2; m <= 8; ++m) add("\033[1;" + std::to_string(m) + c, with_modifier(k, m));
    }
    for (int n = 1; n <= 24; ++n) {
        pc_key k = tilde_key(n);
        if (!k.plain) continue;
        add("\033[" + std::to_string(n) + "~", k.plain);
        for (int m = 2; m <= 8; ++m)
            add("\033[" + std::to_string(n) + ";" + std::to_string(m) + "~", with_modifier(k, m));
    }
    // The Linux console's F1 to F5.
    for (int n = 1; n <= 5; ++n) add(std::string("\033[[") + char('A' + n - 1), f_key(n).plain);
    add("\033[Z", 0x0F00);    // Shift+Tab
    add("\033OM", PC_ENTER);  // Enter on the keypad
    return table;
}

}  // namespace

const std::vector<term_key_sequence>& term_key_sequences() {
    static const std::vector<term_key_sequence> table = build_sequences();
    return table;
}

int term_sequence_to_pc(const std::string& sequence) {
    for (const term_key_sequence& k : term_key_sequences())
        if (k.sequence == sequence) return k.pc;
    return 0;
}

int term_key_to_pc(int key, bool is_function_key) {
    if (is_function_key) {
        int own = key - TERM_SEQUENCE_KEYS;
        const std::vector<term_key_sequence>& table = term_key_sequences();
        if (own >= 0 && own < static_cast<int>(table.size())) return table[static_cast<size_t>(own)].pc;
        switch (key) {
        case KEY_UP: return PC_UP;
        case KEY_DOWN: return PC_DOWN;
        case KEY_LEFT: return PC_LEFT;
        case KEY_RIGHT: return PC_RIGHT;
        case KEY_HOME:
        case KEY_A1: return PC_HOME;
        case KEY_END:
        case KEY_C1: return PC_END;
        case KEY_PPAGE:
        case KEY_A3: return PC_PGUP;
        case KEY_NPAGE:
        case KEY_C3: return PC_PGDN;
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
    case 13:
    case 10: return PC_ENTER;
    case 8:
    case 127: return PC_BACKSPACE;
    case 9: return PC_TAB;
    default: break;
    }
    if (key >= 1 && key <= 26) return (ASCII_SCAN['a' + key - 1 - 32] << 8) | key;
    if (key >= 32 && key <= 126) return (ASCII_SCAN[key - 32] << 8) | key;
    int code = unicode_to_cp437(static_cast<char32_t>(key));
    return code > 0 ? code : 0;
}

int term_typed_keys(char32_t typed, int* keys, int most) {
    std::string text;
    utf8_append(text, typed);
    char letters[TERM_TYPED_KEYS_MOST + 1];
    int length = romanise_cp437(text.data(), static_cast<int>(text.size()), letters, sizeof letters);
    // "?" is what stands for a character that has no letters.
    if (length == 1 && letters[0] == '?' && typed != U'?') return 0;
    int count = 0;
    for (int i = 0; i < length && count < most; ++i) {
        int code = static_cast<unsigned char>(letters[i]);
        int key = code < 0x80 ? term_key_to_pc(code, false) : code;
        if (key) keys[count++] = key;
    }
    return count;
}

bool term_mouse_report(bool sgr, const std::string& body, int* held, term_event* ev) {
    int code = 0, x = 0, y = 0;
    bool release = false;
    if (sgr) {
        // "b;x;y" then M for a press or motion, m for a release; from 1. At
        // most four characters a number: a longer one (which %d alone would
        // overflow) leaves its rest where the ; or final letter belongs, and
        // the report is refused.
        char end = 0;
        if (std::sscanf(body.c_str(), "%4d;%4d;%4d%c", &code, &x, &y, &end) != 4 || (end != 'M' && end != 'm'))
            return false;
        release = end == 'm';
        x -= 1;
        y -= 1;
    } else {
        // Three bytes, each 32 more than the value: the button code, the
        // column and the row from 1; button 3 is a release.
        if (body.size() != 3) return false;
        code = static_cast<unsigned char>(body[0]) - 32;
        x = static_cast<unsigned char>(body[1]) - 33;
        y = static_cast<unsigned char>(body[2]) - 33;
        release = (code & 3) == 3 && !(code & 32);
    }
    if (code < 0 || x < 0 || y < 0 || (code & 64)) return false;  // the wheel is not a button
    int button = code & 3;
    int bit = button == 0 ? 1 : button == 2 ? 2 : 0;
    if (code & 32) {
        // Motion tells which button is held: 3 none.
        if (button == 3)
            *held = 0;
        else
            *held |= bit;
    } else if (release) {
        *held = sgr ? *held & ~bit : 0;
    } else {
        *held |= bit;
    }
    *ev = {0, *held, y, x};
    return true;
}
