// Characters to PC text: the PC set's own code where it has the character,
// else the letter without its marks or a stand-in from the tables.
#include <algorithm>

#include "gedcom/charset.h"
#include "platform/cp437.h"

namespace {

// Unicode to PC code for the PC set's upper half, sorted by Unicode.
struct pc_code {
    char32_t cp;
    unsigned char code;
};
pc_code upper_half[128];
bool upper_half_made;

void make_upper_half() {
    for (int code = 0x80; code < 256; ++code)
        upper_half[code - 0x80] = {CP437_TO_UNICODE[code], static_cast<unsigned char>(code)};
    std::sort(upper_half, upper_half + 128, [](const pc_code& a, const pc_code& b) { return a.cp < b.cp; });
    upper_half_made = true;
}

// Builds the table on first use; -1 cannot clash with a code, as those run from 0x80 to 0xFF.
int upper_code(char32_t cp) {
    if (!upper_half_made) make_upper_half();
    auto it = std::lower_bound(upper_half, upper_half + 128, cp, [](const pc_code& a, char32_t v) { return a.cp < v; });
    return it != upper_half + 128 && it->cp == cp ? it->code : -1;
}

}  // namespace

int ged_pc_text(char32_t cp, unsigned char* out) {
    if (cp < 0x80) {
        out[0] = static_cast<unsigned char>(cp);
        return 1;
    }
    // A Greek letter is romanised with its word, though the PC set has a few
    // of them as signs (π, Σ, ε): a name is not spelt half in Greek.
    if (cp >= 0x0370 && cp <= 0x03FF) return -1;
    int code = upper_code(cp);
    if (code >= 0) {
        out[0] = static_cast<unsigned char>(code);
        return 1;
    }
    auto it = std::lower_bound(GED_FOLDS, GED_FOLDS + GED_FOLD_COUNT, cp,
                               [](const ged_fold& f, char32_t v) { return f.cp < v; });
    if (it == GED_FOLDS + GED_FOLD_COUNT || it->cp != cp) return -1;
    int n = 0;
    for (const char* t = it->text; *t && n < GED_PC_TEXT_MAX; ++t) out[n++] = static_cast<unsigned char>(*t);
    return n;
}

char32_t ged_compose(char32_t base, char32_t mark) {
    auto it = std::lower_bound(
        GED_PAIRS, GED_PAIRS + GED_PAIR_COUNT, ged_pair{base, mark, 0},
        [](const ged_pair& a, const ged_pair& b) { return a.base != b.base ? a.base < b.base : a.mark < b.mark; });
    return it != GED_PAIRS + GED_PAIR_COUNT && it->base == base && it->mark == mark ? it->composed : 0;
}

bool ged_is_combining(char32_t cp) {
    // The last range takes in ANSEL's ligature halves (0xFE20, 0xFE21), which put_ansel holds back
    // as marks.
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x1AB0 && cp <= 0x1AFF) || (cp >= 0x1DC0 && cp <= 0x1DFF) ||
           (cp >= 0x20D0 && cp <= 0x20FF) || (cp >= 0xFE20 && cp <= 0xFE2F);
}
