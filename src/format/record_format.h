// The record format of indiv.dta and families.dta in one place: the id type
// and its limit, the width of every field, the fixed-length layouts and the
// accessors through which records are read and written. Whatever holds an id
// or a copy of a field takes its type or size from here. It includes nothing
// of the program, so any part may use it.
//
// Two formats, named by the manifest's format line:
//   1 (narrow)  16-bit ids, five spouse families and fifteen children in the
//               records themselves; at most 32,767 persons and families.
//   2 (wide)    32-bit ids and lists of any length. The files keep their
//               names and record sizes; only what the link bytes and the
//               index keys hold differs, and links.dta is added. A reader of
//               format 1 alone refuses the database by its format line.
// Wide layout (all integers little-endian int32):
//   indiv.dta    114 bytes: the text fields at the offsets of format 1, then
//                at 102 the start of the spouse families' list in links.dta
//                (counted in ids), 106 their count, 110 the parent family
//                (-1 none)
//   families.dta 50 bytes: 0 husband, 4 wife (0 none), 8 the start of the
//                children's list, 12 their count, 16..33 zero, 34 the
//                marriage date as in format 1
//   links.dta    the lists, one id after another, each record's in one run
//   ind.idx, fam.idx  the index engine's files; a key is "w" and the id in
//                ten digits, so that byte order is the order of the ids
//   lnames.idx   as in format 1
// Which format the open database (or the conversion being written) has is
// records_wide; the link accessors below follow it, and a wide list is read
// from wide_links, the open database's links.dta.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

// The number of a person or a family as a record holds it: 0 is nobody, and
// a free spouse slot or an unknown parent family holds -1.
using record_id = int16_t;
using person_id = record_id;
using family_id = record_id;
// An id as the program holds it in memory, wide enough for either format.
using held_id = int32_t;
constexpr int RECORD_ID_BYTES = sizeof(record_id);
constexpr int MAX_RECORD_ID = std::numeric_limits<record_id>::max();

constexpr int PERSON_SPOUSE_SLOTS = 5;
constexpr int FAMILY_CHILD_SLOTS = 15;

// Bytes of each text field; its text is at most one byte fewer, a NUL after it.
constexpr int GIVEN_NAMES_BYTES = 31;
constexpr int SURNAME_BYTES = 21;
constexpr int SEX_BYTES = 2;
constexpr int DATE_BYTES = 16;

constexpr int INDIV_REC_SIZE = 114;
constexpr int FAM_REC_SIZE = 50;

// The in-memory record is the on-disk record: every field is a byte array, so
// the layout does not depend on the compiler; ids are little-endian and go
// through the accessors below. The links of a record, its id fields, lie
// together, so that the linking pass can keep and write them as one run.
struct person_link_fields {
    uint8_t spouse_families[RECORD_ID_BYTES * PERSON_SPOUSE_SLOTS];
    uint8_t parent_family[RECORD_ID_BYTES];
};

struct indiv_rec {
    char given_names[GIVEN_NAMES_BYTES];
    char surname[SURNAME_BYTES];
    char sex[SEX_BYTES];
    char birth_date[DATE_BYTES];
    char chr_date[DATE_BYTES];
    char death_date[DATE_BYTES];
    person_link_fields links;
};
static_assert(sizeof(indiv_rec) == INDIV_REC_SIZE);
static_assert(offsetof(indiv_rec, surname) == 31 && offsetof(indiv_rec, sex) == 52 &&
              offsetof(indiv_rec, birth_date) == 54 && offsetof(indiv_rec, chr_date) == 70 &&
              offsetof(indiv_rec, death_date) == 86 && offsetof(indiv_rec, links) == 102 &&
              offsetof(person_link_fields, parent_family) == 10);

struct family_link_fields {
    uint8_t husband[RECORD_ID_BYTES];
    uint8_t wife[RECORD_ID_BYTES];
    uint8_t children[RECORD_ID_BYTES * FAMILY_CHILD_SLOTS];
};

struct fam_rec {
    family_link_fields links;
    char marriage_date[DATE_BYTES];
};
static_assert(sizeof(fam_rec) == FAM_REC_SIZE);
static_assert(offsetof(family_link_fields, children) == 4 && offsetof(fam_rec, marriage_date) == 34);

// An id field: little-endian, sign-extended from the id type. Its bytes are
// named one by one (a fold, not a loop), so that the compiler joins them into
// a single load or store, as fast as the fixed two-byte code it replaces.
template <std::size_t... I>
inline int load_id_bytes(const uint8_t* p, std::index_sequence<I...>) {
    return static_cast<record_id>((uint64_t{0} | ... | (uint64_t{p[I]} << (8 * I))));
}
template <std::size_t... I>
inline void store_id_bytes(uint8_t* p, int id, std::index_sequence<I...>) {
    ((p[I] = static_cast<uint8_t>(static_cast<unsigned>(id) >> (8 * I))), ...);
}
inline int get_record_id(const uint8_t* p) { return load_id_bytes(p, std::make_index_sequence<RECORD_ID_BYTES>{}); }
inline void put_record_id(uint8_t* p, int id) { store_id_bytes(p, id, std::make_index_sequence<RECORD_ID_BYTES>{}); }

// ---- the wide format ----
constexpr char WIDE_LINKS_NAME[] = "links.dta";
constexpr int WIDE_MAX_RECORD_ID = std::numeric_limits<int32_t>::max();
constexpr char WIDE_KEY_MARK = 'w';
constexpr int WIDE_KEY_DIGITS = 10;
constexpr int RECORD_KEY_SIZE = 1 + WIDE_KEY_DIGITS + 1;  // the longest key text and its NUL

// The format of the records being read or written: true for format 2.
extern bool records_wide;
// The lists of the open wide database: count ids of four bytes each.
extern const uint8_t* wide_links;
extern int64_t wide_links_count;

// The highest id the current format can hold.
inline int record_id_limit() { return records_wide ? WIDE_MAX_RECORD_ID : MAX_RECORD_ID; }

inline int32_t get_wide_id(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}
inline void put_wide_id(uint8_t* p, int32_t id) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(static_cast<uint32_t>(id) >> (8 * i));
}

// Where each wide link lies among a record's link bytes.
constexpr int WIDE_SPOUSES_START = 0, WIDE_SPOUSES_COUNT = 4, WIDE_PARENT_FAMILY = 8;
constexpr int WIDE_HUSBAND = 0, WIDE_WIFE = 4, WIDE_CHILDREN_START = 8, WIDE_CHILDREN_COUNT = 12;
static_assert(sizeof(person_link_fields) >= 12 && sizeof(family_link_fields) >= 16);

inline const uint8_t* link_bytes(const person_link_fields& l) { return l.spouse_families; }
inline uint8_t* link_bytes(person_link_fields& l) { return l.spouse_families; }
inline const uint8_t* link_bytes(const family_link_fields& l) { return l.husband; }
inline uint8_t* link_bytes(family_link_fields& l) { return l.husband; }

// The id at place slot of the list that starts at start and holds count, or
// none when the slot is past it or the list lies outside links.dta (a
// damaged file shows fewer links, never bytes outside the list).
inline int wide_list_id(const uint8_t* links, int start_at, int count_at, int slot, int none) {
    const int64_t start = get_wide_id(links + start_at), count = get_wide_id(links + count_at);
    if (slot < 0 || slot >= count || start < 0 || start + slot >= wide_links_count) return none;
    return get_wide_id(wide_links + 4 * (start + slot));
}

inline int person_spouse_family(const person_link_fields& l, int slot) {
    if (records_wide) return wide_list_id(link_bytes(l), WIDE_SPOUSES_START, WIDE_SPOUSES_COUNT, slot, -1);
    // A slot past the record's is free, as a wide list's past its end.
    if (slot < 0 || slot >= PERSON_SPOUSE_SLOTS) return -1;
    return get_record_id(l.spouse_families + RECORD_ID_BYTES * slot);
}
// Format 1 only: a wide list is written whole (set_person_spouse_list).
inline void set_person_spouse_family(person_link_fields& l, int slot, int id) {
    put_record_id(l.spouse_families + RECORD_ID_BYTES * slot, id);
}
inline int person_parent_family(const person_link_fields& l) {
    return records_wide ? get_wide_id(link_bytes(l) + WIDE_PARENT_FAMILY) : get_record_id(l.parent_family);
}
inline void set_person_parent_family(person_link_fields& l, int id) {
    if (records_wide)
        put_wide_id(link_bytes(l) + WIDE_PARENT_FAMILY, id);
    else
        put_record_id(l.parent_family, id);
}
// The husband's slot (husband true) or the wife's.
inline int family_partner(const family_link_fields& l, bool husband) {
    if (records_wide) return get_wide_id(link_bytes(l) + (husband ? WIDE_HUSBAND : WIDE_WIFE));
    return get_record_id(husband ? l.husband : l.wife);
}
inline void set_family_partner(family_link_fields& l, bool husband, int id) {
    if (records_wide)
        put_wide_id(link_bytes(l) + (husband ? WIDE_HUSBAND : WIDE_WIFE), id);
    else
        put_record_id(husband ? l.husband : l.wife, id);
}
inline int family_husband(const family_link_fields& l) { return family_partner(l, true); }
inline void set_family_husband(family_link_fields& l, int id) { set_family_partner(l, true, id); }
inline int family_wife(const family_link_fields& l) { return family_partner(l, false); }
inline void set_family_wife(family_link_fields& l, int id) { set_family_partner(l, false, id); }
inline int family_child(const family_link_fields& l, int slot) {
    if (records_wide) return wide_list_id(link_bytes(l), WIDE_CHILDREN_START, WIDE_CHILDREN_COUNT, slot, 0);
    if (slot < 0 || slot >= FAMILY_CHILD_SLOTS) return 0;
    return get_record_id(l.children + RECORD_ID_BYTES * slot);
}
// Format 1 only, as set_person_spouse_family.
inline void set_family_child(family_link_fields& l, int slot, int id) {
    put_record_id(l.children + RECORD_ID_BYTES * slot, id);
}

inline int person_spouse_family(const indiv_rec& r, int slot) { return person_spouse_family(r.links, slot); }
inline void set_person_spouse_family(indiv_rec& r, int slot, int id) { set_person_spouse_family(r.links, slot, id); }
inline int person_parent_family(const indiv_rec& r) { return person_parent_family(r.links); }
inline void set_person_parent_family(indiv_rec& r, int id) { set_person_parent_family(r.links, id); }
inline int family_husband(const fam_rec& r) { return family_husband(r.links); }
inline void set_family_husband(fam_rec& r, int id) { set_family_husband(r.links, id); }
inline int family_wife(const fam_rec& r) { return family_wife(r.links); }
inline void set_family_wife(fam_rec& r, int id) { set_family_wife(r.links, id); }
inline int family_partner(const fam_rec& r, bool husband) { return family_partner(r.links, husband); }
inline void set_family_partner(fam_rec& r, bool husband, int id) { set_family_partner(r.links, husband, id); }
inline int family_child(const fam_rec& r, int slot) { return family_child(r.links, slot); }
inline void set_family_child(fam_rec& r, int slot, int id) { set_family_child(r.links, slot, id); }

// The slots there are to walk: the list's length in format 2, the record's
// fixed slots in format 1.
inline int person_spouse_slots(const person_link_fields& l) {
    if (!records_wide) return PERSON_SPOUSE_SLOTS;
    const int count = get_wide_id(link_bytes(l) + WIDE_SPOUSES_COUNT);
    return count > 0 ? count : 0;
}
inline int family_child_slots(const family_link_fields& l) {
    if (!records_wide) return FAMILY_CHILD_SLOTS;
    const int count = get_wide_id(link_bytes(l) + WIDE_CHILDREN_COUNT);
    return count > 0 ? count : 0;
}
inline int person_spouse_slots(const indiv_rec& r) { return person_spouse_slots(r.links); }
inline int family_child_slots(const fam_rec& r) { return family_child_slots(r.links); }

// A wide record's list: where it starts in links.dta and its length.
inline void set_person_spouse_list(person_link_fields& l, int32_t start, int32_t count) {
    put_wide_id(link_bytes(l) + WIDE_SPOUSES_START, start);
    put_wide_id(link_bytes(l) + WIDE_SPOUSES_COUNT, count);
}
inline void set_family_child_list(family_link_fields& l, int32_t start, int32_t count) {
    put_wide_id(link_bytes(l) + WIDE_CHILDREN_START, start);
    put_wide_id(link_bytes(l) + WIDE_CHILDREN_COUNT, count);
}
inline int32_t person_spouse_list_start(const person_link_fields& l) {
    return get_wide_id(link_bytes(l) + WIDE_SPOUSES_START);
}
inline int32_t family_child_list_start(const family_link_fields& l) {
    return get_wide_id(link_bytes(l) + WIDE_CHILDREN_START);
}

