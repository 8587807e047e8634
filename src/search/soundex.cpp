// American Soundex: the first letter, then the digits of the consonants that
// follow, letters of one digit side by side (or across H and W) counted once,
// vowels and Y parting them; padded with zeros to four characters.
#include "search/soundex.h"

namespace {

//                               ABCDEFGHIJKLMNOPQRSTUVWXYZ
constexpr char SOUNDEX_DIGITS[] = "01230120022455012623010202";

char upper_letter(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return c >= 'A' && c <= 'Z' ? c : 0;
}

}  // namespace

void soundex(const char* name, int length, char code[SOUNDEX_SIZE]) {
    int n = 0;
    char last = 0;  // the digit of the letter before, '0' after a vowel
    for (int k = 0; k < length && name[k] && n < SOUNDEX_SIZE - 1; ++k) {
        char c = upper_letter(name[k]);
        if (c == 0) continue;
        char digit = SOUNDEX_DIGITS[c - 'A'];
        if (n == 0) {
            code[n++] = c;
        } else if (digit != '0' && digit != last) {
            code[n++] = digit;
        }
        // H and W do not part two letters of the same digit; vowels do.
        if (c != 'H' && c != 'W') last = digit;
    }
    if (n > 0)
        while (n < SOUNDEX_SIZE - 1) code[n++] = '0';
    code[n] = 0;
}
