// The relationship calculator: both persons' ancestor tables, the search for
// their closest common ancestors, and the words, generations and chart of
// each relationship found.
#include <cstdio>
#include <cstring>

#include "browser/subject_box.h"
#include "dates/dates.h"
#include "db/database.h"
#include "platform/kit/kit.h"
#include "relate/relate.h"
#include "ui/output.h"

namespace {

// Generation of a table entry: 1 for entry 1, 2 for entries 2 and 3, ...
int generation_of(int entry) {
    int g = 0;
    for (; entry > 0; entry /= 2) ++g;
    return g;
}

void copy_name(char* to, std::size_t size, const char* from) {
    std::snprintf(to, size, "%s", from);
}

// Fills entries 2 to 1023 from entry 1: the husband and wife of the parent
// family of entry k go to 2k and 2k + 1. A person that cannot be fetched is
// an empty record, without a parent family, so its branch ends there. With
// list set, the ancestor list's headings and lines are written as well.
void fill_table(int16_t* table, bool list) {
    for (int g = 2; g <= ANCESTOR_FILL_GENERATIONS; ++g) {
        bool heading_done = false;
        for (int k = 1 << (g - 2); k < (1 << (g - 1)); ++k) {
            if (table[k] == 0) continue;
            get_person(table[k]);
            int family = person_parent_family(cur_person);
            if (family == -1) continue;
            get_family(family);
            int husband = family_husband(cur_family);
            int wife = family_wife(cur_family);
            table[2 * k] = static_cast<int16_t>(husband);
            table[2 * k + 1] = static_cast<int16_t>(wife);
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

bool in_table(const int16_t* table, int id) {
    for (int k = 1; k <= ANCESTOR_SEARCH_LIMIT; ++k)
        if (table[k] != 0 && table[k] == id) return true;
    return false;
}

// Printout only: the common ancestor, then below it one row per generation,
// the inner line of descent on the left and the outer one from column 41.
void print_chart(const int16_t* inner, const int16_t* outer, int i, int d) {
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
void report_pair(const int16_t* inner, const int16_t* outer, int i, int d, bool first_is_ancestor, int mode) {
    int gi = generation_of(i);
    int go = generation_of(d);
    int first_distance = first_is_ancestor ? go - 1 : gi - 1;
    int second_distance = first_is_ancestor ? gi - 1 : go - 1;
    if (mode == RELATE_PRINT) print_chart(inner, outer, i, d);
    report_heading(mode);
    relative_found = 1;
    name_relationship(first_distance, second_distance, mode);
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

}  // namespace

void relate_persons(int first_id, int second_id, int mode) {
    relative_found = 0;
    std::memset(first_ancestors, 0, sizeof first_ancestors);
    std::memset(second_ancestors, 0, sizeof second_ancestors);

    get_person(first_id);
    first_ancestors[1] = static_cast<int16_t>(first_id);
    first_is_male = cur_person.sex[0] == 'M';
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
}

void trace_ancestors(int second_id, int mode) {
    std::memset(second_ancestors, 0, sizeof second_ancestors);
    get_person(second_id);
    second_ancestors[1] = static_cast<int16_t>(second_id);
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
    bool first_is_ancestor = !in_table(first_ancestors, second_id) && in_table(second_ancestors, first_id);
    const int16_t* outer = first_is_ancestor ? first_ancestors : second_ancestors;
    const int16_t* inner = first_is_ancestor ? second_ancestors : first_ancestors;

    for (int d = 1; d <= ANCESTOR_SEARCH_LIMIT; ++d) {
        int e = outer[d];
        if (e == 0) continue;
        for (int i = 1; i <= ANCESTOR_SEARCH_LIMIT; ++i) {
            if (inner[i] != e) continue;
            // Two children below the common ancestor that are one person:
            // a closer common ancestor exists.
            if (inner[i / 2] == outer[d / 2]) continue;
            // A mother whose husband is the common ancestor of the same two
            // lines was reported through him.
            if (i % 2 == 1 && d % 2 == 1 && inner[i - 1] != 0 && inner[i - 1] == outer[d - 1]) continue;
            report_pair(inner, outer, i, d, first_is_ancestor, mode);
            if (mode == RELATE_DETAIL) return;
        }
    }

    if (relative_found == 0 && mode != RELATE_DETAIL)
        win_printf("\n  %s %s\n\n    is NOT a relative", first_given, first_surname);
}
