// Relationships by marriage: when two persons share no ancestor, the nearest
// blood relationship between one of them and a spouse of the other, named as
// the in-law, step or "WIFE OF" words it makes.
#include <cstdio>
#include <cstring>

#include "db/database.h"
#include "relate/relate.h"
#include "relate/relate_internal.h"

namespace {

struct spouse_of {
    int id;
    bool male;
};

// The spouses of a person, from the families it is a partner in.
int collect_spouses(int person, spouse_of* spouses) {
    get_person(person);
    int families[PERSON_SPOUSE_SLOTS];
    for (int s = 0; s < PERSON_SPOUSE_SLOTS; ++s) families[s] = person_spouse_family(cur_person, s);
    int count = 0;
    for (int s = 0; s < PERSON_SPOUSE_SLOTS; ++s) {
        if (families[s] < 0) continue;
        get_family(families[s]);
        int husband = family_husband(cur_family), wife = family_wife(cur_family);
        int other = husband == person ? wife : husband;
        if (other <= 0 || (husband != person && wife != person)) continue;
        spouses[count++] = {other, other == husband};
    }
    for (int s = 0; s < count; ++s) {
        get_person(spouses[s].id);
        spouses[s].male = cur_person.sex[0] == 'M';
    }
    return count;
}

// The table of a spouse, in a table of its own so that both persons'
// tables stay as the blood search left them.
int16_t spouse_ancestors[ANCESTOR_TABLE_SIZE];

void fill_spouse_table(int id) {
    std::memset(spouse_ancestors, 0, sizeof spouse_ancestors);
    spouse_ancestors[1] = static_cast<int16_t>(id);
    fill_ancestor_table(spouse_ancestors);
}

// Blood words without a cousin's trailing blank, to be joined with others.
void joined_words(char* text, std::size_t size, int a, int b, bool male, bool half) {
    relationship_words(text, size, a, b, male, half);
    std::size_t n = std::strlen(text);
    if (n > 0 && text[n - 1] == ' ') text[n - 1] = '\0';
}

// The words for the nearest cases, by side (0: the first person is the
// partner of a blood relative of the second; 1: a blood relative of a
// partner of the second) and by case (a parent, a child, a sibling), male
// word first.
const char* const NEAR_WORDS[2][3][2] = {
    {{"STEPFATHER", "STEPMOTHER"}, {"SON-IN-LAW", "DAUGHTER-IN-LAW"}, {"BROTHER-IN-LAW", "SISTER-IN-LAW"}},
    {{"FATHER-IN-LAW", "MOTHER-IN-LAW"}, {"STEPSON", "STEPDAUGHTER"}, {"BROTHER-IN-LAW", "SISTER-IN-LAW"}},
};

// a is the distance of the blood relative on the first person's side (the
// relative married to the first person, or the first person), b the other's;
// partner_male is the sex of the one married on that side.
void by_marriage_words(char* text, std::size_t size, int side, int a, int b, bool partner_male, bool half) {
    bool male = first_is_male != 0;
    int near = a == 0 && b == 1 ? 0 : a == 1 && b == 0 ? 1 : a == 1 && b == 1 ? 2 : -1;
    if (near >= 0) {
        std::snprintf(text, size, "%s", NEAR_WORDS[side][near][male ? 0 : 1]);
        return;
    }
    char blood[64];
    joined_words(blood, sizeof blood, a, b, side == 0 ? partner_male : male, half);
    if (side == 0)
        std::snprintf(text, size, "%s OF %s", male ? "HUSBAND" : "WIFE", blood);
    else
        std::snprintf(text, size, "%s OF %s", blood, partner_male ? "HUSBAND" : "WIFE");
}

}  // namespace

bool in_law_words(char* text, std::size_t size) {
    int first = first_ancestors[1], second = second_ancestors[1];
    if (first <= 0 || second <= 0 || size == 0) return false;
    spouse_of spouses[PERSON_SPOUSE_SLOTS];
    int best = -1;  // the sum of both distances of the nearest found

    // Side 0: a spouse of the first person related to the second; side 1:
    // the first person related to a spouse of the second.
    for (int side = 0; side < 2; ++side) {
        int count = collect_spouses(side == 0 ? first : second, spouses);
        for (int s = 0; s < count; ++s) {
            // The two are married (recorded on either one's side).
            if (spouses[s].id == (side == 0 ? second : first)) {
                std::snprintf(text, size, "%s", first_is_male ? "HUSBAND" : "WIFE");
                return true;
            }
            fill_spouse_table(spouses[s].id);
            const int16_t* mine = side == 0 ? spouse_ancestors : first_ancestors;
            const int16_t* theirs = side == 0 ? second_ancestors : spouse_ancestors;
            int a, b;
            bool half;
            if (!nearest_kin(mine, theirs, &a, &b, &half) || (best >= 0 && a + b >= best)) continue;
            best = a + b;
            by_marriage_words(text, size, side, a, b, spouses[s].male, half);
        }
    }
    return best >= 0;
}
