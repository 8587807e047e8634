// The list of every match of a name search: one walk over ind.idx with the
// same tests as the search's, the persons in the order it offers them.
#include "search/match_list.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dates/dates.h"
#include "db/database.h"
#include "gedcom/charset.h"
#include "platform/kit/kit.h"
#include "search/name_match.h"
#include "search/search_filters.h"
#include "search/subject_search.h"
#include "ui/ui.h"

namespace {

constexpr int ENTRY_CHARS = 70;  // the list window's interior less a margin

int listed_count, matched_count;

void title_matches() {
    char title[48];
    if (matched_count > listed_count)
        std::snprintf(title, sizeof title, "[ First %d of %d matches ]", listed_count, matched_count);
    else
        std::snprintf(title, sizeof title, "[ %d matches ]", listed_count);
    win_title(title, 2, 112);
}

// "Mary Ann Smith  1847-1901  Dublin, Ireland (sounds alike)" for cur_person.
char* entry_text(int id, bool alike) {
    char years[16] = "";
    int born = year_of_date(cur_person.birth_date);
    if (born == 0) born = year_of_date(cur_person.chr_date);
    int died = year_of_date(cur_person.death_date);
    if (born && died)
        std::snprintf(years, sizeof years, "  %d-%d", born, died);
    else if (born)
        std::snprintf(years, sizeof years, "  %d-", born);
    else if (died)
        std::snprintf(years, sizeof years, "  -%d", died);
    // The place in the PC set, a letter it lacks by its letter without marks.
    std::string place_utf8 = birth_place_of(static_cast<uint32_t>(id));
    char place[ENTRY_CHARS + GED_PC_TEXT_MAX + 1];
    ged_utf8_to_pc(place_utf8.c_str(), static_cast<int>(place_utf8.size()), place, ENTRY_CHARS);
    char* text = static_cast<char*>(std::malloc(ENTRY_CHARS + 1));
    if (!text) return nullptr;
    // Padded to the full width: one person a row, the bar across it.
    std::snprintf(text, ENTRY_CHARS + 1, "%-*.*s", ENTRY_CHARS, ENTRY_CHARS,
                  (std::string(cur_person.given_names) + " " + cur_person.surname + years + (place[0] ? "  " : "") +
                   place + (alike ? " (sounds alike)" : ""))
                      .c_str());
    return text;
}

}  // namespace

int collect_matches(int typed_words, int* ids, bool* alike) {
    // The walk offers those that match at once first, then the kept ones
    // class by class, each in id order.
    static int found[MATCH_LIST_MAX];
    static unsigned char found_class[MATCH_LIST_MAX];
    int count = 0, matched = 0;
    index_first(&ind_index);
    for (int step = index_next(&person_entry, &ind_index); step == 1; step = index_next(&person_entry, &ind_index)) {
        const indiv_rec* record = peek_person_walking(person_entry.data);
        if (record && surname_rules_out(record->surname)) continue;
        int id = walk_key_id(person_entry.key);
        if (id <= 0) continue;
        settle_person_walking();
        int match = candidate_class(id, typed_words);
        if (match == MATCH_NONE) continue;
        ++matched;
        if (count < MATCH_LIST_MAX) {
            found[count] = id;
            found_class[count] = static_cast<unsigned char>(match);
            ++count;
        }
    }
    settle_person_walking();
    int listed = 0;
    for (int match = MATCH_NOW; match <= MATCH_ALIKE_NO_YEAR; ++match)
        for (int k = 0; k < count; ++k)
            if (found_class[k] == match) {
                ids[listed] = found[k];
                alike[listed] = match >= MATCH_ALIKE;
                ++listed;
            }
    return matched;
}

char** match_entries(int typed_words, int* ids, int* listed) {
    static bool alike[MATCH_LIST_MAX];
    matched_count = collect_matches(typed_words, ids, alike);
    listed_count = matched_count < MATCH_LIST_MAX ? matched_count : MATCH_LIST_MAX;
    *listed = listed_count;
    char** entries = static_cast<char**>(std::malloc((listed_count + 1) * sizeof(char*)));
    if (!entries) return nullptr;
    for (int i = 0; i < listed_count; ++i) {
        get_person(ids[i]);
        entries[i] = entry_text(ids[i], alike[i]);
        if (!entries[i]) {
            free_match_entries(entries, i);
            return nullptr;
        }
    }
    entries[listed_count] = nullptr;
    return entries;
}

void free_match_entries(char** entries, int count) {
    for (int i = 0; i < count; ++i) std::free(entries[i]);
    std::free(entries);
}

int pick_from_matches(int typed_words, int on_offer) {
    static int ids[MATCH_LIST_MAX];
    int count = 0;
    char** entries = match_entries(typed_words, ids, &count);
    if (!entries) {
        sorry_box("Out of memory - matches");
        return 0;
    }
    int initial = 0;
    for (int i = 0; i < count; ++i)
        if (ids[i] == on_offer) initial = i;
    // An empty list would let Enter choose a person that is not there.
    if (count == 0) {
        free_match_entries(entries, count);
        return 0;
    }
    show_bottom_line("Enter-Take this person   letters-Find a name   ESC-Back to the question");
    int chosen = pick_string(3, 3, 21, 76, 0, 112, 112, 15, entries, initial, title_matches);
    int id = kit_error == 0 && chosen >= 0 && chosen < count ? ids[chosen] : 0;
    free_match_entries(entries, count);
    return id;
}
