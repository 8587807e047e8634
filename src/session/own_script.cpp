#include "session/own_script.h"

#include "lives/lives.h"
#include "platform/kit/kit.h"
#include "platform/term/term.h"

namespace {

std::string trimmed(const std::string& text) {
    size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    return a == std::string::npos ? "" : text.substr(a, b - a + 1);
}

// The given names and the surname of a NAME line's value ("John /Smith/ Jr"):
// the text before the first slash and the text between the slashes, as the
// record files' fields are taken from it.
void split_full_name(const std::string& full, std::string* given, std::string* surname) {
    size_t open = full.find('/');
    *given = trimmed(full.substr(0, open));
    if (open == std::string::npos) return;
    size_t close = full.find('/', open + 1);
    *surname = trimmed(full.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
}

}  // namespace

bool name_in_own_script(int person_id, std::string* name) {
    name->clear();
    return term_shows_unicode() && stored_name(person_id, name);
}

bool stored_name(int person_id, std::string* name) {
    name->clear();
    if (person_id <= 0 || !lives_is_open()) return false;
    lives_record life;
    if (!lives_read_person(static_cast<uint32_t>(person_id), &life) || life.names.empty()) return false;
    const lives_name& first = life.names.front();
    std::string given = first.given, surname = first.surname;
    // Without GIVN and SURN lines the parts come from the name as written.
    if (given.empty() && surname.empty()) split_full_name(first.full, &given, &surname);
    if (given.empty() && surname.empty()) return false;
    *name = given + " " + surname;
    return true;
}

void draw_name_in_own_script(int person_id, int col, int cells) {
    std::string name;
    if (cells > 0 && name_in_own_script(person_id, &name)) win_put_utf8_field(col, name.c_str(), cells);
}
