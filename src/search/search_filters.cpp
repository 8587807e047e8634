// Places and years typed on the name line, and the tests of a person
// against them.
#include "search/search_filters.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "dates/dates.h"
#include "db/database.h"
#include "gedcom/charset.h"
#include "lives/lives.h"
#include "lives/lives_scan.h"
#include "platform/cp437.h"
#include "platform/dos/dos.h"

int wanted_from, wanted_to;

namespace {

// The words of the place typed, upper case.
std::vector<std::string> place_words;
lives_record life;

bool digits(const char* text, int n) {
    for (int k = 0; k < n; ++k)
        if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
    return true;
}

bool word_is_in(const char* word, size_t len) {
    return len == 2 && std::toupper(static_cast<unsigned char>(word[0])) == 'I' &&
           std::toupper(static_cast<unsigned char>(word[1])) == 'N';
}

// PC text upper-cased, each accented letter by its base letters ("Zürich"
// ZURICH), as the name line's plain letters are typed.
std::string folded(const std::string& pc) {
    std::string out;
    for (unsigned char c : pc) {
        const char* base = c >= 0x80 ? CP437_BASE_LETTERS[c - 0x80] : "";
        if (!*base) out += static_cast<char>(std::toupper(c));
        for (; *base; ++base) out += static_cast<char>(std::toupper(static_cast<unsigned char>(*base)));
    }
    return out;
}

// A place as the store holds it (UTF-8) in the PC set, folded: other scripts
// romanised, so that a letter beyond ASCII never parts a word.
std::string folded_place(const char* text, size_t len) {
    int most = static_cast<int>(len) * GED_PC_TEXT_MAX;
    std::vector<char> pc(static_cast<size_t>(most) + GED_PC_TEXT_MAX + 1);
    ged_utf8_to_pc(text, static_cast<int>(len), pc.data(), most);
    return folded(pc.data());
}

// Whether place holds word as a whole word (letters and digits between
// anything else), letters compared without case.
bool holds_word(const std::string& place, const std::string& word) {
    size_t n = word.size();
    for (size_t at = 0; at + n <= place.size(); ++at) {
        bool starts = at == 0 || !std::isalnum(static_cast<unsigned char>(place[at - 1]));
        bool ends = at + n == place.size() || !std::isalnum(static_cast<unsigned char>(place[at + n]));
        if (!starts || !ends) continue;
        size_t k = 0;
        while (k < n && std::toupper(static_cast<unsigned char>(place[at + k])) == word[k]) ++k;
        if (k == n) return true;
    }
    return false;
}

bool place_holds_all(const std::string& place) {
    for (const std::string& word : place_words)
        if (!holds_word(place, word)) return false;
    return !place.empty();
}

// The persons with an event at the place typed, found by one scan of the
// store at the first test of a search: in id order, each once.
std::vector<uint32_t> persons_at_place;
bool place_scanned;

void note_place(uint32_t id, const char* text, size_t len, void*) {
    if (!persons_at_place.empty() && persons_at_place.back() == id) return;
    if (place_holds_all(folded_place(text, len))) persons_at_place.push_back(id);
}

void scan_places() {
    place_scanned = true;
    persons_at_place.clear();
    char host[4096];
    if (dos_host_path(".", false, host, sizeof host) != 0) return;
    lives_scan_person_items(host, LIVES_EVENT_PLACE, note_place, nullptr);
    std::sort(persons_at_place.begin(), persons_at_place.end());
    persons_at_place.erase(std::unique(persons_at_place.begin(), persons_at_place.end()), persons_at_place.end());
}

}  // namespace

bool is_year_range(const char* word) {
    return std::strlen(word) == 9 && digits(word, 4) && word[4] == '-' && digits(word + 5, 4);
}

bool take_search_filters(const char* line, char* name, int size) {
    wanted_from = wanted_to = 0;
    place_words.clear();
    place_scanned = false;
    std::string rest;
    bool in_place = false;
    const char* p = line;
    while (*p) {
        while (*p == ' ') ++p;
        const char* word = p;
        while (*p && *p != ' ') ++p;
        size_t len = static_cast<size_t>(p - word);
        if (len == 0) break;
        std::string w(word, len);
        if (!in_place && word_is_in(word, len)) {
            in_place = true;
        } else if (is_year_range(w.c_str())) {
            int from = std::atoi(w.c_str()), to = std::atoi(w.c_str() + 5);
            wanted_from = from < to ? from : to;
            wanted_to = from < to ? to : from;
        } else if (in_place) {
            // The commas between the parts of a place are no words of it.
            std::string upper;
            for (char c : w)
                if (c != ',') upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (!upper.empty()) place_words.push_back(upper);
        } else {
            if (!rest.empty()) rest += ' ';
            rest += w;
        }
    }
    std::snprintf(name, static_cast<size_t>(size), "%s", rest.c_str());
    return wanted_from != 0 || !place_words.empty();
}

bool range_fits() {
    if (wanted_from == 0) return true;
    for (const char* text : {cur_person.birth_date, cur_person.chr_date}) {
        int year = year_of_date(text);
        if (year != 0 && year >= wanted_from && year <= wanted_to) return true;
    }
    return false;
}

bool place_wanted() { return !place_words.empty(); }

bool place_fits(uint32_t id) {
    if (place_words.empty()) return true;
    if (!place_scanned) scan_places();
    return std::binary_search(persons_at_place.begin(), persons_at_place.end(), id);
}

std::string birth_place_of(uint32_t id) {
    if (!lives_read_person(id, &life)) return "";
    for (const char* tag : {"BIRT", "CHR"})
        for (const lives_event& event : life.events)
            if (event.tag == tag && !event.place.empty()) return event.place;
    return "";
}
