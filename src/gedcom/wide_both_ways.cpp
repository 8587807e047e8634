// Links written on one side only, in the wide format: a FAMC whose family
// lists no such child, a CHIL whose person names no parents, a FAMS or a
// HUSB or WIFE that the other record does not repeat. The lists have room
// for any number of links, so every missing side is added but a third
// spouse's: a family names two partners, and the one past them is counted
// as lost. Each record's links are noted as it is written, in the order of
// its record number; a list that grows is written again after the others at
// the end of links.dta, and the records that changed are written again.
#include <algorithm>
#include <utility>

#include "db/manifest.h"
#include "gedcom/gedcom.h"
#include "gedcom/rewrite_links.h"

namespace {

struct wide_person {
    int32_t id, record;
    int32_t spouses_start, spouses_count, parent_family;
    bool male, changed;
    bool listed_by_parents;  // the parent family's list names the person
};

struct wide_family {
    int32_t id, record;
    int32_t husband, wife, children_start, children_count;
    int32_t spouses_lost;  // spouses beyond a husband and a wife
    bool changed;
    bool husband_lists_it, wife_lists_it;  // the partner's list of marriages names the family
};

// Where the record of each id lies among the noted ones, the last written
// with it when there are two. Ids that lie close together are looked up in
// a table by id; a file whose ids are far apart is looked up in a sorted
// list of them, so that memory follows the number of records, not of ids.
struct id_places {
    std::vector<int32_t> by_id;                       // -1 for none
    std::vector<std::pair<int32_t, int32_t>> sorted;  // (id, place) when by_id is empty
    std::vector<int32_t> in_id_order;                 // the places found, by rising id
};

std::vector<wide_person> persons;
std::vector<wide_family> families;
id_places person_places, family_places;
std::vector<std::pair<int32_t, int32_t>> dropped_spouses;  // (person, family): the reader counted the line as lost
std::vector<std::pair<int32_t, int32_t>> added_children;   // (family place, person)
std::vector<std::pair<int32_t, int32_t>> added_marriages;  // (person place, family)
long one_sided[ONE_SIDED_KINDS];

template <class Record>
void find_places(const std::vector<Record>& records, id_places* places) {
    places->by_id.clear();
    places->sorted.clear();
    places->in_id_order.clear();
    int32_t highest = 0;
    for (const Record& r : records) highest = std::max(highest, r.id);
    const auto n = static_cast<int32_t>(records.size());
    if (highest <= 4L * n + 65536) {
        places->by_id.assign(static_cast<size_t>(highest) + 1, -1);
        for (int32_t place = 0; place < n; ++place) places->by_id[records[place].id] = place;
        for (int32_t id = 1; id <= highest; ++id)
            if (places->by_id[id] >= 0) places->in_id_order.push_back(places->by_id[id]);
        return;
    }
    for (int32_t place = 0; place < n; ++place) places->sorted.emplace_back(records[place].id, place);
    std::stable_sort(places->sorted.begin(), places->sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Of the records that share an id, the last written is kept.
    std::vector<std::pair<int32_t, int32_t>> last;
    for (size_t i = 0; i < places->sorted.size(); ++i)
        if (i + 1 == places->sorted.size() || places->sorted[i + 1].first != places->sorted[i].first)
            last.push_back(places->sorted[i]);
    places->sorted = std::move(last);
    for (const auto& entry : places->sorted) places->in_id_order.push_back(entry.second);
}

// The place of the record with the id, -1 when none was written.
int32_t place_of(const id_places& places, int32_t id) {
    if (id < 1) return -1;
    if (!places.by_id.empty()) return id < static_cast<int32_t>(places.by_id.size()) ? places.by_id[id] : -1;
    auto at = std::lower_bound(places.sorted.begin(), places.sorted.end(), std::make_pair(id, int32_t{-1}));
    return at != places.sorted.end() && at->first == id ? at->second : -1;
}

bool spouse_dropped_before(int32_t person, int32_t family) {
    return std::binary_search(dropped_spouses.begin(), dropped_spouses.end(), std::make_pair(person, family));
}

// The family names the person as husband or wife, taking the side of the
// person's sex when it is free, else the other (a couple of one sex); a
// family with both taken keeps the spouses it names and counts the person
// as lost, unless the reader counted that person's line already.
void name_spouse(wide_family& family, const wide_person& person) {
    if (family.husband == person.id || family.wife == person.id) return;
    bool husband = person.male;
    if ((husband ? family.husband : family.wife) != 0) husband = !husband;
    int32_t& side = husband ? family.husband : family.wife;
    if (side == 0) {
        side = person.id;
        family.changed = true;
        return;
    }
    ++one_sided[ONE_SIDED_SPOUSE_FAMILY];
    if (!spouse_dropped_before(person.id, family.id)) ++family.spouses_lost;
}

// The parent families list their children, and the spouse families name
// the persons who list them.
void complete_from_persons() {
    for (int32_t f : family_places.in_id_order)
        for (int32_t i = 0; i < families[f].children_count; ++i) {
            const int32_t p = place_of(person_places, ged_wide_lists[families[f].children_start + i]);
            if (p >= 0 && persons[p].parent_family == families[f].id) persons[p].listed_by_parents = true;
        }
    for (int32_t p : person_places.in_id_order) {
        const wide_person& person = persons[p];
        const int32_t parents = place_of(family_places, person.parent_family);
        if (parents >= 0 && !person.listed_by_parents) added_children.emplace_back(parents, person.id);
        for (int32_t i = 0; i < person.spouses_count; ++i) {
            const int32_t f = place_of(family_places, ged_wide_lists[person.spouses_start + i]);
            if (f >= 0) name_spouse(families[f], person);
        }
    }
}

// The partners a family names list it among their marriages. A child whose
// record names no parents takes the first family that lists it; one that
// names other parents keeps them, since a record holds one parent family.
void complete_from_families() {
    for (int32_t p : person_places.in_id_order)
        for (int32_t i = 0; i < persons[p].spouses_count; ++i) {
            const int32_t f = place_of(family_places, ged_wide_lists[persons[p].spouses_start + i]);
            if (f < 0) continue;
            families[f].husband_lists_it |= families[f].husband == persons[p].id;
            families[f].wife_lists_it |= families[f].wife == persons[p].id;
        }
    for (int32_t f : family_places.in_id_order) {
        wide_family& family = families[f];
        const int32_t husband = place_of(person_places, family.husband);
        const int32_t wife = place_of(person_places, family.wife);
        if (husband >= 0 && !family.husband_lists_it) added_marriages.emplace_back(husband, family.id);
        if (wife >= 0 && !family.wife_lists_it && family.wife != family.husband)
            added_marriages.emplace_back(wife, family.id);
        for (int32_t i = 0; i < family.children_count; ++i) {
            const int32_t c = place_of(person_places, ged_wide_lists[family.children_start + i]);
            if (c < 0 || persons[c].parent_family == family.id) continue;
            if (persons[c].parent_family == -1) {
                persons[c].parent_family = family.id;
                persons[c].changed = true;
            } else if (persons[c].parent_family != 0) {
                ++one_sided[ONE_SIDED_CHILD];
            }
        }
    }
}

// Each list that gained links is written again at the end of the lists,
// its links first and the added ones after them, in the order they were found.
template <class Record>
void grow_lists(std::vector<std::pair<int32_t, int32_t>>& added, std::vector<Record>& records,
                int32_t Record::*start, int32_t Record::*count) {
    std::stable_sort(added.begin(), added.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < added.size();) {
        const int32_t owner = added[i].first;
        Record& r = records[owner];
        const auto grown = static_cast<int32_t>(ged_wide_lists.size());
        for (int32_t k = 0; k < r.*count; ++k) {
            const int32_t id = ged_wide_lists[r.*start + k];
            ged_wide_lists.push_back(id);
        }
        for (; i < added.size() && added[i].first == owner; ++i) ged_wide_lists.push_back(added[i].second);
        r.*count = static_cast<int32_t>(ged_wide_lists.size()) - grown;
        r.*start = grown;
        r.changed = true;
    }
    added.clear();
    added.shrink_to_fit();
}

}  // namespace

void ged_wide_links_begin() {
    persons.clear();
    families.clear();
    dropped_spouses.clear();
    added_children.clear();
    added_marriages.clear();
    std::fill(one_sided, one_sided + ONE_SIDED_KINDS, 0L);
}

void ged_wide_links_end() {
    persons = {};
    families = {};
    person_places = {};
    family_places = {};
    dropped_spouses = {};
}

void ged_wide_links_note_person(int id, long offset) {
    if (id < 1) return;
    const person_link_fields& l = cur_person.links;
    persons.push_back({id, static_cast<int32_t>(offset / INDIV_REC_SIZE), person_spouse_list_start(l),
                       person_spouse_slots(l), person_parent_family(l), cur_person.sex[0] == 'M', false, false});
}

void ged_wide_links_note_family(int id, long offset) {
    if (id < 1) return;
    const family_link_fields& l = cur_family.links;
    families.push_back({id, static_cast<int32_t>(offset / FAM_REC_SIZE), family_husband(l), family_wife(l),
                        family_child_list_start(l), family_child_slots(l), 0, false, false, false});
}

void ged_wide_links_note_dropped_spouse(int family, int person) { dropped_spouses.emplace_back(person, family); }

void ged_wide_links_work_out() {
    std::sort(dropped_spouses.begin(), dropped_spouses.end());
    find_places(persons, &person_places);
    find_places(families, &family_places);
    complete_from_persons();
    complete_from_families();
    grow_lists(added_children, families, &wide_family::children_start, &wide_family::children_count);
    grow_lists(added_marriages, persons, &wide_person::spouses_start, &wide_person::spouses_count);
    for (const wide_family& family : families)
        if (family.spouses_lost) ged_loss_note(GED_LOSS_SPOUSES, family.spouses_lost);
}

bool ged_wide_links_complete() {
    database_stage_note_one_sided(one_sided);
    std::vector<int32_t> changed;
    for (int32_t p = 0; p < static_cast<int32_t>(persons.size()); ++p)
        if (persons[p].changed) changed.push_back(p);
    person_link_fields person_links{};
    bool written = ged_rewrite_links(
        indiv_file, INDIV_REC_SIZE, offsetof(indiv_rec, links), sizeof(person_link_fields),
        static_cast<int>(changed.size()), [&](int i) { return long{persons[changed[i]].record}; },
        [&](int i) {
            const wide_person& p = persons[changed[i]];
            set_person_spouse_list(person_links, p.spouses_start, p.spouses_count);
            set_person_parent_family(person_links, p.parent_family);
            return link_bytes(person_links);
        });
    changed.clear();
    for (int32_t f = 0; f < static_cast<int32_t>(families.size()); ++f)
        if (families[f].changed) changed.push_back(f);
    family_link_fields family_links{};
    written = ged_rewrite_links(
                  families_file, FAM_REC_SIZE, offsetof(fam_rec, links), sizeof(family_link_fields),
                  static_cast<int>(changed.size()), [&](int i) { return long{families[changed[i]].record}; },
                  [&](int i) {
                      const wide_family& f = families[changed[i]];
                      set_family_husband(family_links, f.husband);
                      set_family_wife(family_links, f.wife);
                      set_family_child_list(family_links, f.children_start, f.children_count);
                      return link_bytes(family_links);
                  }) &&
              written;
    return written;
}
