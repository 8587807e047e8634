// The detail report: the subject's birth, marriages, children, losses and
// death as sentences, with ages from the recorded dates, and what the whole
// life adds to them: places, the other events, notes and sources.
#include "browser/detail.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "browser/detail_life.h"
#include "browser/detail_page.h"
#include "dates/dates.h"
#include "db/database.h"
#include "db/partners.h"
#include "pictures/pictures.h"
#include "platform/cp437.h"
#include "platform/kit/kit.h"
#include "platform/printer/printer.h"
#include "platform/printer/printer_charset.h"
#include "platform/term/term.h"
#include "platform/text.h"
#include "relate/relate.h"
#include "session/own_script.h"
#include "session/session.h"
#include "session/subject_box.h"
#include "ui/output.h"
#include "ui/ui.h"

int32_t subject_birth;
int32_t subject_death;
int death_as_text;

namespace {

constexpr int DETAIL_WIDTH = 78;  // the window's interior

// The report being written, in UTF-8: the records' PC text converted, the
// whole lives' texts as they are.
std::string report;

void say(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void say(const char* fmt, ...) {
    char text[256];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    report += cp437_to_utf8(text);
}

// What the relationship words write, into the report instead of the window.
void say_relationship(int person, int spouse) {
    const int route = output_route;
    output_route = 0;
    out_keep_window_text();
    relate_persons(person, spouse, RELATE_DETAIL);
    report += cp437_to_utf8(out_kept_window_text());
    output_route = route;
}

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
        say(format_text, text);
        return;
    }
    int32_t n = day_number(day, month, year);
    say("on %s %s %d, %d", weekday_names[weekday(n) - 1], month_names[month - 1], day, year);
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
    if (d.ok && date_year_usable(d.year)) d.n = calendar_day_number(date_calendar, d.day, d.month, d.year);
    return d;
}
void write_phrase(const char* format_text, const char* text, const parsed_date& d) {
    date_as_text = d.as_text;
    write_date_phrase(format_text, text, d.month, d.day, d.year);
}

// The subject's age at a later day number, when both are known.
void write_age_at(int32_t later) {
    if (subject_birth != 0 && later != 0) say(" at age %d", age_in_years(subject_birth, later));
}

// A child's birth (or christening) date, read into text.
parsed_date child_birth(int child, char* text) {
    fetch_person(child);
    life_span_line(0);
    std::memcpy(text, cur_person.birth_date, sizeof cur_person.birth_date);
    return read_date(text);
}

void write_marriage(int person, spouse_row& row, const lives_record* life) {
    trim(row.marriage_date);
    say("\n\n ");
    say("%s ", subject_pronoun());
    std::string spouse_name;
    if (stored_name(row.spouse_id, &spouse_name))
        report += "married " + spouse_name;
    else
        say("married %s %s", row.given_names, row.surname);

    const lives_event* marriage = detail_fact_event(life, "MARR");
    const std::string written = detail_date_cut(row.marriage_date, marriage);
    parsed_date married = read_date(row.marriage_date);
    if (!written.empty()) {
        report += " " + detail_date_phrase(written);
    } else if (married.ok) {
        if (married.as_text == 1) {
            say(" %s", row.marriage_date);
        } else {
            say(" ");
            write_phrase("%s", row.marriage_date, married);
        }
    }
    report += detail_place(marriage);
    if (married.ok) write_age_at(married.n);

    parsed_date born = read_date(row.birth_date);
    if (born.ok && subject_birth != 0 && born.n != 0) {
        int32_t d = subject_birth - born.n;
        int years = age_in_years(0, d < 0 ? -d : d);
        say("\n   %s was ", pronoun(row.spouse_words, row.given_names, row.surname));
        if (years == 0) {
            say("the same age");
        } else {
            say("%d year", years);
            say(years > 1 ? "s " : " ");
            say(d >= 0 ? "older" : "younger");
        }
    }

    if (row.spouse_id > 0) say_relationship(person, row.spouse_id);

    get_family(row.family_id > 0 ? row.family_id : -1);
    std::vector<int> children;
    for (int slot = 0, slots = family_child_slots(cur_family); slot < slots; ++slot) {
        int child = family_child(cur_family, slot);
        if (child == 0) break;
        children.push_back(child);
    }
    const int n = static_cast<int>(children.size());
    // First and last by the birth dates that can be reckoned with; the list
    // order where none can, and among children born the same day.
    struct birth_text {
        char text[DATE_BYTES];
    };
    std::vector<birth_text> text(children.size() + 1);
    std::vector<parsed_date> born_on(children.size() + 1);
    int first = 0, last = n - 1;
    bool any_dated = false;
    for (int i = 0; i < n; ++i) {
        born_on[i] = child_birth(children[i], text[i].text);
        if (born_on[i].n == 0) continue;
        if (!any_dated || born_on[i].n < born_on[first].n) first = i;
        if (!any_dated || born_on[i].n >= born_on[last].n) last = i;
        any_dated = true;
    }
    if (born_on[first].ok && subject_birth != 0) {
        say("\n   Had first ");
        if (n == 1)
            say("child ");
        else
            say("of %d children ", n);
        write_phrase("%s", text[first].text, born_on[first]);
        write_age_at(born_on[first].n);
        if (n > 1 && last != first && born_on[last].ok) {
            say("\n   Had last child ");
            write_phrase("%s", text[last].text, born_on[last]);
            write_age_at(born_on[last].n);
        }
    } else if (!born_on[first].ok && n != 0) {
        say("\n   Had %d child", n);
        if (n > 1) say("ren");
    }

    // Ages at a loss are told only for a death between the subject's birth
    // and the subject's own death.
    trim(row.death_date);
    int32_t died = read_date(row.death_date).n;
    if (died != 0 && subject_birth != 0 && subject_death != 0 && subject_death > died && died > subject_birth) {
        say("\n %s ", subject_pronoun());
        say("was %d when %s %s died.", age_in_years(subject_birth, died), possessive_word(subject_words),
            partner_noun(row.spouse_words));
    }

    if (!life) return;
    detail_other_events(report, *life, &marriage, 1, {"They", "they", true}, "\n   ");
    detail_notes(report, *life, "\n   ", "\n   ");
}

// The age at a parent's death, when it fell within the subject's life.
void write_parent_loss(int parent, const char* lead, const char* format) {
    if (parent <= 0) return;
    fetch_person(parent);
    trim(cur_person.death_date);
    int32_t died = read_date(cur_person.death_date).n;
    if (died != 0 && subject_birth != 0 && subject_death != 0 && subject_death > died && died > subject_birth) {
        say(lead, subject_pronoun());
        say(format, age_in_years(subject_birth, died), possessive_word(subject_words));
    }
}

void detail_keys(const std::vector<std::string>& rows, int window_rows) {
    void (*const hint_bar)() =
        static_cast<int>(rows.size()) > window_rows ? hint_bar_detail_scrolling : hint_bar_detail;
    hint_bar();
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
        hint_bar();
    }
}

// The spouse table's rows of person's marriages past the subject box's five.
std::vector<spouse_row> later_marriage_rows(int person) {
    fetch_person(person);
    const indiv_rec p = cur_person;
    std::vector<int> families;
    for (int slot = MAX_SPOUSES, slots = person_spouse_slots(p); slot < slots; ++slot) {
        const int family = person_spouse_family(p, slot);
        if (family == -1) break;
        families.push_back(family);
    }
    std::vector<spouse_row> rows(families.size());
    for (size_t i = 0; i < families.size(); ++i) fill_spouse_row(&rows[i], families[i], person, recorded_male(p));
    return rows;
}

const lives_record* marriage_life(const detail_lives& lives, int k) {
    return k < static_cast<int>(lives.families.size()) ? lives.families[k] : nullptr;
}

void write_report(int person, const detail_lives& lives) {
    report.clear();
    fetch_person(person);
    subject_words = person_words(cur_person, person);
    described_words = subject_words;
    std::snprintf(subject_called, sizeof subject_called, "%s",
                  pronoun(subject_words, cur_person.given_names, cur_person.surname));
    // The name as the file wrote it, where the store has it.
    std::string written_name;
    if (stored_name(person, &written_name))
        report += " " + written_name;
    else
        say(" %s %s", cur_person.given_names, cur_person.surname);

    life_span_line(0);
    subject_birth = birth_day_number;
    int baptised = birth_from_chr;
    char birth[sizeof cur_person.birth_date];
    std::memcpy(birth, cur_person.birth_date, sizeof birth);
    char death[sizeof cur_person.death_date];
    std::memcpy(death, cur_person.death_date, sizeof death);
    trim(death);

    // The events the sentences below tell; the others follow them.
    const lives_event* told[2] = {};
    int told_count = 0;

    // A birth is told as the life-span line tells it: a recognised date in
    // its phrase, any other recorded text ("ABT 1784") as recorded; and the
    // date as the file wrote it where the field holds less of it. Only the
    // field's date, with a usable year, gives ages.
    const lives_event* born = detail_fact_event(lives.person, baptised == 1 ? "CHR" : "BIRT");
    const std::string born_written = detail_date_cut(birth, born);
    const std::string born_place = detail_place(born);
    parsed_date b = read_date(birth);
    if (b.ok || std::strlen(birth) > 3 || !born_written.empty() || !born_place.empty()) {
        say(" was ");
        say("%s", baptised == 1 ? "baptised" : "born");
        if (!born_written.empty()) {
            report += " " + detail_date_phrase(born_written);
        } else if (b.ok) {
            say(" ");
            write_phrase("%s", birth, b);
        } else if (std::strlen(birth) > 3) {
            say(" %s", birth);
        }
        report += born_place;
        if (born) told[told_count++] = born;
    }

    parsed_date d = read_date(death);
    subject_death = d.n;
    death_as_text = d.as_text;

    // Every marriage: the subject box's rows, then those of the marriages past its five.
    std::vector<spouse_row> later = later_marriage_rows(person);
    for (int k = 0; k < spouse_count + static_cast<int>(later.size()); ++k)
        write_marriage(person, k < spouse_count ? spouse_table[k] : later[k - spouse_count], marriage_life(lives, k));

    write_parent_loss(father_id, "\n %s ", "was %d when %s father died.");
    write_parent_loss(mother_id, "\n %s", " was %d when %s mother died.");

    // A recognised death is told even without a usable year, as recorded;
    // any other goes with the other events.
    if (d.ok) {
        const lives_event* died = detail_fact_event(lives.person, "DEAT");
        const std::string died_written = detail_date_cut(death, died);
        const std::string died_place = detail_place(died);
        say("\n\n %s", subject_pronoun());
        say(" died ");
        if (!died_written.empty()) {
            report += detail_date_phrase(died_written) + died_place;
        } else if (death_as_text == 1 || subject_death == 0) {
            say("%s ", death);
            // After the blank that the recorded text leaves.
            if (!died_place.empty()) report += died_place.substr(1);
        } else {
            int day, month, year;
            day_to_date(subject_death, &day, &month, &year);
            say("on %s %s %d, %d", weekday_names[weekday(subject_death) - 1], month_names[month - 1], day, year);
            report += died_place;
        }
        write_age_at(subject_death);
        if (died) {
            if (!(subject_birth != 0 && subject_death != 0) && !died->age.empty()) report += ", aged " + died->age;
            if (!died->cause.empty()) report += ", cause: " + died->cause;
            told[told_count++] = died;
        }
    }

    if (!lives.person) return;
    const lives_record& life = *lives.person;
    std::string others;
    const char* within = subject_words == WORDS_MALE ? "he" : subject_words == WORDS_FEMALE ? "she" : subject_called;
    detail_other_events(others, life, told, told_count, {subject_called, within, false}, "\n ");
    if (!others.empty()) report += "\n" + others;
    detail_notes(report, life, "\n\n ", "\n ");
    std::vector<std::string> sources;
    detail_collect_sources(sources, life);
    for (const lives_record* family : lives.families)
        if (family) detail_collect_sources(sources, *family);
    for (size_t i = 0; i < sources.size(); ++i) report += (i == 0 ? "\n\n Sources: " : "; ") + sources[i];
}

// The report to the printer as it is, UTF-8, in pieces that the routed
// output takes whole (it cuts a text at 255 bytes), never inside a character.
void print_report(const std::string& text) {
    const int route = output_route;
    output_route = 2;
    printer_text_is_utf8(true);
    constexpr size_t PIECE = 200;
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.size(), at + PIECE);
        // A character takes at most four bytes: a longer run of continuation
        // bytes is damage, cut anywhere, so that every piece moves on.
        const size_t whole = end;
        while (end < text.size() && whole - end < 3 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) end = whole;
        out_printf("%s", text.substr(at, end - at).c_str());
        at = end;
    }
    printer_text_is_utf8(false);
    output_route = route;
}

}  // namespace

std::string detail_report_text(int person, const detail_lives& lives) {
    write_report(person, lives);
    std::string text;
    text.swap(report);
    return text;
}

void show_detail_of(int person, const detail_lives& lives) {
    // Right under the subject box, which keeps its bottom border at row 5
    // also when the subject has no spouse.
    int top = 5 + (spouse_count > 1 ? spouse_count : 1);
    int own = win_open(top, 0, 23, 79, 0, 23, 30);
    win_title("[ Detail ]", 2, 14);
    if (output_route == 0) hint_bar_continue();

    // The whole text is kept and paged, so that a report longer than the
    // window loses none of its first lines.
    const std::string text = detail_report_text(person, lives);
    if (output_route != 0) print_report(text);
    std::vector<std::string> rows = page_rows(text, DETAIL_WIDTH);
    int window_rows = 23 - top - 1;
    draw_page(rows, 0, window_rows);
    if (output_route == 0) detail_keys(rows, window_rows);
    hint_bar_browser();
    // The picture screens open and close windows of their own meanwhile.
    win_close_handle(own);
}

void show_detail(int person) {
    // What the store of whole lives holds of the subject and of each marriage;
    // a database without a store gives the report of the records alone.
    lives_record own;
    detail_lives lives{};
    if (person > 0 && lives_read_person(static_cast<uint32_t>(person), &own)) lives.person = &own;
    // Every marriage's, in the order the report tells them.
    const std::vector<spouse_row> later = later_marriage_rows(person);
    std::vector<lives_record> families(spouse_count + later.size());
    lives.families.assign(families.size(), nullptr);
    for (size_t k = 0; k < families.size(); ++k) {
        const int family = k < static_cast<size_t>(spouse_count) ? spouse_table[k].family_id
                                                                 : later[k - spouse_count].family_id;
        if (family > 0 && lives_read_family(static_cast<uint32_t>(family), &families[k]))
            lives.families[k] = &families[k];
    }
    show_detail_of(person, lives);
}
