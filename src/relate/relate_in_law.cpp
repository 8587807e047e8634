// Relationships by marriage: when two persons share no ancestor, the nearest
// blood relationship between one of them and a spouse of the other, named as
// the in-law, step or "WIFE OF" words it makes.
#include <cstdio>
#include <cstring>
#include <vector>

#include "db/database.h"
#include "db/partners.h"
#include "relate/relate.h"
#include "relate/relate_internal.h"

namespace {

// A spouse with the words of both partners of that marriage.
struct spouse_of {
    int id;
    int words;        // the spouse's
    int owner_words;  // those of the person whose spouse it is
};

// The spouses of a person, from the families it is a partner in.
std::vector<spouse_of> collect_spouses(int person) {
    get_person(person);
    indiv_rec owner = cur_person;
    std::vector<spouse_of> spouses;
    std::vector<bool> in_husband_slot;
    for (int s = 0, slots = person_spouse_slots(owner); s < slots; ++s) {
        int family = person_spouse_family(owner, s);
        if (family < 0) continue;
        get_family(family);
        int husband = family_husband(cur_family), wife = family_wife(cur_family);
        if (husband != person && wife != person) continue;
        bool as_husband = spouse_is_husband(cur_family, person, recorded_male(owner));
        int other = family_other_partner(cur_family, person, recorded_male(owner));
        if (other <= 0) continue;
        in_husband_slot.push_back(as_husband);
        spouses.push_back({other, 0, partner_words(owner, !as_husband)});
    }
    for (std::size_t s = 0; s < spouses.size(); ++s) {
        get_person(spouses[s].id);
        spouses[s].words = partner_words(cur_person, in_husband_slot[s]);
    }
    return spouses;
}

// The table of a spouse, in a table of its own so that both persons'
// tables stay as the blood search left them.
held_id spouse_ancestors[ANCESTOR_TABLE_SIZE];

void fill_spouse_table(int id) {
    std::memset(spouse_ancestors, 0, sizeof spouse_ancestors);
    spouse_ancestors[1] = static_cast<held_id>(id);
    fill_ancestor_table(spouse_ancestors);
}

// Blood words without a cousin's trailing blank, to be joined with others.
void joined_words(char* text, std::size_t size, int a, int b, int words, bool half) {
    relationship_words(text, size, a, b, words, half);
    std::size_t n = std::strlen(text);
    if (n > 0 && text[n - 1] == ' ') text[n - 1] = '\0';
}

// The words for the nearest cases, by side (0: the first person is the
// partner of a blood relative of the second; 1: a blood relative of a
// partner of the second) and by case (a parent, a child, a sibling), in the
// order of the kinds of words: female, male, neutral.
const char* const NEAR_WORDS[2][3][3] = {
    {{"STEPMOTHER", "STEPFATHER", "STEPPARENT"},
     {"DAUGHTER-IN-LAW", "SON-IN-LAW", "CHILD-IN-LAW"},
     {"SISTER-IN-LAW", "BROTHER-IN-LAW", "SIBLING-IN-LAW"}},
    {{"MOTHER-IN-LAW", "FATHER-IN-LAW", "PARENT-IN-LAW"},
     {"STEPDAUGHTER", "STEPSON", "STEPCHILD"},
     {"SISTER-IN-LAW", "BROTHER-IN-LAW", "SIBLING-IN-LAW"}},
};
const char* const PARTNER_WORDS[3] = {"WIFE", "HUSBAND", "SPOUSE"};

// a is the distance of the blood relative on the first person's side (the
// relative married to the first person, or the first person), b the other's;
// first is the first person's words (on side 0 those it has in that
// marriage), partner those of the one married on that side.
void by_marriage_words(char* text, std::size_t size, int side, int a, int b, int first, int partner, bool half) {
    int near = a == 0 && b == 1 ? 0 : a == 1 && b == 0 ? 1 : a == 1 && b == 1 ? 2 : -1;
    if (near >= 0) {
        std::snprintf(text, size, "%s", NEAR_WORDS[side][near][first]);
        return;
    }
    char blood[64];
    joined_words(blood, sizeof blood, a, b, side == 0 ? partner : first, half);
    if (side == 0)
        std::snprintf(text, size, "%s OF %s", PARTNER_WORDS[first], blood);
    else
        std::snprintf(text, size, "%s OF %s", blood, PARTNER_WORDS[partner]);
}

}  // namespace

bool in_law_words(char* text, std::size_t size) {
    int first = first_ancestors[1], second = second_ancestors[1];
    if (first <= 0 || second <= 0 || size == 0) return false;
    int best = -1;  // the sum of both distances of the nearest found

    // Side 0: a spouse of the first person related to the second; side 1:
    // the first person related to a spouse of the second.
    for (int side = 0; side < 2; ++side) {
        std::vector<spouse_of> spouses = collect_spouses(side == 0 ? first : second);
        for (std::size_t s = 0; s < spouses.size(); ++s) {
            // The two are married (recorded on either one's side): the first
            // person's word in that marriage.
            int first_in_marriage = side == 0 ? spouses[s].owner_words : first_words;
            if (spouses[s].id == (side == 0 ? second : first)) {
                std::snprintf(text, size, "%s", PARTNER_WORDS[side == 0 ? first_in_marriage : spouses[s].words]);
                return true;
            }
            fill_spouse_table(spouses[s].id);
            const held_id* mine = side == 0 ? spouse_ancestors : first_ancestors;
            const held_id* theirs = side == 0 ? second_ancestors : spouse_ancestors;
            int a, b;
            bool half;
            if (!nearest_kin(mine, theirs, &a, &b, &half) || (best >= 0 && a + b >= best)) continue;
            best = a + b;
            by_marriage_words(text, size, side, a, b, first_in_marriage, spouses[s].words, half);
        }
    }
    return best >= 0;
}
