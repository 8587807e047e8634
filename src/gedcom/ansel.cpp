// ANSEL (ANSI/NISO Z39.47) with the additions GEDCOM makes to it: the
// characters of the bytes above 127. 0xE0 to 0xFE are combining marks,
// written before the letter they belong to.
#include "gedcom/charset.h"

namespace {

// A row for each eight codes, named beside it: kept as written.
// clang-format off
// From 0xA1; 0 where the standard assigns nothing.
const char32_t ansel_upper[] = {
    0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9, 0x00B7,  // A1-A8: L, O, D with stroke, Thorn, AE, OE, soft sign, middle dot
    0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, 0,               // A9-AF: flat, registered, plus-minus, O and U hook, alif
    0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA,  // B0-B7: ayn, l, o, d with stroke, thorn, ae, oe, hard sign
    0x0131, 0x00A3, 0x00F0, 0,      0x01A1, 0x01B0, 0x25A1, 0x25A0,  // B8-BF: dotless i, pound, eth, o and u hook; GEDCOM's boxes
    0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF,  // C0-C7: degree, script l, phono copyright, copyright, sharp, inverted ? and !, eszett
    0x20AC, 0,      0,      0,      0,      0x0065, 0x006F, 0x00DF,  // C8-CF: euro; GEDCOM's midline e and o, and eszett
    0,      0,      0,      0,      0,      0,      0,      0,       // D0-D7
    0,      0,      0,      0,      0,      0,      0,      0,       // D8-DF
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,  // E0-E7: hook above, grave, acute, circumflex, tilde, macron, breve, dot above
    0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,  // E8-EF: diaeresis, caron, ring, ligature halves, comma above right, double acute, candrabindu
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326,  // F0-F7: cedilla, ogonek, dot below, diaeresis below, ring below, double and single underline, comma below
    0x031C, 0x032E, 0xFE22, 0xFE23, 0x0338, 0,      0x0313,          // F8-FE: left half ring, breve below, double tilde halves, GEDCOM's slash, -, comma above
};
// clang-format on
static_assert(sizeof ansel_upper / sizeof ansel_upper[0] == 0xFE - 0xA1 + 1);

}  // namespace

char32_t ged_ansel_char(unsigned char b) {
    if (b < 0xA1 || b == 0xFF) return 0;
    return ansel_upper[b - 0xA1];
}
