// The tree's mistakes from the whole tree in memory. A date counts only when
// it is a plain date (a day, a month or a year without a qualifier such as
// ABT or BEF): it stands for the days from its first to its last, and a row
// is made only where every day of those ranges says the same.
#include "reports/mistakes.h"

#include <algorithm>
#include <cstdint>

#include "dates/dates.h"
#include "db/partners.h"
#include "reports/tree.h"

namespace {

constexpr int PARENT_AGE_MIN = 12;
constexpr int MARRIAGE_AGE_MIN = 14;
constexpr int AGE_MAX = 110;

// The first and last day a date text can mean (a day, or every day of a bare
// year); first 0 when it means none we can reckon with.
struct day_range {
    int32_t first = 0, last = 0;
    bool known() const { return first != 0; }
};

day_range range_of(const char* text) {
    day_range r;
    int month, day, year;
    if (!text[0] || parse_date(text, &month, &day, &year) != 1 || !date_year_usable(year)) return r;
    if (month >= 1) {
        r.first = r.last = day_number(day, month, year);
    } else {  // a bare year
        r.first = day_number(1, 1, year);
        r.last = day_number(31, 12, year);
    }
    return r;
}

struct life {
    day_range born, died;
};
std::vector<life> lives;  // by the person's place in the tree

// The life of a person, none known for an id outside the database.
const life& life_of(int person) {
    static const life unknown{};
    int slot = tree_person_slot(person);
    return slot >= 0 ? lives[slot] : unknown;
}

// Whether later comes fewer than years whole years after earlier (or before it).
bool under_years(int32_t earlier, int32_t later, int years) {
    return later < earlier || age_in_years(earlier, later) < years;
}

std::vector<mistake_row>* rows;

const char* possessive_of(int person) { return possessive_word(person_words(tree_person(person), person)); }
const char* subject_of(int person) {
    int words = person_words(tree_person(person), person);
    return words == WORDS_MALE ? "he" : words == WORDS_FEMALE ? "she" : "they";
}

void add(mistake_kind kind, int person, int other, const std::string& text) {
    rows->push_back({kind, person, other, tree_name(person) + ": " + text});
}

void check_life(int id) {
    const life& l = life_of(id);
    if (l.born.known() && l.died.known()) {
        if (l.died.last < l.born.first)
            add(DEATH_BEFORE_BIRTH, id, 0, std::string("died before ") + subject_of(id) + " was born");
        else if (!under_years(l.born.last, l.died.first, AGE_MAX + 1))
            add(AGE_OVER_110, id, 0,
                "died at " + std::to_string(age_in_years(l.born.last, l.died.first)) + ", over 110");
    }
}

void check_birth_against_parents(int child, int father, int mother) {
    const day_range& born = life_of(child).born;
    if (!born.known()) return;
    for (int parent : {father, mother}) {
        if (parent == 0) continue;
        const life& p = life_of(parent);
        const char* role = parent == father ? "father" : "mother";
        if (p.born.known() && under_years(p.born.first, born.last, PARENT_AGE_MIN))
            add(CHILD_BEFORE_PARENT_12, child, parent,
                std::string("born before ") + possessive_of(child) + " " + role + " " + tree_name(parent) + " was 12");
    }
    if (mother && life_of(mother).died.known() && born.first > life_of(mother).died.last)
        add(CHILD_AFTER_MOTHER_DIED, child, mother,
            std::string("born after ") + possessive_of(child) + " mother " + tree_name(mother) + " died");
    if (father && life_of(father).died.known() && born.first > life_of(father).died.last &&
        !under_years(life_of(father).died.last, born.first, 1))
        add(CHILD_AFTER_FATHER_DIED, child, father,
            std::string("born more than a year after ") + possessive_of(child) + " father " + tree_name(father) +
                " died");
}

void check_marriage(int family) {
    const fam_rec& f = tree_family(family);
    day_range married = range_of(f.marriage_date);
    if (!married.known()) return;
    int husband = family_husband(f), wife = family_wife(f);
    for (int partner : {husband, wife}) {
        if (partner <= 0) continue;
        int spouse = partner == husband ? wife : husband;
        std::string whom = spouse > 0 ? " " + tree_name(spouse) : "";
        const life& p = life_of(partner);
        if (p.born.known() && under_years(p.born.first, married.last, MARRIAGE_AGE_MIN))
            add(MARRIED_BEFORE_14, partner, spouse > 0 ? spouse : 0,
                "married" + whom + " before " + subject_of(partner) + " was 14");
        if (p.died.known() && married.first > p.died.last)
            add(MARRIED_AFTER_DEATH, partner, spouse > 0 ? spouse : 0,
                "married" + whom + " after " + subject_of(partner) + " died");
    }
}

void check_family(int family) {
    const fam_rec& f = tree_family(family);
    int husband = family_husband(f), wife = family_wife(f);
    std::vector<int> children;
    for (int slot = 0, slots = family_child_slots(f); slot < slots; ++slot) {
        int child = family_child(f, slot);
        if (child <= 0) continue;
        if (std::find(children.begin(), children.end(), child) != children.end()) {
            add(CHILD_TWICE, child,
                husband > 0 ? husband
                : wife > 0  ? wife
                            : 0,
                "a child twice in the family of " + tree_name(husband) + " and " + tree_name(wife));
            continue;
        }
        children.push_back(child);
    }
    if (husband > 0 && wife > 0 && !children.empty()) {
        char h = tree_person(husband).sex[0], w = tree_person(wife).sex[0];
        if ((h == 'M' || h == 'F') && h == w)
            add(SAME_SEX_PARENTS, husband, wife,
                "recorded as father and " + tree_name(wife) + " as mother of " + tree_name(children[0]) + ", both " +
                    (h == 'M' ? "men" : "women"));
    }
}

// The parent links walked depth first from every person; meeting again a
// person still on the walk's path closes a cycle, reported once, at the
// person of the cycle met first. A parent outside the database has no
// parents of its own, so it closes no cycle and is not walked.
void check_cycles() {
    enum : uint8_t { UNSEEN, ON_PATH, DONE };
    std::vector<uint8_t> state(tree_person_ids.size(), UNSEEN);  // by place in the tree
    struct step {
        int person;
        int next_parent;  // 0 father, 1 mother, 2 both walked
    };
    std::vector<step> path;
    for (std::size_t start = 0; start < tree_person_ids.size(); ++start) {
        if (state[start] != UNSEEN) continue;
        path.push_back({tree_person_ids[start], 0});
        state[start] = ON_PATH;
        while (!path.empty()) {
            step& s = path.back();
            if (s.next_parent == 2) {
                state[tree_person_slot(s.person)] = DONE;
                path.pop_back();
                continue;
            }
            int parent = s.next_parent++ == 0 ? tree_father(s.person) : tree_mother(s.person);
            int parent_slot = tree_person_slot(parent);
            if (parent_slot < 0) continue;
            if (state[parent_slot] == ON_PATH) {
                int generations = 0;
                for (auto at = path.rbegin(); at != path.rend() && at->person != parent; ++at) ++generations;
                add(OWN_ANCESTOR, parent, s.person,
                    std::string("is ") + possessive_of(parent) + " own ancestor, " + std::to_string(generations + 1) +
                        (generations == 0 ? " generation up" : " generations up"));
            } else if (state[parent_slot] == UNSEEN) {
                state[parent_slot] = ON_PATH;
                path.push_back({parent, 0});
            }
        }
    }
}

}  // namespace

std::vector<mistake_row> find_mistakes() {
    load_tree();
    std::vector<mistake_row> found;
    rows = &found;
    lives.clear();
    lives.reserve(tree_persons.size());
    for (const indiv_rec& p : tree_persons) lives.push_back({range_of(p.birth_date), range_of(p.death_date)});
    for (int id : tree_person_ids) {
        check_life(id);
        check_birth_against_parents(id, tree_father(id), tree_mother(id));
    }
    for (int family : tree_family_ids) {
        check_marriage(family);
        check_family(family);
    }
    check_cycles();
    std::stable_sort(found.begin(), found.end(), [](const mistake_row& a, const mistake_row& b) {
        return a.person != b.person ? a.person < b.person : a.kind < b.kind;
    });
    rows = nullptr;
    return found;
}
