// The subject search: reads a name, an id or nothing on the name line and
// offers the matching persons one by one in the subject box.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "db/database.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "search/metaphone.h"
#include "search/match_list.h"
#include "search/name_match.h"
#include "search/search_filters.h"
#include "search/subject_search.h"
#include "session/subject_box.h"
#include "ui/ui.h"

char surname_key[9];
char first_name_key[9];
int records_read;
int matches_offered;

namespace {

// Answers of ask_yes_no with navigation allowed.
constexpr int ANSWER_HOME = -71, ANSWER_PGUP = -73, ANSWER_END = -79, ANSWER_PGDN = -81;

constexpr int PROMPT_ROW = 5, PROMPT_COL = 10;
constexpr int KEYS_ROW = 3, KEYS_COL = 31;
constexpr int OFFER_ROW = 12, OFFER_COL = 25, END_COL = 20;

// The offer and the closing messages sit on row 12 of the family window; a
// subject with five spouses leaves it only 12 rows, so they move up to its
// last row then.
int message_row() { return OFFER_ROW <= box_last_row ? OFFER_ROW : box_last_row; }

// The line's leading number as a person id; 0 when there is none or it is out
// of range.
int leading_id(const char* line) {
    errno = 0;
    long n = std::strtol(line, nullptr, 10);
    if (errno != 0 || n <= 0 || n > record_id_limit()) return 0;
    return static_cast<int>(n);
}

// Puts the cursor of ind.idx back on an entry taken earlier (the box's own
// fetches moved it), so that the walk goes on from there. The entry's own key
// is used, so that even a key that does not read as a number is found again.
void find_key(const char* key) {
    std::snprintf(person_entry.key, sizeof person_entry.key, "%s", key);
    index_find_ge(&person_entry, &ind_index);
}

// Makes the keys of the typed words and shows them in the family window.
void make_keys() {
    if (word_count == 0) return;
    bool first_name = make_name_keys();
    win_goto(KEYS_ROW, KEYS_COL);
    if (first_name)
        win_printf("[%s] [%s]", first_name_key, surname_key);
    else
        win_printf("[%s]", surname_key);
}

// The next person to offer: from the walk while it lasts, then the kept
// candidates of a name search.
int next_offer(int step, bool walk_all, int typed_words, bool* walk_ended, bool* alike) {
    *alike = false;
    if (!*walk_ended) {
        int candidate = next_candidate(step, walk_all, typed_words);
        if (candidate != 0) return candidate;
        *walk_ended = true;
    }
    return walk_all ? 0 : next_kept(alike);
}

// A candidate whose surname only sounds alike says so after the name, on
// the row above the question.
void mark_sounds_alike(int row) {
    char text[80];
    int len = std::snprintf(text, sizeof text, "%s %s (sounds alike)", subject_given, subject_surname);
    int col = len < 78 - OFFER_COL ? OFFER_COL : (len < 78 ? 78 - len : 0);
    win_goto(row, col);
    win_printf("%.78s", text);
}

}  // namespace

bool make_name_keys() {
    const char* surname_word = nullptr;
    const char* first_word = nullptr;
    switch (word_count) {
    case 2:
        surname_word = name_words[1];
        first_word = name_words[0];
        break;
    case 3:
        surname_word = name_words[2];
        first_word = name_words[0];
        break;
    default: surname_word = name_words[0]; break;
    }
    metaphone(surname_word, surname_key, METAPH_GENERATE);
    make_other_keys(surname_word);
    if (first_word) metaphone(first_word, first_name_key, METAPH_GENERATE);
    return first_word != nullptr;
}

int next_candidate(int step, bool walk_all, int typed_words) {
    for (; step == 1; step = index_next(&person_entry, &ind_index)) {
        ++records_read;
        // Most persons of a name search are passed over by their surname
        // alone: their records are left where the walk read them.
        const indiv_rec* record = peek_person_walking(person_entry.data);
        if (!walk_all && record && surname_rules_out(record->surname)) continue;
        // An entry that names no person cannot be drawn in the box.
        int candidate = walk_key_id(person_entry.key);
        if (candidate <= 0) continue;
        settle_person_walking();
        if (walk_all) return candidate;
        int match = candidate_class(candidate, typed_words);
        if (match == MATCH_NOW) return candidate;
        if (match != MATCH_NONE) keep_candidate(candidate, match);
    }
    settle_person_walking();
    return 0;
}

int find_subject() {
    int start_row, start_col;
    win_read_cursor(&start_row, &start_col);
    char line[NAME_LINE_SIZE];
    for (;;) {
        win_goto(start_row, start_col);
        win_clear_eol();
        cursor_show();
        int read = read_subject_name(line, NAME_LINE_MAX);
        if (read == NAME_LINE_NEW_DATABASE) return SEARCH_NEW_DATABASE;
        // Esc, no window to read in, or no database left open: the caller leaves.
        if (read != 0) return -2;
        cursor_hide();

        bool walk_all = line[0] == 0;
        if (walk_all) {
            win_goto(PROMPT_ROW, PROMPT_COL);
            win_clear_eol();
        }

        char first_word[NAME_LINE_SIZE] = "";
        std::sscanf(line, "%s", first_word);
        bool range_first = is_year_range(line[0] ? first_word : "");
        int id = range_first ? 0 : leading_id(line);
        if (id != 0 && get_person(id) == 1) {
            shown_subject = -1;
            show_subject_box(id);
            hint_bar_browser();
            return id;
        }
        if (!range_first && std::isdigit(static_cast<unsigned char>(line[0]))) {
            sorry_box("Entry not found.");
            continue;
        }

        int typed_words = 0;
        char name[NAME_LINE_SIZE] = "";
        if (!walk_all) {
            bool filtered = take_search_filters(line, name, sizeof name);
            split_words(name);
            begin_name_match();
            typed_words = word_count;
            if (filtered && word_count == 0)
                name_match_by = NAME_BY_NOTHING;
            else
                make_keys();
        }

        bool refused = false;
        int step = 0;
        bool walk_ended = false, alike = false;
        int candidate = 0;
        for (bool walk_again = true; walk_again;) {
            walk_again = false;
            records_read = 0;
            matches_offered = 0;
            forget_kept();
            index_first(&ind_index);
            step = index_next(&person_entry, &ind_index);
            walk_ended = false;
            while ((candidate = next_offer(step, walk_all, typed_words, &walk_ended, &alike)) != 0) {
                char key[INDEX_KEY_SIZE];
                std::snprintf(key, sizeof key, "%.*s", INDEX_KEY_MAX, person_entry.key);
                if (!walk_all) ++matches_offered;

                shown_subject = -1;
                show_subject_box(candidate);
                win_activate(family_window);
                int row = message_row();
                if (alike) mark_sounds_alike(row - 1);
                win_goto(row, OFFER_COL);
                win_printf("Use this subject? (y/n) ");
                // L lists every match of the name; a walk over everyone has no list.
                hint_bar_offer(!walk_all);
                int answer;
                for (;;) {
                    cursor_show();
                    answer = ask_yes_no(walk_all ? 1 : 2);
                    cursor_hide();
                    if (answer != ASK_LIST) break;
                    int chosen = pick_from_matches(typed_words, candidate);
                    if (chosen > 0) {
                        shown_subject = -1;
                        show_subject_box(chosen);
                        hint_bar_browser();
                        return chosen;
                    }
                    hint_bar_offer(true);
                    win_activate(family_window);
                    win_goto(row, OFFER_COL + 24);
                }

                if (answer == 1) {
                    hint_bar_browser();
                    return candidate;
                }
                if (answer == -1) return -1;
                if (alike) {
                    win_goto(row - 1, 0);
                    win_clear_eol();
                }
                if (answer == 0) {
                    win_goto(row, OFFER_COL);
                    win_clear_eol();
                    refused = true;
                    // After the walk the kept candidates follow; the walk does not start again.
                    if (!walk_ended) {
                        find_key(key);
                        step = index_next(&person_entry, &ind_index);
                    }
                    continue;
                }
                // A navigation key: from here on every person is offered in id order.
                walk_all = true;
                walk_ended = false;
                refused = false;
                if (answer == ANSWER_HOME) {
                    index_first(&ind_index);
                    step = index_next(&person_entry, &ind_index);
                } else if (answer == ANSWER_END) {
                    index_last(&ind_index);
                    step = index_prev(&person_entry, &ind_index);
                } else if (answer == ANSWER_PGUP) {
                    find_key(key);
                    step = index_prev(&person_entry, &ind_index);
                    if (step != 1) step = index_next(&person_entry, &ind_index);
                } else if (answer == ANSWER_PGDN) {
                    find_key(key);
                    step = index_next(&person_entry, &ind_index);
                    if (step != 1) step = index_prev(&person_entry, &ind_index);
                }
            }
            // A name that no last name matched is tried as given names, so that
            // persons without a last name are found by theirs.
            if (!walk_all && matches_offered == 0 && name_match_by == NAME_BY_SURNAME && typed_words > 0) {
                split_words(name);
                begin_name_match();
                match_given_names();
                win_goto(KEYS_ROW, KEYS_COL);
                win_clear_eol();
                win_printf("[given names]");
                walk_again = true;
            }
        }

        // An empty database offers nobody: that is said like a search that
        // found no one, rather than returning a person that is not there.
        int row = message_row();
        if (refused) {
            win_goto(row, END_COL);
            win_printf("No more matching entries found. %d/%d", matches_offered, records_read);
        } else {
            win_goto(row, END_COL);
            win_printf("No matching entries found in %d records.", records_read);
        }
        key_get();
        return -1;
    }
}
