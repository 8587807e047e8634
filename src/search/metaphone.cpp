// The Metaphone key of a name. Runs once per person in a name search, so it
// allocates nothing and compare mode stops at the first differing character.
#include "search/metaphone.h"

#include "platform/cp437.h"

const unsigned char letter_classes[26] = {1, 16, 4, 16, 9, 2, 4, 16, 9, 2, 0, 2, 2,
                                          2, 1,  4, 0,  2, 4, 4, 1,  0, 0, 0, 8, 0};

namespace {

// The rules look up to four positions back and three ahead; the margins keep
// those looks inside the work copy, where they find empty positions.
constexpr int MARGIN_BEFORE = 4;
constexpr int MARGIN_AFTER = 4;

// Empty positions, digits and punctuation belong to no class.
unsigned char class_of(char c) { return c >= 'A' && c <= 'Z' ? letter_classes[c - 'A'] : 0; }
bool vowel(char c) { return (class_of(c) & METAPH_VOWEL) != 0; }
bool front(char c) { return (class_of(c) & METAPH_FRONT) != 0; }
// Upper case and letters or digits of ASCII alone, whatever the locale: the
// key is made of ASCII, and these run for every character of every person.
char ascii_upper(unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }
bool ascii_alnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// The key being built. In compare mode every character is checked against the
// given key as it is appended, so a mismatch is known at once.
struct key_builder {
    char* out;          // generate mode: the private buffer, copied out at the end
    const char* given;  // compare mode: the key compared with, else nullptr
    int len;
    bool differs;
};

void append(key_builder& k, char c) {
    if (k.given != nullptr && k.given[k.len] != c) k.differs = true;
    k.out[k.len++] = c;
}

}  // namespace

int metaphone(const char* name, char* key, int mode) {
    char work[MARGIN_BEFORE + METAPH_NAME_MAX + MARGIN_AFTER] = {};
    char* w = work + MARGIN_BEFORE;  // w[-4] to w[n + 3] are all inside work

    // Cleaning: printable characters other than the blank, in upper case; an
    // accented letter of the PC set counts as its base letters (ç as C, æ as AE).
    int n = 0;
    for (const char* p = name; *p != 0 && n < METAPH_NAME_MAX; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x21 && c <= 0x7E) w[n++] = ascii_upper(c);
        if (c >= 0x80)
            for (const char* b = CP437_BASE_LETTERS[c - 0x80]; *b && n < METAPH_NAME_MAX; ++b)
                w[n++] = ascii_upper(static_cast<unsigned char>(*b));
    }
    if (n == 0) return -1;

    // Initial letters. A dropped letter leaves an empty position.
    int start = 0;
    if ((w[0] == 'A' && w[1] == 'E') || ((w[0] == 'G' || w[0] == 'K' || w[0] == 'P') && w[1] == 'N') ||
        (w[0] == 'W' && w[1] == 'R')) {
        w[0] = 0;
        start = 1;
    } else if (w[0] == 'W' && w[1] == 'H') {
        // The W moves into the place of the dropped H.
        w[1] = 'W';
        w[0] = 0;
        start = 1;
    } else if (w[0] == 'X') {
        w[0] = 'S';
    }

    char built[METAPH_KEY_MAX + 1];
    key_builder k{built, mode == METAPH_COMPARE ? key : nullptr, 0, false};
    bool after_x = false;
    for (int i = start; i < n && k.len < METAPH_KEY_MAX && !k.differs; ++i) {
        char c = w[i];
        char prev = w[i - 1];
        char next = w[i + 1];
        char next2 = w[i + 2];
        if (after_x) {
            // The character after an X coded as K is kept as it stands.
            after_x = false;
            append(k, c);
            continue;
        }
        if (!ascii_alnum(c)) {
            append(k, c);
            continue;
        }
        if (c == prev && c != 'C') continue;
        if (class_of(c) & METAPH_SAME) {
            append(k, c);
            continue;
        }
        if (vowel(c)) {
            if (i == start) append(k, c);
            continue;
        }
        switch (c) {
        case 'B':
            if (!(i == n - 1 && prev == 'M')) append(k, 'B');
            break;
        case 'C':
            if (prev == 'S' && front(next)) break;
            if (next == 'I' && next2 == 'A')
                append(k, 'X');
            else if (front(next))
                append(k, 'S');
            else if (next != 'H')
                append(k, 'K');
            else if ((i == start && !vowel(next2)) || prev == 'S')
                append(k, 'K');
            else
                append(k, 'X');
            break;
        case 'D': append(k, next == 'G' && front(next2) ? 'J' : 'T'); break;
        case 'G': {
            bool silent = (next == 'H' && !vowel(next2)) || (next == 'N' && i + 1 == n - 1) ||
                          (next == 'N' && next2 == 'E' && w[i + 3] == 'D') || (prev == 'D' && front(next));
            if (!silent)
                append(k, front(next) && next2 != 'G' ? 'J' : 'K');
            else if (next == 'H' && !(class_of(w[i - 3]) & METAPH_NO_GH_F) && w[i - 4] != 'H')
                append(k, 'F');
            break;
        }
        case 'H':
            if (class_of(prev) & METAPH_H_SILENT) break;
            if (vowel(prev) && !vowel(next)) break;
            append(k, 'H');
            break;
        case 'K':
            if (prev != 'C') append(k, 'K');
            break;
        case 'P': append(k, next == 'H' ? 'F' : 'P'); break;
        case 'Q': append(k, 'K'); break;
        case 'S': append(k, next == 'H' || (next == 'I' && (next2 == 'O' || next2 == 'A')) ? 'X' : 'S'); break;
        case 'T':
            if (next == 'I' && (next2 == 'O' || next2 == 'A'))
                append(k, 'X');
            else if (next == 'H')
                append(k, 'O');  // TH is written as the letter O
            else if (!(next == 'C' && next2 == 'H'))
                append(k, 'T');
            break;
        case 'V': append(k, 'F'); break;
        case 'W':
            if (i == start || vowel(prev)) append(k, 'W');
            break;
        case 'X':
            append(k, 'K');
            after_x = true;
            break;
        case 'Y':
            if (!vowel(next)) append(k, 'Y');
            break;
        case 'Z': append(k, 'S'); break;
        default: break;  // digits give nothing
        }
    }

    if (mode == METAPH_COMPARE) return !k.differs && key[k.len] == 0 ? 0 : -1;
    for (int j = 0; j < k.len; ++j) key[j] = built[j];
    key[k.len] = 0;
    return 0;
}
