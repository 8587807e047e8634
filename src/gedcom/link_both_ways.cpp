// Links written on one side only: a FAMC whose family lists no such child, a
// CHIL whose person names no parents, a FAMS or a HUSB or WIFE that the other
// record does not repeat. The links of every record are kept in tables by
// number as the reader writes it (preview notes them too, to count the same);
// once all are written, the missing sides are added where the records have
// room, and in conversion the records that changed are written again. The
// tables have a fixed size (about 2.4 MB), so memory does not grow with the file.
#include <algorithm>
#include <cstring>

#include "db/manifest.h"
#include "gedcom/gedcom.h"
#include "gedcom/rewrite_links.h"

namespace {

// Where the link fields of each record lie in it, and their bytes.
constexpr int PERSON_LINKS_AT = offsetof(indiv_rec, links), PERSON_LINKS = sizeof(person_link_fields);
constexpr int FAMILY_LINKS_AT = offsetof(fam_rec, links), FAMILY_LINKS = sizeof(family_link_fields);
constexpr int NUMBERS = GED_MAX_ID + 1;

struct person_links {
    person_link_fields links;
    bool male;
};
struct family_links {
    family_link_fields links;
};

struct link_tables {
    // The record number of the last record written with each number, which is
    // the one its index finds; -1 when none was written.
    int32_t person_at[NUMBERS], family_at[NUMBERS];
    person_links person[NUMBERS];
    family_links family[NUMBERS];
    bool person_changed[NUMBERS], family_changed[NUMBERS];
    int children_lost[NUMBERS];   // by family: children that found no free slot
    int marriages_lost[NUMBERS];  // by person: marriages likewise
    int spouses_lost[NUMBERS];    // by family: spouses beyond a husband and a wife
    bool any_lost;                // set with any of the three: most files lose none, and the counts need no reading
    // Links the reader already dropped and counted, for lack of slots: by
    // person, the family whose CHIL line named it; by family, the two persons
    // whose FAMS lines named it; by person, the family whose HUSB or WIFE line
    // named it as a third partner. The other side of such a link finds the
    // record full again, and is not counted a second time.
    family_id child_dropped_by[NUMBERS];
    family_id spouse_dropped_by[NUMBERS];
    person_id marriage_dropped_by[NUMBERS][2];
    int order[NUMBERS];  // numbers of the changed records, by record number
};

// The tables live as long as the program, and each reading clears what the
// one before it set: the pages that a large file's numbers touch are had
// once, not again at each reading. The links of a number are read only once
// its record is written, so they need no clearing.
link_tables tables;
link_tables* t;                      // while a reading uses them
int highest_person, highest_family;  // the highest numbers written: no record above them is changed
bool any_dropped;                    // a dropped link was noted

int spouse_family(int person, int slot) { return person_spouse_family(t->person[person].links, slot); }
int parent_family(int person) { return person_parent_family(t->person[person].links); }
void set_parent_family(int person, int family) { set_person_parent_family(t->person[person].links, family); }
int partner(int family, bool husband) { return family_partner(t->family[family].links, husband); }
int child(int family, int slot) { return family_child(t->family[family].links, slot); }

bool person_written(int id) { return id >= 1 && id <= GED_MAX_ID && t->person_at[id] >= 0; }
bool family_written(int id) { return id >= 1 && id <= GED_MAX_ID && t->family_at[id] >= 0; }

// The family lists the person among its children, adding the person in the
// first free slot when it does not; a full family counts the child as lost.
void list_child(int family, int person) {
    for (int slot = 0; slot < FAMILY_CHILD_SLOTS; ++slot) {
        int c = child(family, slot);
        if (c == person) return;
        if (c == 0) {
            set_family_child(t->family[family].links, slot, person);
            t->family_changed[family] = true;
            return;
        }
    }
    if (t->child_dropped_by[person] != family) {
        ++t->children_lost[family];
        t->any_lost = true;
    }
}

// The family names the person as husband or wife, taking the side of the
// person's sex when it is free, else the other side when that is free (a
// couple of one sex); a family with both taken keeps the spouses it names
// and counts the person as lost.
void name_spouse(int family, int person) {
    if (partner(family, true) == person || partner(family, false) == person) return;
    bool husband = t->person[person].male;
    if (partner(family, husband) != 0) husband = !husband;
    if (partner(family, husband) != 0) {
        if (t->spouse_dropped_by[person] != family) {
            ++t->spouses_lost[family];
            t->any_lost = true;
        }
        return;
    }
    set_family_partner(t->family[family].links, husband, person);
    t->family_changed[family] = true;
}

// The person lists the family among the marriages, in the first free slot;
// false when the five slots hold others.
bool list_marriage(int person, int family) {
    for (int slot = 0; slot < PERSON_SPOUSE_SLOTS; ++slot) {
        int f = spouse_family(person, slot);
        if (f == family) return true;
        if (f == -1) {
            set_person_spouse_family(t->person[person].links, slot, family);
            t->person_changed[person] = true;
            return true;
        }
    }
    return false;
}

void complete_from_persons() {
    for (int p = 1; p <= GED_MAX_ID; ++p) {
        if (t->person_at[p] < 0) continue;
        int parents = parent_family(p);
        if (family_written(parents)) list_child(parents, p);
        // The slots are filled from the first on: the first free one ends them.
        for (int slot = 0; slot < PERSON_SPOUSE_SLOTS; ++slot) {
            int f = spouse_family(p, slot);
            if (f == -1) break;
            if (family_written(f)) name_spouse(f, p);
        }
    }
}

// The spouses a family names list it among their marriages. A child whose
// record names no parents takes the first family that lists it; one that
// names other parents keeps them, since a record holds one parent family.
void complete_from_families() {
    for (int f = 1; f <= GED_MAX_ID; ++f) {
        if (t->family_at[f] < 0) continue;
        for (bool husband : {true, false}) {
            int p = partner(f, husband);
            if (person_written(p) && !list_marriage(p, f) && t->marriage_dropped_by[f][0] != p &&
                t->marriage_dropped_by[f][1] != p) {
                ++t->marriages_lost[p];
                t->any_lost = true;
            }
        }
        for (int slot = 0; slot < FAMILY_CHILD_SLOTS; ++slot) {
            int c = child(f, slot);
            if (c == 0) break;
            if (person_written(c) && parent_family(c) == -1) {
                set_parent_family(c, f);
                t->person_changed[c] = true;
            }
        }
    }
}

void count_lost() {
    if (!t->any_lost) return;
    for (int id = 1; id <= GED_MAX_ID; ++id) {
        if (t->children_lost[id]) ged_loss_note(GED_LOSS_CHILDREN, t->children_lost[id]);
        if (t->marriages_lost[id]) ged_loss_note(GED_LOSS_MARRIAGES, t->marriages_lost[id]);
        if (t->spouses_lost[id]) ged_loss_note(GED_LOSS_SPOUSES, t->spouses_lost[id]);
    }
}

bool slot_free(int id) { return id == 0 || id == -1; }

// The links left one-sided once the missing sides are added, by kind as the
// manifest keeps them: each is one the other record had no room for.
void count_one_sided(long counts[ONE_SIDED_KINDS]) {
    std::fill(counts, counts + ONE_SIDED_KINDS, 0L);
    for (int p = 1; p <= highest_person; ++p) {
        if (!person_written(p)) continue;
        int parents = parent_family(p);
        if (family_written(parents)) {
            bool listed = false;
            for (int slot = 0; slot < FAMILY_CHILD_SLOTS; ++slot) listed |= child(parents, slot) == p;
            counts[ONE_SIDED_PARENTS] += !listed;
        }
        for (int slot = 0; slot < PERSON_SPOUSE_SLOTS; ++slot) {
            int f = spouse_family(p, slot);
            if (family_written(f)) counts[ONE_SIDED_SPOUSE_FAMILY] += partner(f, true) != p && partner(f, false) != p;
        }
    }
    for (int f = 1; f <= highest_family; ++f) {
        if (!family_written(f)) continue;
        for (bool husband : {true, false}) {
            int p = partner(f, husband);
            if (!person_written(p)) continue;
            bool listed = false;
            for (int slot = 0; slot < PERSON_SPOUSE_SLOTS; ++slot) listed |= spouse_family(p, slot) == f;
            counts[ONE_SIDED_FAMILY_SPOUSE] += !listed;
        }
        for (int slot = 0; slot < FAMILY_CHILD_SLOTS; ++slot) {
            int c = child(f, slot);
            if (person_written(c)) counts[ONE_SIDED_CHILD] += parent_family(c) != f && !slot_free(parent_family(c));
        }
    }
}

// Writes the link bytes of the changed records into their file.
bool rewrite_changed(FILE* file, int record_size, int links_at, int links_len, const int32_t* at, const bool* changed,
                     const void* links, int links_stride) {
    int n = 0;
    for (int id = 1; id <= GED_MAX_ID; ++id)
        if (changed[id]) t->order[n++] = id;
    if (!n) return true;
    // Most files write their records in the order of their numbers: no sort needed then.
    auto by_record = [at](int a, int b) { return at[a] < at[b]; };
    if (!std::is_sorted(t->order, t->order + n, by_record)) std::sort(t->order, t->order + n, by_record);
    return ged_rewrite_links(
        file, record_size, links_at, links_len, n, [at](int i) { return long{at[t->order[i]]}; },
        [links, links_stride](int i) { return static_cast<const uint8_t*>(links) + t->order[i] * links_stride; });
}

}  // namespace

void ged_links_begin() {
    t = &tables;
    std::fill(t->person_at, t->person_at + NUMBERS, -1);
    std::fill(t->family_at, t->family_at + NUMBERS, -1);
    std::fill(t->person_changed, t->person_changed + highest_person + 1, false);
    std::fill(t->family_changed, t->family_changed + highest_family + 1, false);
    highest_person = highest_family = 0;
    if (t->any_lost) {
        for (int* lost : {t->children_lost, t->marriages_lost, t->spouses_lost}) std::fill(lost, lost + NUMBERS, 0);
        t->any_lost = false;
    }
    if (any_dropped) {
        std::fill(t->child_dropped_by, t->child_dropped_by + NUMBERS, 0);
        std::fill(t->spouse_dropped_by, t->spouse_dropped_by + NUMBERS, 0);
        std::memset(t->marriage_dropped_by, 0, sizeof t->marriage_dropped_by);
        any_dropped = false;
    }
    if (records_wide) ged_wide_links_begin();
}

void ged_links_end() {
    t = nullptr;
    ged_wide_links_end();
}

void ged_links_note_person(int id, long offset) {
    if (t && records_wide) return ged_wide_links_note_person(id, offset);
    if (!t || id < 1 || id > GED_MAX_ID) return;
    t->person_at[id] = static_cast<int32_t>(offset / INDIV_REC_SIZE);
    if (id > highest_person) highest_person = id;
    t->person[id].links = cur_person.links;
    t->person[id].male = cur_person.sex[0] == 'M';
}

void ged_links_note_family(int id, long offset) {
    if (t && records_wide) return ged_wide_links_note_family(id, offset);
    if (!t || id < 1 || id > GED_MAX_ID) return;
    t->family_at[id] = static_cast<int32_t>(offset / FAM_REC_SIZE);
    if (id > highest_family) highest_family = id;
    t->family[id].links = cur_family.links;
}

void ged_links_note_dropped_child(int family, int person) {
    if (!t || family < 1 || family > GED_MAX_ID || person < 1 || person > GED_MAX_ID) return;
    t->child_dropped_by[person] = static_cast<family_id>(family);
    any_dropped = true;
}

void ged_links_note_dropped_spouse(int family, int person) {
    if (t && records_wide) return ged_wide_links_note_dropped_spouse(family, person);
    if (!t || family < 1 || family > GED_MAX_ID || person < 1 || person > GED_MAX_ID) return;
    t->spouse_dropped_by[person] = static_cast<family_id>(family);
    any_dropped = true;
}

void ged_links_note_dropped_marriage(int person, int family) {
    if (!t || family < 1 || family > GED_MAX_ID || person < 1 || person > GED_MAX_ID) return;
    person_id* by = t->marriage_dropped_by[family];
    any_dropped = true;
    if (by[0] != person) (by[0] == 0 ? by[0] : by[1]) = static_cast<person_id>(person);
}

void ged_links_work_out() {
    if (t && records_wide) return ged_wide_links_work_out();
    if (!t) return;
    complete_from_persons();
    complete_from_families();
    count_lost();
}

int ged_links_complete() {
    if (!t || preview_mode) return 1;
    if (!database_flush_appends()) return 0;
    if (records_wide) return ged_wide_write_links() && ged_wide_links_complete() ? 1 : 0;
    long one_sided[ONE_SIDED_KINDS];
    count_one_sided(one_sided);
    database_stage_note_one_sided(one_sided);
    bool written = rewrite_changed(indiv_file, INDIV_REC_SIZE, PERSON_LINKS_AT, PERSON_LINKS, t->person_at,
                                   t->person_changed, &t->person[0].links, sizeof(person_links));
    written = rewrite_changed(families_file, FAM_REC_SIZE, FAMILY_LINKS_AT, FAMILY_LINKS, t->family_at,
                              t->family_changed, &t->family[0].links, sizeof(family_links)) &&
              written;
    return written ? 1 : 0;
}
