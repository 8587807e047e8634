/*
 * Keeps one shared person and one shared family buffer, resets them to empty, and turns ids into
 * index keys and back. Resets and keys follow records_wide, so the format must be set first: the
 * same link bytes are laid out differently in each.
 */
#include "db/records.h"

#include <cerrno>
#include <cstdlib>

#include "platform/text.h"

indiv_rec cur_person;
fam_rec cur_family;
int person_fams_count;
bool records_wide;
// Points into the vector database_format_open fills; valid only until database_format_close.
const uint8_t* wide_links;
int64_t wide_links_count;

void clear_person() {
    cur_person.given_names[0] = 0;
    cur_person.surname[0] = 0;
    cur_person.sex[0] = 0;
    cur_person.birth_date[0] = 0;
    cur_person.chr_date[0] = 0;
    cur_person.death_date[0] = 0;
    if (records_wide)
        set_person_spouse_list(cur_person.links, 0, 0);
    else
        for (int slot = 0; slot < PERSON_SPOUSE_SLOTS; ++slot) set_person_spouse_family(cur_person, slot, -1);
    set_person_parent_family(cur_person, -1);
    person_fams_count = 0;
}

void clear_family() {
    set_family_husband(cur_family, 0);
    set_family_wife(cur_family, 0);
    if (records_wide)
        set_family_child_list(cur_family.links, 0, 0);
    else
        for (int slot = 0; slot < FAMILY_CHILD_SLOTS; ++slot) set_family_child(cur_family, slot, 0);
    cur_family.marriage_date[0] = 0;
}

void record_key_text(char* key, int id) {
    if (!records_wide) {
        text_decimal(key, id);
        return;
    }
    key[0] = WIDE_KEY_MARK;
    unsigned rest = static_cast<unsigned>(id);
    // Fills from the right, padding with zeros: 42 becomes w0000000042.
    for (int i = WIDE_KEY_DIGITS; i >= 1; --i, rest /= 10) key[i] = static_cast<char>('0' + rest % 10);
    key[WIDE_KEY_DIGITS + 1] = 0;
}

int record_key_id(const char* key) {
    const char* digits = key;
    if (records_wide) {
        if (key[0] != WIDE_KEY_MARK) return 0;
        ++digits;
    }
    // strtol would skip spaces and accept a sign, so a digit must come first; 0 may lead only in
    // padded wide keys.
    if (*digits < (records_wide ? '0' : '1') || *digits > '9') return 0;
    errno = 0;
    char* end;
    long n = std::strtol(digits, &end, 10);
    if (errno != 0 || *end != 0 || n < 1 || n > record_id_limit()) return 0;
    // Refuses w42, which parses but lacks the padding.
    if (records_wide && end - digits != WIDE_KEY_DIGITS) return 0;
    return static_cast<int>(n);
}
