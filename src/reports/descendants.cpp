// The descendants register, built depth first from the person's families.
#include "reports/descendants.h"

#include <algorithm>
#include <map>

#include "dates/dates.h"
#include "db/database.h"
#include "db/partners.h"

namespace {

constexpr int INDENT_PER_GENERATION = 2;
// The indent stops growing at generation 11, where 2 * (11 - 1) reaches 20; deeper rows are told
// apart by their numbers alone.
constexpr int INDENT_MAX = 20;

// Points at the vector local to descendants_register, and only while that call runs; add_person
// must not be called outside it.
std::vector<register_row>* rows;
std::map<int, std::string> numbered;  // persons listed so far, by their number

// "Ann Kin 1850-1920" of the person in cur_person.
std::string name_and_years() {
    char years[16];
    person_years(cur_person, years, sizeof years);
    std::string text = cur_person.given_names;
    if (cur_person.surname[0]) text += std::string(text.empty() ? "" : " ") + cur_person.surname;
    if (years[0]) text += std::string("  ") + years;
    return text;
}

// A family's partner and children copied out of cur_family, which the next get_family overwrites.
struct family_of_person {
    int spouse;
    std::vector<int> children;
};

void add_person(int person, const std::string& number, int generation) {
    std::string indent(std::min(INDENT_MAX, INDENT_PER_GENERATION * (generation - 1)), ' ');
    get_person(person);
    auto seen = numbered.find(person);
    if (seen != numbered.end()) {
        rows->push_back({person, indent + number + " " + name_and_years() + "  (see " + seen->second + ")"});
        return;
    }
    // Entered before the children are walked, so a person who turns up among his own descendants
    // gets a "see" row and the recursion ends.
    numbered[person] = number;
    rows->push_back({person, indent + number + " " + name_and_years()});
    // A copy is needed because cur_person is a shared record: name_and_years reads it, and
    // get_person refills it for each spouse and child.
    indiv_rec self = cur_person;
    std::vector<family_of_person> families;
    for (int slot = 0, slots = person_spouse_slots(self); slot < slots; ++slot) {
        int family = person_spouse_family(self, slot);
        if (family <= 0) continue;
        get_family(family);
        family_of_person f{family_other_partner(cur_family, person, recorded_male(self)), {}};
        for (int c = 0, children = family_child_slots(cur_family); c < children; ++c)
            if (family_child(cur_family, c) > 0) f.children.push_back(family_child(cur_family, c));
        families.push_back(f);
    }
    for (const family_of_person& f : families) {
        if (f.spouse <= 0) continue;
        get_person(f.spouse);
        // The blanks match the number and the space after it, so "sp." starts under the
        // descendant's name: four blanks below "1.2 ".
        rows->push_back({f.spouse, indent + std::string(number.size() + 1, ' ') + "sp. " + name_and_years()});
    }
    // The count runs on through all the families: two children of a first marriage and one of a
    // second become 1.1, 1.2 and 1.3.
    int child_number = 0;
    for (const family_of_person& f : families)
        for (int child : f.children)
            add_person(child, number + "." + std::to_string(++child_number), generation + 1);
}

}  // namespace

std::vector<register_row> descendants_register(int person) {
    std::vector<register_row> found;
    rows = &found;
    numbered.clear();
    add_person(person, "1", 1);
    rows = nullptr;
    numbered.clear();
    return found;
}
