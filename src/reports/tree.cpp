// The whole tree read into memory: ind.idx walked in id order with the
// records read as they lie in indiv.dta, then each family fetched by id.
#include "reports/tree.h"

#include <algorithm>

#include "db/database.h"
#include "db/records.h"

std::vector<indiv_rec> tree_persons;
std::vector<fam_rec> tree_families;
std::vector<int> tree_person_ids;
std::vector<int> tree_family_ids;

namespace {

// What an id outside the database reads as, made empty in the open format.
indiv_rec absent_person;
fam_rec absent_family;

}  // namespace

void load_tree() {
    clear_person();
    absent_person = cur_person;
    clear_family();
    absent_family = cur_family;
    tree_persons.clear();
    tree_families.clear();
    tree_person_ids.clear();
    tree_family_ids.clear();
    index_first(&ind_index);
    while (index_next(&person_entry, &ind_index) == 1) {
        int id = record_key_id(person_entry.key);
        if (id == 0 || read_person_walking(person_entry.data) != 1) continue;
        // A key found twice keeps its first record, as the fetch by id does.
        if (!tree_person_ids.empty() && tree_person_ids.back() >= id) continue;
        tree_persons.push_back(cur_person);
        tree_person_ids.push_back(id);
    }
    // The fetches below move the index's cursor: the ids are taken first.
    index_first(&fam_index);
    while (index_next(&family_entry, &fam_index) == 1) {
        int id = record_key_id(family_entry.key);
        if (id != 0 && (tree_family_ids.empty() || tree_family_ids.back() < id)) tree_family_ids.push_back(id);
    }
    tree_families.reserve(tree_family_ids.size());
    for (int id : tree_family_ids) {
        get_family(id);
        tree_families.push_back(cur_family);
    }
}

namespace {

int slot_of(const std::vector<int>& ids, int id) {
    auto at = std::lower_bound(ids.begin(), ids.end(), id);
    return at != ids.end() && *at == id ? static_cast<int>(at - ids.begin()) : -1;
}

const fam_rec* parent_family_of(int person) {
    int slot = tree_person_slot(person);
    if (slot < 0) return nullptr;
    int family = tree_family_slot(person_parent_family(tree_persons[slot]));
    return family >= 0 ? &tree_families[family] : nullptr;
}

}  // namespace

int tree_person_slot(int person) { return slot_of(tree_person_ids, person); }
int tree_family_slot(int family) { return slot_of(tree_family_ids, family); }

const indiv_rec& tree_person(int person) {
    int slot = tree_person_slot(person);
    return slot >= 0 ? tree_persons[slot] : absent_person;
}

const fam_rec& tree_family(int family) {
    int slot = tree_family_slot(family);
    return slot >= 0 ? tree_families[slot] : absent_family;
}

int tree_father(int person) {
    const fam_rec* f = parent_family_of(person);
    int id = f ? family_husband(*f) : 0;
    return id > 0 ? id : 0;
}

int tree_mother(int person) {
    const fam_rec* f = parent_family_of(person);
    int id = f ? family_wife(*f) : 0;
    return id > 0 ? id : 0;
}

std::string tree_name(int person) {
    if (person <= 0) return "nobody";
    const indiv_rec& p = tree_person(person);
    std::string name = p.given_names;
    if (p.surname[0]) name += std::string(name.empty() ? "" : " ") + p.surname;
    return name + " (" + std::to_string(person) + ")";
}
