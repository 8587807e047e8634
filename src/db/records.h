// Person and family records: the fixed-length layouts of indiv.dta and
// families.dta, and the shared buffers through which every screen reads them.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int PERSON_SPOUSE_SLOTS = 5;
constexpr int FAMILY_CHILD_SLOTS = 15;
constexpr int INDIV_REC_SIZE = 114;
constexpr int FAM_REC_SIZE = 50;

// The in-memory record is the on-disk record: every field is a byte array, so
// the layout does not depend on the compiler; 16-bit values are little-endian
// and go through the accessors below.
struct indiv_rec {
    char given_names[31];
    char surname[21];
    char sex[2];
    char birth_date[16];
    char chr_date[16];
    char death_date[16];
    uint8_t spouse_families[2 * PERSON_SPOUSE_SLOTS];
    uint8_t parent_family[2];
};
static_assert(sizeof(indiv_rec) == INDIV_REC_SIZE);
static_assert(offsetof(indiv_rec, surname) == 31 && offsetof(indiv_rec, sex) == 52 &&
              offsetof(indiv_rec, birth_date) == 54 && offsetof(indiv_rec, chr_date) == 70 &&
              offsetof(indiv_rec, death_date) == 86 && offsetof(indiv_rec, spouse_families) == 102 &&
              offsetof(indiv_rec, parent_family) == 112);

struct fam_rec {
    uint8_t husband[2];
    uint8_t wife[2];
    uint8_t children[2 * FAMILY_CHILD_SLOTS];
    char marriage_date[16];
};
static_assert(sizeof(fam_rec) == FAM_REC_SIZE);
static_assert(offsetof(fam_rec, children) == 4 && offsetof(fam_rec, marriage_date) == 34);

// Little-endian int16 fields.
inline int get_le16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
inline void put_le16(uint8_t* p, int v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

inline int person_spouse_family(const indiv_rec& r, int slot) { return get_le16(r.spouse_families + 2 * slot); }
inline void set_person_spouse_family(indiv_rec& r, int slot, int id) { put_le16(r.spouse_families + 2 * slot, id); }
inline int person_parent_family(const indiv_rec& r) { return get_le16(r.parent_family); }
inline void set_person_parent_family(indiv_rec& r, int id) { put_le16(r.parent_family, id); }
inline int family_husband(const fam_rec& r) { return get_le16(r.husband); }
inline void set_family_husband(fam_rec& r, int id) { put_le16(r.husband, id); }
inline int family_wife(const fam_rec& r) { return get_le16(r.wife); }
inline void set_family_wife(fam_rec& r, int id) { put_le16(r.wife, id); }
inline int family_child(const fam_rec& r, int slot) { return get_le16(r.children + 2 * slot); }
inline void set_family_child(fam_rec& r, int slot, int id) { put_le16(r.children + 2 * slot, id); }

extern indiv_rec cur_person;
extern fam_rec cur_family;
// The GEDCOM reader's count of FAMS lines read for the pending person.
extern int person_fams_count;

void clear_person();
void clear_family();
