// The relationship words for two generation distances.
#include <cstdio>
#include <cstdlib>

#include "relate/relate.h"
#include "ui/output.h"

namespace {

// Distances come from nine-generation tables (at most 8), so the word tables
// suffice there; a larger distance from another caller gets a numbered word
// rather than a read past the table.
void put_ordinal(const char* fmt, int index) {
    if (index >= 0 && index < 8) {
        out_printf(fmt, cousin_ordinals[index]);
        return;
    }
    char word[16];
    std::snprintf(word, sizeof word, "%dTH", index + 1);
    out_printf(fmt, word);
}

void put_removal(int index) {
    if (index >= 0 && index < 8) {
        out_printf("- %s ", removal_words[index]);
        return;
    }
    out_printf("- %d ", index + 1);
}

// The generations between an ancestor and the descendant, as a prefix:
// nothing for a parent, GRAND, GREAT-GRAND, then SECOND GREAT-GRAND and on.
void put_greats(int d) {
    if (d == 2) {
        out_printf(" GRAND");
    } else if (d == 3) {
        out_printf(" GREAT-GRAND");
    } else if (d >= 4) {
        put_ordinal(" %s", d - 3);
        out_printf(" GREAT-");
        out_printf("GRAND");
    }
}

}  // namespace

void name_relationship(int a, int b, int mode) {
    int d = std::abs(a - b);
    if (a == 0 && b == 0) {
        // A person set beside himself: no kinship word applies.
        out_printf(" SAME PERSON");
        return;
    }
    if (a == 0 || b == 0) {
        put_greats(d);
        if (a != 0)
            out_printf(" %s", first_is_male ? "SON" : "DAUGHTER");
        else
            out_printf(" %s", first_is_male ? "FATHER" : "MOTHER");
        return;
    }
    if (a == 1 || b == 1) {
        if (a == 1 && b == 1) {
            out_printf(" %s", first_is_male ? "BROTHER" : "SISTER");
            return;
        }
        put_greats(d);
        if (a > b)
            out_printf(" %s", first_is_male ? "NEPHEW" : "NIECE");
        else
            out_printf(" %s", first_is_male ? "UNCLE" : "AUNT");
        return;
    }
    if (mode == RELATE_DETAIL) out_printf(", %s", described_is_male ? "his" : "her");
    put_ordinal(" %s COUSIN ", (a < b ? a : b) - 2);
    if (d != 0) {
        put_removal(d - 1);
        if (d > 2) out_printf("TIMES ");
        out_printf("REMOVED ");
    }
}
