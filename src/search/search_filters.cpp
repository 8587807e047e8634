// Places and years typed on the name line, and the tests of a person
// against them.
#include "search/search_filters.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "dates/dates.h"
#include "db/database.h"

int wanted_from, wanted_to;

namespace {

// The words of the place typed, upper case.
std::vector<std::string> place_words;

bool digits(const char* text, int n) {
    for (int k = 0; k < n; ++k)
        if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
    return true;
}

bool word_is_in(const char* word, size_t len) {
    return len == 2 && std::toupper(static_cast<unsigned char>(word[0])) == 'I' &&
           std::toupper(static_cast<unsigned char>(word[1])) == 'N';
}

}  // namespace

bool is_year_range(const char* word) {
    return std::strlen(word) == 9 && digits(word, 4) && word[4] == '-' && digits(word + 5, 4);
}

bool take_search_filters(const char* line, char* name, int size) {
    wanted_from = wanted_to = 0;
    place_words.clear();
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

