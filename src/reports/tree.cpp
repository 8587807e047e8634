// The whole tree read into memory: ind.idx walked in id order with the
// records read as they lie in indiv.dta, then each family fetched by id.
#include "reports/tree.h"

#include <cstdlib>
#include <cstring>

#include "db/database.h"

std::vector<indiv_rec> tree_persons;
std::vector<fam_rec> tree_families;
std::vector<int> tree_person_ids;
std::vector<int> tree_family_ids;

namespace {

// An index key as an id: plain decimal digits from 1 to MAX_RECORD_ID, else 0.
int key_as_id(const char* key) {
    char* end = nullptr;
    long n = std::strtol(key, &end, 10);
    return end != key && *end == 0 && n > 0 && n <= MAX_RECORD_ID ? static_cast<int>(n) : 0;
}

indiv_rec empty_person() {
    clear_person();
    return cur_person;
}

fam_rec empty_family() {
    clear_family();
    return cur_family;
}

}  // namespace

void load_tree() {
    tree_persons.assign(MAX_RECORD_ID + 1, empty_person());
    tree_families.assign(MAX_RECORD_ID + 1, empty_family());
    tree_person_ids.clear();
    tree_family_ids.clear();
    index_first(&ind_index);
    while (index_next(&person_entry, &ind_index) == 1) {
        int id = key_as_id(person_entry.key);
        if (id == 0 || read_person_walking(person_entry.data) != 1) continue;
        // A key found twice keeps its first record, as the fetch by id does.
        if (!tree_person_ids.empty() && tree_person_ids.back() >= id) continue;
        tree_persons[id] = cur_person;
        tree_person_ids.push_back(id);
    }
    // The fetches below move the index's cursor: the ids are taken first.
    index_first(&fam_index);
    while (index_next(&family_entry, &fam_index) == 1) {
        int id = key_as_id(family_entry.key);
        if (id != 0 && (tree_family_ids.empty() || tree_family_ids.back() < id)) tree_family_ids.push_back(id);
    }
    for (int id : tree_family_ids) {
        get_family(id);
        tree_families[id] = cur_family;
    }
}

namespace {

const fam_rec* parent_family_of(int person) {
    if (person <= 0 || person > MAX_RECORD_ID) return nullptr;
    int family = person_parent_family(tree_persons[person]);
    return family > 0 && family <= MAX_RECORD_ID ? &tree_families[family] : nullptr;
}

}  // namespace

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
    if (person <= 0 || person > MAX_RECORD_ID) return "nobody";
    const indiv_rec& p = tree_persons[person];
    std::string name = p.given_names;
    if (p.surname[0]) name += std::string(name.empty() ? "" : " ") + p.surname;
    return name + " (" + std::to_string(person) + ")";
}
