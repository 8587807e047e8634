// Compound surnames, Soundex and the wanted year of the subject search, and
// the candidates kept for after the walk.
#include "search/name_match.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "dates/dates.h"
#include "db/database.h"
#include "search/metaphone.h"
#include "search/search_filters.h"
#include "search/soundex.h"
#include "search/subject_search.h"

int wanted_year;
int name_match_by;

namespace {

// Keys of the words taken together: all of them as one surname, and the
// first as the first name before the rest as one surname.
char whole_line_key[METAPH_KEY_MAX + 1];
char compound_first_key[METAPH_KEY_MAX + 1];
char compound_rest_key[METAPH_KEY_MAX + 1];
bool whole_line_made, compound_made;
char surname_code[SOUNDEX_SIZE];

constexpr int SURNAME_CHARS = sizeof(indiv_rec::surname);

bool four_digits(const char* word) {
    if (std::strlen(word) != 4) return false;
    for (int k = 0; k < 4; ++k)
        if (!std::isdigit(static_cast<unsigned char>(word[k]))) return false;
    return true;
}

// Words from..to-1 of name_words joined by blanks.
void join_words(char* text, std::size_t size, int from, int to) {
    std::size_t used = 0;
    for (int w = from; w < to; ++w) {
        if (w > from && used + 1 < size) text[used++] = ' ';
        for (const char* c = name_words[w]; *c && used + 1 < size; ++c) text[used++] = *c;
    }
    text[used] = 0;
}

// Whether one word of a surname of several words has the key (or the
// Soundex code when code is set).
bool a_word_matches(const char* surname, char* key, const char* code) {
    if (std::memchr(surname, ' ', SURNAME_CHARS) == nullptr) return false;
    char word[SURNAME_CHARS + 1];
    const char* p = surname;
    while (*p) {
        while (*p == ' ') ++p;
        int len = 0;
        for (; *p && *p != ' '; ++p) word[len++] = *p;
        word[len] = 0;
        if (len == 0) break;
        if (code) {
            char c[SOUNDEX_SIZE];
            soundex(word, len, c);
            if (std::strcmp(c, code) == 0) return true;
        } else if (metaphone(word, key, METAPH_COMPARE) == 0) {
            return true;
        }
    }
    return false;
}

bool first_name_is(char* key) {
    split_words(cur_person.given_names);
    return metaphone(word_count > 0 ? name_words[0] : "", key, METAPH_COMPARE) == 0;
}

// The keys of the given names typed, in their order.
char given_keys[NAME_WORDS_MAX][METAPH_KEY_MAX + 1];
int given_key_count;

// The person's given names begin with the typed ones: each word, in order,
// sounds like the typed word in its place.
bool given_names_fit() {
    split_words(cur_person.given_names);
    if (word_count < given_key_count || given_key_count == 0) return false;
    for (int w = 0; w < given_key_count; ++w)
        if (metaphone(name_words[w], given_keys[w], METAPH_COMPARE) != 0) return false;
    return true;
}

bool typed_first_name_fits(int typed_words) {
    if (typed_words != 0 && typed_words != 2 && typed_words != 3) return true;
    return first_name_is(first_name_key);
}

// What the surname alone decides of each test of the typed name, as bits.
constexpr uint8_t SURNAME_BY_KEY = 1;         // the surname key, whole or by one of its words
constexpr uint8_t SURNAME_BY_REST = 2;        // the typed words after the first, as one surname
constexpr uint8_t SURNAME_BY_WHOLE_LINE = 4;  // all the typed words as one surname
constexpr uint8_t SURNAME_ALIKE = 8;          // the Soundex code, whole or by one of its words
constexpr uint8_t SURNAME_KNOWN = 16;         // the slot holds this search's facts

uint8_t code_surname(const char* surname) {
    uint8_t facts = SURNAME_KNOWN;
    if (metaphone(surname, surname_key, METAPH_COMPARE) == 0 || a_word_matches(surname, surname_key, nullptr))
        facts |= SURNAME_BY_KEY;
    if (compound_made && metaphone(surname, compound_rest_key, METAPH_COMPARE) == 0) facts |= SURNAME_BY_REST;
    if (whole_line_made && metaphone(surname, whole_line_key, METAPH_COMPARE) == 0) facts |= SURNAME_BY_WHOLE_LINE;
    if (surname_code[0] != 0) {
        char code[SOUNDEX_SIZE];
        soundex(surname, SURNAME_CHARS, code);
        if (std::strcmp(code, surname_code) == 0 || a_word_matches(surname, nullptr, surname_code))
            facts |= SURNAME_ALIKE;
    }
    return facts;
}

// The facts of the surnames met in this search: every person of one surname
// gets the same answers, and a database holds few surnames against its
// persons, so each is coded once per search. A surname is known by all the
// bytes before its last one, even those after an earlier zero; the last is
// the terminator cur_person always has, so the field as stored in the file
// finds the same slot as the terminated one. An open
// table: a surname's slot is the first one from its hash that holds it or is
// empty; when three quarters are taken, all are forgotten and coding starts
// again.
constexpr int SURNAME_KEY_CHARS = SURNAME_CHARS - 1;
struct surname_slot {
    char surname[SURNAME_CHARS];  // terminated
    uint8_t facts;                // 0 for an empty slot
};
constexpr int SURNAME_SLOT_BITS = 12;
constexpr int SURNAME_SLOTS = 1 << SURNAME_SLOT_BITS;
constexpr int SURNAMES_KEPT_MAX = SURNAME_SLOTS / 4 * 3;
surname_slot surname_slots[SURNAME_SLOTS];
int surnames_kept;
// The slot of the surname asked for before: the persons of one family lie
// together, and it is tried before the hash.
const surname_slot* last_slot;

void forget_surnames() {
    std::memset(surname_slots, 0, sizeof surname_slots);
    surnames_kept = 0;
    last_slot = nullptr;
}

unsigned surname_hash(const char* surname) {
    static_assert(SURNAME_KEY_CHARS >= 16 && SURNAME_KEY_CHARS <= 24, "three words cover the key");
    uint64_t head, middle, tail;
    std::memcpy(&head, surname, 8);
    std::memcpy(&middle, surname + 8, 8);
    std::memcpy(&tail, surname + SURNAME_KEY_CHARS - 8, 8);
    uint64_t h = (head * 0x9E3779B97F4A7C15u) ^ (middle * 0xC2B2AE3D27D4EB4Fu) ^ (tail * 0x165667B19E3779F9u);
    return static_cast<unsigned>((h ^ (h >> 29)) >> (64 - SURNAME_SLOT_BITS));
}

// The slot of a surname: the one that holds it, or a free one given its facts.
// Kept out of line: surname_facts asks it only when the surname changes.
[[gnu::noinline]] const surname_slot* find_surname(const char* surname) {
    unsigned at = surname_hash(surname);
    for (;; at = (at + 1) % SURNAME_SLOTS) {
        const surname_slot& slot = surname_slots[at];
        if (slot.facts == 0) break;
        if (std::memcmp(slot.surname, surname, SURNAME_KEY_CHARS) == 0) return &slot;
    }
    if (surnames_kept == SURNAMES_KEPT_MAX) {
        forget_surnames();
        at = surname_hash(surname);
    }
    surname_slot& slot = surname_slots[at];
    std::memcpy(slot.surname, surname, SURNAME_KEY_CHARS);
    slot.surname[SURNAME_KEY_CHARS] = 0;
    slot.facts = code_surname(slot.surname);
    ++surnames_kept;
    return &slot;
}

uint8_t surname_facts(const char* surname) {
    if (!last_slot || std::memcmp(last_slot->surname, surname, SURNAME_KEY_CHARS) != 0)
        last_slot = find_surname(surname);
    return last_slot->facts;
}

bool keys_match(uint8_t facts, int typed_words) {
    if ((facts & SURNAME_BY_KEY) && typed_first_name_fits(typed_words)) return true;
    if ((facts & SURNAME_BY_REST) && first_name_is(compound_first_key)) return true;
    return (facts & SURNAME_BY_WHOLE_LINE) != 0;
}

bool sounds_alike(uint8_t facts, int typed_words) {
    return (facts & SURNAME_ALIKE) && typed_first_name_fits(typed_words);
}

// MATCH_NOW within the year (or without a wanted year), MATCH_NO_YEAR
// without a usable year, MATCH_NONE outside.
int year_fit() {
    if (wanted_year == 0) return MATCH_NOW;
    bool any = false;
    for (const char* text : {cur_person.birth_date, cur_person.chr_date}) {
        int year = year_of_date(text);
        if (year == 0) continue;
        any = true;
        if (year >= wanted_year - YEAR_SPAN && year <= wanted_year + YEAR_SPAN) return MATCH_NOW;
    }
    return any ? MATCH_NONE : MATCH_NO_YEAR;
}

// Candidates kept for after the walk, in the order the walk found them: as
// many as the walk meets, whatever the number of persons.
// An id as the walk read it from an index key (up to 99999 in format 1): not
// cut to 16 bits, where a key such as 65535 would come back as -1, the empty
// person.
std::vector<int32_t> kept_ids;
std::vector<uint8_t> kept_match;
int kept_count;
int kept_class, kept_at;

}  // namespace

void match_given_names() {
    given_key_count = 0;
    for (int w = 0; w < word_count; ++w)
        if (metaphone(name_words[w], given_keys[given_key_count], METAPH_GENERATE) == 0) ++given_key_count;
    name_match_by = NAME_BY_GIVEN;
}

void begin_name_match() {
    name_match_by = NAME_BY_SURNAME;
    wanted_year = 0;
    whole_line_made = compound_made = false;
    surname_code[0] = 0;
    forget_surnames();
    if (word_count >= 2 && four_digits(name_words[word_count - 1])) {
        --word_count;
        wanted_year = std::atoi(name_words[word_count]);
    }
}

void make_other_keys(const char* surname_word) {
    char joined[NAME_WORDS_MAX * (NAME_WORD_CHARS + 1)];
    whole_line_made = word_count >= 2;
    if (whole_line_made) {
        join_words(joined, sizeof joined, 0, word_count);
        whole_line_made = metaphone(joined, whole_line_key, METAPH_GENERATE) == 0;
    }
    compound_made = word_count >= 3;
    if (compound_made) {
        join_words(joined, sizeof joined, 1, word_count);
        compound_made = metaphone(joined, compound_rest_key, METAPH_GENERATE) == 0 &&
                        metaphone(name_words[0], compound_first_key, METAPH_GENERATE) == 0;
    }
    soundex(surname_word, NAME_WORD_CHARS, surname_code);
    forget_surnames();
}

int match_class(int typed_words) {
    if (!range_fits()) return MATCH_NONE;
    bool by_keys = true;
    if (name_match_by == NAME_BY_GIVEN) {
        by_keys = given_names_fit();
        if (!by_keys) return MATCH_NONE;
    } else if (name_match_by == NAME_BY_SURNAME) {
        uint8_t facts = surname_facts(cur_person.surname);
        by_keys = keys_match(facts, typed_words);
        if (!by_keys && !sounds_alike(facts, typed_words)) return MATCH_NONE;
    }
    int year = year_fit();
    if (year == MATCH_NONE) return MATCH_NONE;
    if (by_keys) return year;
    return year == MATCH_NOW ? MATCH_ALIKE : MATCH_ALIKE_NO_YEAR;
}

int candidate_class(int id, int typed_words) {
    int match = match_class(typed_words);
    // The place last: it is read from the store, the rest from the record.
    if (match != MATCH_NONE && !place_fits(static_cast<uint32_t>(id))) return MATCH_NONE;
    return match;
}

bool surname_rules_out(const char* surname) {
    return name_match_by == NAME_BY_SURNAME && surname_facts(surname) == SURNAME_KNOWN;
}

void forget_kept() {
    kept_ids.clear();
    kept_match.clear();
    kept_count = 0;
    kept_class = MATCH_NO_YEAR;
    kept_at = 0;
}

void keep_candidate(int id, int match) {
    kept_ids.push_back(id);
    kept_match.push_back(static_cast<uint8_t>(match));
    ++kept_count;
}

int next_kept(bool* alike) {
    for (; kept_class <= MATCH_ALIKE_NO_YEAR; ++kept_class, kept_at = 0) {
        while (kept_at < kept_count) {
            int k = kept_at++;
            if (kept_match[k] != kept_class) continue;
            if (get_person(kept_ids[k]) != 1) continue;
            *alike = kept_class >= MATCH_ALIKE;
            return kept_ids[k];
        }
    }
    return 0;
}

int walk_key_id(const char* key) {
    if (records_wide) return record_key_id(key);
    int n = 0;
    int i = 0;
    for (; i < 5 && key[i] >= '0' && key[i] <= '9'; ++i) n = n * 10 + (key[i] - '0');
    return i > 0 && key[i] == 0 ? n : std::atoi(key);
}
