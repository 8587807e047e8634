// --dump: the records of a database of either format as JSON lines, for
// scripts and for comparing one format's database with the other's.
#include <string>
#include <vector>

#include "db/database.h"
#include "shell/shell.h"

namespace {

// A text field as a JSON string: quotes, backslashes and control bytes
// escaped; the PC bytes above 127 stay, and become UTF-8 as the line is printed.
std::string quoted(const char* text) {
    std::string out = "\"";
    for (const char* c = text; *c; ++c) {
        const unsigned char b = static_cast<unsigned char>(*c);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += *c;
        } else if (b < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += *c;
        }
    }
    return out + "\"";
}

std::string id_list(int slots, int (*at)(int slot)) {
    std::string out = "[";
    for (int slot = 0, n = 0; slot < slots; ++slot) {
        int id = at(slot);
        if (id <= 0) continue;
        if (n++) out += ',';
        out += std::to_string(id);
    }
    return out + "]";
}

std::string person_json(int id) {
    const indiv_rec& p = cur_person;
    const char sex[2] = {p.sex[0], 0};
    return "{\"person\":" + std::to_string(id) + ",\"given\":" + quoted(p.given_names) +
           ",\"surname\":" + quoted(p.surname) + ",\"sex\":" + quoted(sex) + ",\"birth\":" + quoted(p.birth_date) +
           ",\"christening\":" + quoted(p.chr_date) + ",\"death\":" + quoted(p.death_date) +
           ",\"parent_family\":" + std::to_string(person_parent_family(p) > 0 ? person_parent_family(p) : 0) +
           ",\"spouse_families\":" +
           id_list(person_spouse_slots(p), [](int slot) { return person_spouse_family(cur_person, slot); }) + "}";
}

std::string family_json(int id) {
    const fam_rec& f = cur_family;
    return "{\"family\":" + std::to_string(id) + ",\"husband\":" + std::to_string(family_husband(f)) +
           ",\"wife\":" + std::to_string(family_wife(f)) + ",\"children\":" +
           id_list(family_child_slots(f), [](int slot) { return family_child(cur_family, slot); }) +
           ",\"marriage\":" + quoted(f.marriage_date) + "}";
}

}  // namespace

// Of records that share an id, the one the fetch by id finds (the first of
// its equal keys) is the one listed.
std::vector<std::string> dump_records() {
    std::vector<std::string> lines;
    index_first(&ind_index);
    for (int last = 0; index_next(&person_entry, &ind_index) == 1;) {
        int id = record_key_id(person_entry.key);
        if (!id || id == last || read_person_walking(person_entry.data) != 1) continue;
        last = id;
        lines.push_back(person_json(id));
    }
    index_first(&fam_index);
    for (int last = 0; index_next(&family_entry, &fam_index) == 1;) {
        int id = record_key_id(family_entry.key);
        if (!id || id == last) continue;
        last = id;
        get_family(id);
        lines.push_back(family_json(id));
    }
    return lines;
}
