// The detail report: the subject's birth, marriages, children, losses and
// death as sentences, with ages from the recorded dates.
#include "browser/detail.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "browser/detail_page.h"
#include "dates/dates.h"
#include "db/database.h"
#include "db/partners.h"
#include "pictures/pictures.h"
#include "platform/kit/kit.h"
#include "platform/term/term.h"
#include "platform/text.h"
#include "relate/relate.h"
#include "session/session.h"
#include "ui/output.h"
#include "ui/ui.h"

int32_t subject_birth;
int32_t subject_death;
int death_as_text;

namespace {

constexpr int DETAIL_WIDTH = 78;  // the window's interior

// Ids of 0 or less name nobody: the empty record, without asking the index.
void fetch_person(int id) {
    if (id > 0)
        get_person(id);
    else
        clear_person();
}

// "He", "She", or for neutral words the person's given names (the surname
// when there are none).
const char* pronoun(int words, const char* given, const char* surname) {
    if (words == WORDS_MALE) return "He";
    if (words == WORDS_FEMALE) return "She";
    if (given[0]) return given;
    return surname[0] ? surname : "This person";
}

// The subject's words, and what stands for the subject in its sentences.
int subject_words;
char subject_called[sizeof cur_person.given_names];
const char* subject_pronoun() { return subject_called; }

const char* partner_noun(int words) {
    return words == WORDS_MALE ? "husband" : words == WORDS_FEMALE ? "wife" : "spouse";
}

void trim(char* text) {
    text_trim_left(text);
    text_trim_right(text);
}

// Writes the date phrase for a date that parse_date has just accepted: the
// text as recorded, or the weekday, month name, day and year.
void write_date_phrase(const char* format_text, const char* text, int month, int day, int year) {
    if (date_as_text == 1) {
        out_printf(format_text, text);
        return;
    }
    int32_t n = day_number(day, month, year);
    out_printf("on %s %s %d, %d", weekday_names[weekday(n) - 1], month_names[month - 1], day, year);
}

// 1 when text parses; *n is then its day number (0 when the year cannot be
// reckoned with) and month, day, year are kept for the date phrase.
struct parsed_date {
    int ok;
    int month, day, year;
    int as_text;
    int32_t n;
};
parsed_date read_date(const char* text) {
    parsed_date d{};
    if (text[0] == 0) return d;
    d.ok = parse_date(text, &d.month, &d.day, &d.year) == 1;
    d.as_text = date_as_text;
    if (d.ok && date_year_usable(d.year)) d.n = day_number(d.day, d.month, d.year);
    return d;
}
void write_phrase(const char* format_text, const char* text, const parsed_date& d) {
    date_as_text = d.as_text;
    write_date_phrase(format_text, text, d.month, d.day, d.year);
}

// The subject's age at a later day number, when both are known.
void write_age_at(int32_t later) {
    if (subject_birth != 0 && later != 0) out_printf(" at age %d", age_in_years(subject_birth, later));
}

// A child's birth (or christening) date, read into text.
parsed_date child_birth(int child, char* text) {
    fetch_person(child);
    life_span_line(0);
    std::memcpy(text, cur_person.birth_date, sizeof cur_person.birth_date);
    return read_date(text);
}

void write_marriage(int person, int k) {
    spouse_row& row = spouse_table[k];
    trim(row.marriage_date);
    out_printf("\n\n ");
    out_printf("%s ", subject_pronoun());
    out_printf("married %s %s", row.given_names, row.surname);

    parsed_date married = read_date(row.marriage_date);
    if (married.ok) {
        if (married.as_text == 1) {
            out_printf(" %s", row.marriage_date);
        } else {
            out_printf(" ");
            write_phrase("%s", row.marriage_date, married);
        }
        write_age_at(married.n);
    }

    parsed_date born = read_date(row.birth_date);
    if (born.ok && subject_birth != 0 && born.n != 0) {
        int32_t d = subject_birth - born.n;
        int years = age_in_years(0, d < 0 ? -d : d);
        out_printf("\n   %s was ", pronoun(row.spouse_words, row.given_names, row.surname));
        if (years == 0) {
            out_printf("the same age");
        } else {
            out_printf("%d year", years);
            out_printf(years > 1 ? "s " : " ");
            out_printf(d >= 0 ? "older" : "younger");
        }
    }

    if (row.spouse_id > 0) relate_persons(person, row.spouse_id, RELATE_DETAIL);

    get_family(row.family_id > 0 ? row.family_id : -1);
    int children[FAMILY_CHILD_SLOTS];
    int n = 0;
    for (int slot = 0; slot < FAMILY_CHILD_SLOTS; ++slot) {
        int child = family_child(cur_family, slot);
        if (child == 0) break;
        children[n++] = child;
    }
    // First and last by the birth dates that can be reckoned with; the list
    // order where none can, and among children born the same day.
    char text[FAMILY_CHILD_SLOTS][sizeof cur_person.birth_date];
    parsed_date born_on[FAMILY_CHILD_SLOTS] = {};
    int first = 0, last = n - 1;
    bool any_dated = false;
    for (int i = 0; i < n; ++i) {
        born_on[i] = child_birth(children[i], text[i]);
        if (born_on[i].n == 0) continue;
        if (!any_dated || born_on[i].n < born_on[first].n) first = i;
        if (!any_dated || born_on[i].n >= born_on[last].n) last = i;
        any_dated = true;
    }
    if (born_on[first].ok && subject_birth != 0) {
        out_printf("\n   Had first ");
        if (n == 1)
            out_printf("child ");
        else
            out_printf("of %d children ", n);
        write_phrase("%s", text[first], born_on[first]);
        write_age_at(born_on[first].n);
        if (n > 1 && last != first && born_on[last].ok) {
            out_printf("\n   Had last child ");
            write_phrase("%s", text[last], born_on[last]);
            write_age_at(born_on[last].n);
        }
    } else if (!born_on[first].ok && n != 0) {
        out_printf("\n   Had %d child", n);
        if (n > 1) out_printf("ren");
    }

    // Ages at a loss are told only for a death between the subject's birth
    // and the subject's own death.
    trim(row.death_date);
    int32_t died = read_date(row.death_date).n;
    if (died != 0 && subject_birth != 0 && subject_death != 0 && subject_death > died && died > subject_birth) {
        out_printf("\n %s ", subject_pronoun());
        out_printf("was %d when %s %s died.", age_in_years(subject_birth, died), possessive_word(subject_words),
                   partner_noun(row.spouse_words));
    }
}

// The age at a parent's death, when it fell within the subject's life.
void write_parent_loss(int parent, const char* lead, const char* format) {
    if (parent <= 0) return;
    fetch_person(parent);
    trim(cur_person.death_date);
    int32_t died = read_date(cur_person.death_date).n;
    if (died != 0 && subject_birth != 0 && subject_death != 0 && subject_death > died && died > subject_birth) {
        out_printf(lead, subject_pronoun());
        out_printf(format, age_in_years(subject_birth, died), possessive_word(subject_words));
    }
}

void detail_keys(const std::vector<std::string>& rows, int window_rows) {
    hint_bar_detail();
    int first = 0;
    for (;;) {
        int key = key_get();
        if ((key & 0xFF) == 27) break;
        int scrolled = scroll_page(key, first, static_cast<int>(rows.size()), window_rows);
        if (scrolled >= 0) {
            if (scrolled != first) draw_page(rows, scrolled, window_rows);
            first = scrolled;
            continue;
        }
        switch (key >> 8) {
        case PC_F1 >> 8: detail_help(); break;
        case PC_F2 >> 8: show_picture(); break;
        case PC_F3 >> 8: add_picture(); break;
        case PC_F4 >> 8: release_picture(); break;
        default: continue;
        }
        // The picture screens and the help leave their own bar behind.
        hint_bar_detail();
    }
}

}  // namespace

void show_detail(int person) {
    // Right under the subject box, which keeps its bottom border at row 5
    // also when the subject has no spouse.
    int top = 5 + (spouse_count > 1 ? spouse_count : 1);
    int own = win_open(top, 0, 23, 79, 0, 23, 30);
    win_title("[ Detail ]", 2, 14);
    if (output_route == 0) hint_bar_continue();
    // The whole text is kept and paged, so that a report longer than the
    // window loses none of its first lines; the printer gets it as before.
    out_keep_window_text();

    fetch_person(person);
    subject_words = person_words(cur_person, person);
    described_words = subject_words;
    std::snprintf(subject_called, sizeof subject_called, "%s",
                  pronoun(subject_words, cur_person.given_names, cur_person.surname));
    out_printf(" %s %s", cur_person.given_names, cur_person.surname);

    life_span_line(0);
    subject_birth = birth_day_number;
    int baptised = birth_from_chr;
    char birth[sizeof cur_person.birth_date];
    std::memcpy(birth, cur_person.birth_date, sizeof birth);
    char death[sizeof cur_person.death_date];
    std::memcpy(death, cur_person.death_date, sizeof death);
    trim(death);

    // A birth is told as the life-span line tells it: a recognised date in
    // its phrase, any other recorded text ("ABT 1784") as recorded. Only a
    // date with a usable year gives ages.
    parsed_date b = read_date(birth);
    if (b.ok || std::strlen(birth) > 3) {
        out_printf(" was ");
        out_printf("%s ", baptised == 1 ? "baptised" : "born");
        if (b.ok)
            write_phrase("%s", birth, b);
        else
            out_printf("%s", birth);
    }

    parsed_date d = read_date(death);
    subject_death = d.n;
    death_as_text = d.as_text;

    for (int k = 0; k < spouse_count && k < MAX_SPOUSES; ++k) write_marriage(person, k);

    write_parent_loss(father_id, "\n %s ", "was %d when %s father died.");
    write_parent_loss(mother_id, "\n %s", " was %d when %s mother died.");

    // A recognised death is told even without a usable year, as recorded.
    if (d.ok) {
        out_printf("\n\n %s", subject_pronoun());
        out_printf(" died ");
        if (death_as_text == 1 || subject_death == 0) {
            out_printf("%s ", death);
        } else {
            int day, month, year;
            day_to_date(subject_death, &day, &month, &year);
            out_printf("on %s %s %d, %d", weekday_names[weekday(subject_death) - 1], month_names[month - 1], day, year);
        }
        write_age_at(subject_death);
    }

    std::vector<std::string> rows = page_rows(out_kept_window_text(), DETAIL_WIDTH);
    int window_rows = 23 - top - 1;
    draw_page(rows, 0, window_rows);
    if (output_route == 0) detail_keys(rows, window_rows);
    hint_bar_browser();
    // The picture screens open and close windows of their own meanwhile.
    win_close_handle(own);
}
