// The relationship calculator: both persons' ancestor tables, the search for
// their closest common ancestors, and the words, generations and chart of
// each relationship found.
#include <cstdio>
#include <cstring>

#include "dates/dates.h"
#include "db/database.h"
#include "db/partners.h"
#include "platform/kit/kit.h"
#include "relate/relate.h"
#include "relate/relate_internal.h"
#include "session/session.h"
#include "ui/output.h"

namespace {

void copy_name(char* to, std::size_t size, const char* from) { std::snprintf(to, size, "%s", from); }

// True when the person is on the line of descent from entry k down to entry 1.
bool on_line_of_descent(const held_id* table, int k, int id) {
    for (; k >= 1; k /= 2)
        if (table[k] == id) return true;
    return false;
}

// Fills entries 2 to 2^generations - 1 (1023 for the ten generations of the
// tables) from entry 1: the husband and wife of the parent
// family of entry k go to 2k and 2k + 1. A person that cannot be fetched is
// an empty record, without a parent family, so its branch ends there. With
// list set, the ancestor list's headings and lines are written as well.
void fill_table(held_id* table, bool list, int generations = ANCESTOR_FILL_GENERATIONS) {
    for (int g = 2; g <= generations; ++g) {
        bool heading_done = false;
        for (int k = 1 << (g - 2); k < (1 << (g - 1)); ++k) {
            if (table[k] == 0) continue;
            get_person(table[k]);
            int family = person_parent_family(cur_person);
            if (family == -1) continue;
            get_family(family);
            int husband = family_husband(cur_family);
            int wife = family_wife(cur_family);
            // A person recorded as his own ancestor (a cycle of links, as in
            // damaged or merged files) ends the line at the repeat; the same
            // person on two different lines (a pedigree collapse) stays.
            if (husband != 0 && on_line_of_descent(table, k, husband)) husband = 0;
            if (wife != 0 && on_line_of_descent(table, k, wife)) wife = 0;
            table[2 * k] = static_cast<held_id>(husband);
            table[2 * k + 1] = static_cast<held_id>(wife);
            if (!list) continue;
            if (!heading_done) {
                out_printf("\n---------------------- Generation %d ----------------------", g - 1);
                heading_done = true;
            }
            get_person(husband);
            out_printf("\n%d. %s %s ", 2 * k, cur_person.given_names, cur_person.surname);
            life_span_line(1);
            get_person(wife);
            out_printf("\n%d. %s %s ", 2 * k + 1, cur_person.given_names, cur_person.surname);
            life_span_line(1);
        }
    }
}

// Printout only: the common ancestor, then below it one row per generation,
// the inner line of descent on the left and the outer one from column 41.
void print_chart(const held_id* inner, const held_id* outer, int i, int d) {
    get_person(outer[d]);
    out_printf("\n\n               %s %s", cur_person.given_names, cur_person.surname);
    int o = i, r = d;
    while (o > 1 || r > 1) {
        int w = 0;
        if (o > 1) {
            o /= 2;
            get_person(inner[o]);
            out_printf("\n%s %s", cur_person.given_names, cur_person.surname);
            w = static_cast<int>(std::strlen(cur_person.given_names) + std::strlen(cur_person.surname));
        } else {
            out_printf("\n%s %s", "", "");
        }
        if (r > 1) {
            r /= 2;
            get_person(outer[r]);
            for (int n = 40 - w; n > 0; --n) out_printf(" ");
            out_printf("%s %s", cur_person.given_names, cur_person.surname);
        }
    }
}

// The heading before the first relationship on the screen, before every one
// on paper.
void report_heading(int mode) {
    if (mode == RELATE_DETAIL) return;
    if (relative_found == 0 || mode == RELATE_PRINT) {
        if (mode == RELATE_PRINT) out_printf("\n");
        out_printf("\n   %s %s is the:\n", first_given, first_surname);
    }
    out_printf(mode == RELATE_SCREEN ? "\n" : "      ");
}

// One relationship: the common ancestor at inner entry i and outer entry d.
void report_pair(const held_id* inner, const held_id* outer, int i, int d, bool first_is_ancestor, int mode) {
    int gi = generation_of(i);
    int go = generation_of(d);
    int first_distance = first_is_ancestor ? go - 1 : gi - 1;
    int second_distance = first_is_ancestor ? gi - 1 : go - 1;
    if (mode == RELATE_PRINT) print_chart(inner, outer, i, d);
    report_heading(mode);
    relative_found = 1;
    name_relationship(first_distance, second_distance, mode, pair_is_half(inner, outer, i, d));
    if (mode == RELATE_DETAIL) return;
    int row, col;
    win_read_cursor(&row, &col);
    win_goto(row, 38);
    out_printf(" (%d-", gi);
    out_printf("%d)", go);
    win_goto(row, 45);
    get_person(outer[d]);
    if (mode == RELATE_SCREEN)
        win_printf("  %s %s", cur_person.given_names, cur_person.surname);
    else
        out_printf("\n   of %s %s.\n\n", subject_given, subject_surname);
}

// A line as the double test compares it: its generations, whether it is
// half, and the couple it comes through (the partner 0 for a half line).
struct line_seen {
    int gi, go;
    bool half;
    int ancestor, partner;
};
constexpr int MAX_LINES_COMPARED = 64;

line_seen line_of(const held_id* inner, const held_id* outer, int i, int d) {
    bool half = pair_is_half(inner, outer, i, d);
    return {generation_of(i), generation_of(d), half, inner[i], half || i < 2 ? 0 : inner[i ^ 1]};
}

// Two lines of the same words through two different couples.
bool has_double(const line_seen* seen, int lines) {
    for (int x = 0; x < lines; ++x)
        for (int y = x + 1; y < lines; ++y)
            if (seen[x].gi == seen[y].gi && seen[x].go == seen[y].go && seen[x].half == seen[y].half &&
                (seen[x].ancestor != seen[y].ancestor || seen[x].partner != seen[y].partner))
                return true;
    return false;
}

// No common ancestor: the nearest relationship one marriage away, when there
// is one, then the statement that there is no blood relationship.
void report_not_blood(int mode) {
    char words[96];
    if (!in_law_words(words, sizeof words)) {
        win_printf("\n  %s %s\n\n    is NOT a relative", first_given, first_surname);
        return;
    }
    in_law_found = 1;
    report_heading(mode);
    out_printf(" %s", words);
    if (mode == RELATE_PRINT) out_printf("\n   of %s %s.\n\n", subject_given, subject_surname);
    win_printf("\n\n  %s %s\n\n    is NOT a blood relative", first_given, first_surname);
}

}  // namespace

void relate_persons(int first_id, int second_id, int mode) {
    relative_found = 0;
    in_law_found = 0;
    double_relationship = 0;
    std::memset(first_ancestors, 0, sizeof first_ancestors);
    std::memset(second_ancestors, 0, sizeof second_ancestors);

    get_person(first_id);
    first_ancestors[1] = static_cast<held_id>(first_id);
    first_words = person_words(cur_person, first_id);
    if (mode != RELATE_DETAIL) {
        copy_name(first_given, sizeof first_given, cur_person.given_names);
        copy_name(first_surname, sizeof first_surname, cur_person.surname);
        get_person(second_id);
        copy_name(subject_given, sizeof subject_given, cur_person.given_names);
        copy_name(subject_surname, sizeof subject_surname, cur_person.surname);
    }
    fill_table(first_ancestors, false);

    trace_ancestors(second_id, mode);

    if (mode == RELATE_SCREEN)
        out_printf("\n of %s %s.", subject_given, subject_surname);
    else if (mode == RELATE_PRINT && relative_found == 0)
        win_printf("\n of %s %s.", subject_given, subject_surname);
    if (mode != RELATE_DETAIL && double_relationship) out_printf("\n    (a double relationship)");
}

void trace_ancestors(int second_id, int mode) {
    std::memset(second_ancestors, 0, sizeof second_ancestors);
    get_person(second_id);
    second_ancestors[1] = static_cast<held_id>(second_id);
    if (mode == RELATE_ANCESTORS) {
        out_printf("\n\n%s %s ", cur_person.given_names, cur_person.surname);
        life_span_line(1);
    }
    fill_table(second_ancestors, mode == RELATE_ANCESTORS);
    if (mode != RELATE_ANCESTORS) find_relationships(second_id, mode);
}

void find_relationships(int second_id, int mode) {
    int first_id = first_ancestors[1];

    // A person set beside himself is reported as such, not searched for
    // through his own ancestors (which would find only pedigree collapses).
    if (first_id != 0 && first_id == second_id) {
        report_heading(mode);
        relative_found = 1;
        name_relationship(0, 0, mode);
        if (mode == RELATE_PRINT) out_printf("\n   of %s %s.\n\n", subject_given, subject_surname);
        return;
    }

    // Case 1: the second person is an ancestor of the first; case 2: the
    // first is an ancestor of the second.
    bool first_is_ancestor = !table_holds(first_ancestors, second_id) && table_holds(second_ancestors, first_id);
    const held_id* outer = first_is_ancestor ? first_ancestors : second_ancestors;
    const held_id* inner = first_is_ancestor ? second_ancestors : first_ancestors;

    int lines = 0;
    line_seen seen[MAX_LINES_COMPARED];
    int d = 1, i = 0;
    while (next_common_pair(inner, outer, &d, &i)) {
        report_pair(inner, outer, i, d, first_is_ancestor, mode);
        if (mode == RELATE_DETAIL) return;
        if (lines < MAX_LINES_COMPARED) seen[lines++] = line_of(inner, outer, i, d);
    }
    double_relationship = has_double(seen, lines);

    if (relative_found == 0 && mode != RELATE_DETAIL) report_not_blood(mode);
}

void fill_ancestor_table(held_id* table, int generations) { fill_table(table, false, generations); }
