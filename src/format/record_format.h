// The record format of indiv.dta and families.dta in one place: the id type
// and its limit, the width of every field, the fixed-length layouts and the
// accessors through which records are read and written. Whatever holds an id
// or a copy of a field takes its type or size from here. It includes nothing
// of the program, so any part may use it.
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

inline int person_spouse_family(const person_link_fields& l, int slot) {
    return get_record_id(l.spouse_families + RECORD_ID_BYTES * slot);
}
inline void set_person_spouse_family(person_link_fields& l, int slot, int id) {
    put_record_id(l.spouse_families + RECORD_ID_BYTES * slot, id);
}
inline int person_parent_family(const person_link_fields& l) { return get_record_id(l.parent_family); }
inline void set_person_parent_family(person_link_fields& l, int id) { put_record_id(l.parent_family, id); }
inline int family_husband(const family_link_fields& l) { return get_record_id(l.husband); }
inline void set_family_husband(family_link_fields& l, int id) { put_record_id(l.husband, id); }
inline int family_wife(const family_link_fields& l) { return get_record_id(l.wife); }
inline void set_family_wife(family_link_fields& l, int id) { put_record_id(l.wife, id); }
// The husband's slot (husband true) or the wife's.
inline int family_partner(const family_link_fields& l, bool husband) {
    return get_record_id(husband ? l.husband : l.wife);
}
inline void set_family_partner(family_link_fields& l, bool husband, int id) {
    put_record_id(husband ? l.husband : l.wife, id);
}
inline int family_child(const family_link_fields& l, int slot) {
    return get_record_id(l.children + RECORD_ID_BYTES * slot);
}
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
