// The partners of a family and the words that name a person.
#include "db/partners.h"

#include "db/database.h"

bool spouse_is_husband(const fam_rec& family, int person, bool person_is_male) {
    // An empty slot holds 0, so the id must be positive before it is compared, or person 0 would
    // match a missing husband. With husband 12 and wife 15, person 12 gives false here, and
    // family_other_partner then returns 15.
    if (person > 0 && family_husband(family) == person) return false;
    if (person > 0 && family_wife(family) == person) return true;
    return !person_is_male;
}

int family_other_partner(const fam_rec& family, int person, bool person_is_male) {
    return spouse_is_husband(family, person, person_is_male) ? family_husband(family) : family_wife(family);
}

namespace {

// The words of the recorded sex, WORDS_NEUTRAL when none is recorded.
int sex_words(const indiv_rec& p) {
    if (p.sex[0] == 'M') return WORDS_MALE;
    if (p.sex[0] == 'F') return WORDS_FEMALE;
    return WORDS_NEUTRAL;
}

}  // namespace

int partner_words(const indiv_rec& p, bool as_husband) {
    int words = sex_words(p);
    if (words != WORDS_NEUTRAL) return words;
    return as_husband ? WORDS_MALE : WORDS_FEMALE;
}

const char* possessive_word(int words) { return words == WORDS_MALE ? "his" : words == WORDS_FEMALE ? "her" : "their"; }

int person_words(const indiv_rec& p, int id) {
    int words = sex_words(p);
    // An id of 0 would match the empty slot of a family below, so it keeps the neutral words.
    if (words != WORDS_NEUTRAL || id <= 0) return words;
    // get_family overwrites cur_family, so every way out of the loop must reach the restore below.
    fam_rec kept = cur_family;
    for (int slot = 0, slots = person_spouse_slots(p); slot < slots; ++slot) {
        int family = person_spouse_family(p, slot);
        // A slot of -1 ends the list, while 0 only skips that slot.
        if (family == -1) break;
        if (family <= 0) continue;
        get_family(family);
        if (family_husband(cur_family) == id) {
            words = WORDS_MALE;
            break;
        }
        // A family naming the person in neither slot decides nothing, and the next one is tried.
        if (family_wife(cur_family) == id) {
            words = WORDS_FEMALE;
            break;
        }
    }
    cur_family = kept;
    return words;
}
