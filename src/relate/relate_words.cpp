// The relationship words for two generation distances.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "db/partners.h"
#include "relate/relate.h"
#include "relate/relate_internal.h"
#include "ui/output.h"

namespace {

// The words of each relationship: female, male, neutral.
const char* const CHILD_WORDS[3] = {"DAUGHTER", "SON", "CHILD"};
const char* const PARENT_WORDS[3] = {"MOTHER", "FATHER", "PARENT"};
const char* const SIBLING_WORDS[3] = {"SISTER", "BROTHER", "SIBLING"};
const char* const SIBLING_CHILD_WORDS[3] = {"NIECE", "NEPHEW", "SIBLING'S CHILD"};
const char* const PARENT_SIBLING_WORDS[3] = {"AUNT", "UNCLE", "PARENT'S SIBLING"};

// A word kind from outside the three reads as neutral.
int word_index(int words) { return words == WORDS_FEMALE || words == WORDS_MALE ? words : WORDS_NEUTRAL; }

void append(char* text, std::size_t size, const char* word) {
    std::size_t used = std::strlen(text);
    if (used < size) std::snprintf(text + used, size - used, "%s", word);
}

// Distances come from nine-generation tables (at most 8), so the word tables
// suffice there; a larger distance from another caller gets a numbered word
// rather than a read past the table.
void append_ordinal(char* text, std::size_t size, int index) {
    if (index >= 0 && index < 8) {
        append(text, size, cousin_ordinals[index]);
        return;
    }
    char word[16];
    std::snprintf(word, sizeof word, "%dTH", index + 1);
    append(text, size, word);
}

void append_removal(char* text, std::size_t size, int index) {
    append(text, size, "- ");
    if (index >= 0 && index < 8) {
        append(text, size, removal_words[index]);
    } else {
        char word[16];
        std::snprintf(word, sizeof word, "%d", index + 1);
        append(text, size, word);
    }
    append(text, size, " ");
}

// The generations between an ancestor and the descendant, as a prefix:
// nothing for a parent, GRAND, GREAT-GRAND, then SECOND GREAT-GRAND and on.
void append_greats(char* text, std::size_t size, int d) {
    if (d == 2) {
        append(text, size, "GRAND ");
    } else if (d == 3) {
        append(text, size, "GREAT-GRAND ");
    } else if (d >= 4) {
        append_ordinal(text, size, d - 3);
        append(text, size, " GREAT-GRAND ");
    }
}

}  // namespace

void relationship_words(char* text, std::size_t size, int a, int b, int words, bool half) {
    if (size == 0) return;
    int w = word_index(words);
    text[0] = '\0';
    int d = std::abs(a - b);
    if (a == 0 && b == 0) {
        // A person set beside himself: no kinship word applies.
        append(text, size, "SAME PERSON");
        return;
    }
    if (a == 0 || b == 0) {
        append_greats(text, size, d);
        append(text, size, a != 0 ? CHILD_WORDS[w] : PARENT_WORDS[w]);
        return;
    }
    if (half) append(text, size, "HALF-");
    if (a == 1 || b == 1) {
        if (a == 1 && b == 1) {
            append(text, size, SIBLING_WORDS[w]);
            return;
        }
        append_greats(text, size, d);
        append(text, size, a > b ? SIBLING_CHILD_WORDS[w] : PARENT_SIBLING_WORDS[w]);
        return;
    }
    append_ordinal(text, size, (a < b ? a : b) - 2);
    append(text, size, " COUSIN ");
    if (d != 0) {
        append_removal(text, size, d - 1);
        if (d > 2) append(text, size, "TIMES ");
        append(text, size, "REMOVED ");
    }
}

void name_relationship(int a, int b, int mode, bool half) {
    if (mode == RELATE_DETAIL && a >= 2 && b >= 2) out_printf(", %s", possessive_word(described_words));
    char words[80];
    relationship_words(words, sizeof words, a, b, first_words, half);
    out_printf(" %s", words);
}
