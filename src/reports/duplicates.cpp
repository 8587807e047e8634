// Likely duplicates: the persons sorted by their two keys, and each run of
// equal keys compared pair by pair.
#include "reports/duplicates.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dates/dates.h"
#include "db/partners.h"
#include "reports/tree.h"
#include "search/metaphone.h"

namespace {

struct keyed_person {
    // Twice METAPH_KEY_MAX + 1 is exactly enough: two full keys, the blank between them and the
    // closing zero.
    char keys[2 * (METAPH_KEY_MAX + 1)];  // the last name's key, a blank, the first given name's
    int id;
    int year;  // of birth (or christening), 0 when unknown
};

// The keys of a person's names; false when the person has no last name or
// no given name to key.
bool key_person(int id, keyed_person* out) {
    const indiv_rec& p = tree_person(id);
    char first[GIVEN_NAMES_BYTES];
    // Only the part before the first blank is keyed, so "Mary Ann" and "Mary" get the same
    // first-name key.
    std::size_t len = std::strcspn(p.given_names, " ");
    std::snprintf(first, sizeof first, "%.*s", static_cast<int>(len), p.given_names);
    char surname_key[METAPH_KEY_MAX + 1], first_key[METAPH_KEY_MAX + 1];
    if (!p.surname[0] || !first[0]) return false;
    if (metaphone(p.surname, surname_key, METAPH_GENERATE) != 0 || metaphone(first, first_key, METAPH_GENERATE) != 0)
        return false;
    // Persons with an empty key would otherwise fall into one run with others whose names merely
    // gave no key either.
    if (!surname_key[0] || !first_key[0]) return false;
    std::snprintf(out->keys, sizeof out->keys, "%s %s", surname_key, first_key);
    out->id = id;
    out->year = year_of_date(p.birth_date);
    if (out->year == 0) out->year = year_of_date(p.chr_date);
    return true;
}

// The person's spouses, as the family screen names them.
std::vector<int> spouses_of(int person) {
    const indiv_rec& p = tree_person(person);
    std::vector<int> spouses;
    for (int slot = 0, slots = person_spouse_slots(p); slot < slots; ++slot) {
        int family = person_spouse_family(p, slot);
        if (family <= 0) continue;
        int spouse = family_other_partner(tree_family(family), person, recorded_male(p));
        if (spouse > 0) spouses.push_back(spouse);
    }
    return spouses;
}

bool spouse_in_common(int a, int b) {
    std::vector<int> of_a = spouses_of(a), of_b = spouses_of(b);
    for (int spouse : of_a)
        if (std::find(of_b.begin(), of_b.end(), spouse) != of_b.end()) return true;
    return false;
}

bool parent_in_common(int a, int b) {
    int fa = tree_father(a), ma = tree_mother(a);
    // Each parent of a is looked for in both places of b, so a parent entered as father in one
    // family and mother in another still matches. The tests of fa and ma keep two unknown parents,
    // both 0, from counting as shared.
    return (fa && (fa == tree_father(b) || fa == tree_mother(b))) ||
           (ma && (ma == tree_father(b) || ma == tree_mother(b)));
}

bool likely_same(const keyed_person& a, const keyed_person& b) {
    // When both years are known they alone decide: 1850 and 1852 pass, 1850 and 1853 do not,
    // whatever relatives the two share.
    if (a.year && b.year) return std::abs(a.year - b.year) <= DUPLICATE_YEAR_SPAN;
    // A year known on one side only rules the pair out; relatives are compared only when both
    // years are missing.
    if (a.year || b.year) return false;
    return parent_in_common(a.id, b.id) || spouse_in_common(a.id, b.id);
}

std::string shown(const keyed_person& p) {
    return tree_name(p.id) + " " + (p.year ? std::to_string(p.year) : std::string("year unknown"));
}

}  // namespace

std::vector<duplicate_pair> find_duplicates() {
    // The tree must be in memory before the loop, since tree_person_ids and the tree_ lookups
    // below are read from it.
    load_tree();
    std::vector<keyed_person> keyed;
    keyed.reserve(tree_person_ids.size());
    for (int id : tree_person_ids) {
        keyed_person k;
        if (key_person(id, &k)) keyed.push_back(k);
    }
    // Sorting by key puts equal keys side by side, which the run search relies on. Ties go by id,
    // so within a run the earlier entry has the lower id and each pair comes out with first below
    // second.
    std::sort(keyed.begin(), keyed.end(), [](const keyed_person& a, const keyed_person& b) {
        int c = std::strcmp(a.keys, b.keys);
        return c != 0 ? c < 0 : a.id < b.id;
    });
    std::vector<duplicate_pair> pairs;
    // A run spans the entries from run up to, but not including, end, and the next one starts at
    // end. A run of three gives the pairs 1-2, 1-3 and 2-3 to compare; a run of one gives none.
    for (std::size_t run = 0, end; run < keyed.size(); run = end) {
        for (end = run + 1; end < keyed.size() && std::strcmp(keyed[end].keys, keyed[run].keys) == 0;) ++end;
        for (std::size_t x = run; x < end; ++x)
            for (std::size_t y = x + 1; y < end; ++y)
                if (likely_same(keyed[x], keyed[y]))
                    pairs.push_back({keyed[x].id, keyed[y].id, shown(keyed[x]) + "  and  " + shown(keyed[y])});
    }
    // The pairs were found in key order; this puts them in the order of their ids.
    std::sort(pairs.begin(), pairs.end(), [](const duplicate_pair& a, const duplicate_pair& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    return pairs;
}
