// Show relationships: two persons found by the subject search, both named in
// the subject window, and the relationship of the first to the second on the
// screen or printed with its chart.
#include <cstdio>

#include "choose/choose.h"
#include "dates/dates.h"
#include "db/database.h"
#include "db/partners.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "relate/relate.h"
#include "search/subject_search.h"
#include "session/session.h"
#include "ui/output.h"
#include "ui/ui.h"

namespace {

void leave() {
    cursor_hide();
    close_database(1);
    close_family_screen();
    esc_enabled = 0;
    hint_bar_main();
}

// Asks for a person at the family window's prompt line: the id, -1 to ask
// again, -2 on Esc.
int ask_person(const char* prompt) {
    win_activate(family_window);
    win_goto(5, 10);
    cursor_show();
    subject_id = 1;
    win_puts(prompt);
    return find_subject();
}

void write_person(int id) {
    get_person(id);
    win_printf("\n %s %s", cur_person.given_names, cur_person.surname);
    life_span_line(1);
}

}  // namespace

void menu_show_relationships() {
    esc_enabled = 1;
    int opened = open_chosen_database();
    if (opened == -2) {
        esc_enabled = 0;
        return;
    }
    if (opened == -1) {
        sorry_box("KINSCRIBE files not found!");
        esc_enabled = 0;
        return;
    }
    open_family_screen("[ Show relationships ]");

    for (;;) {
        hint_bar_name_entry();
        relative_found = 0;

        win_activate(subject_window);
        win_title("[ Subject ]", 2, 14);
        win_clear(23);
        win_activate(family_window);
        win_clear(30);
        shown_subject = 0;
        int first = ask_person("Enter first subject's name: ");
        if (first == -1 || first == SEARCH_NEW_DATABASE) continue;
        if (first == -2) break;

        win_activate(family_window);
        win_clear(30);
        get_person(first);
        win_printf("\n %s %s", cur_person.given_names, cur_person.surname);
        first_words = person_words(cur_person, first);
        std::snprintf(first_given, sizeof first_given, "%s", cur_person.given_names);
        std::snprintf(first_surname, sizeof first_surname, "%s", cur_person.surname);

        // The search leaves the browser's bar on the line; the second name
        // is typed with the name prompt's keys.
        int second;
        do {
            hint_bar_name_entry();
            second = ask_person("Enter second subject's name: ");
        } while (second == -1);
        // Another database taken at the second name asks for the first again.
        if (second == -2 || second == SEARCH_NEW_DATABASE) continue;

        win_activate(subject_window);
        win_clear(23);
        write_person(first);
        win_printf("\n    and");
        write_person(second);
        get_person(second);
        std::snprintf(subject_given, sizeof subject_given, "%s", cur_person.given_names);
        std::snprintf(subject_surname, sizeof subject_surname, "%s", cur_person.surname);

        win_activate(family_window);
        win_clear(30);
        cursor_hide();
        hint_bar_continue();
        win_printf("\nDo you want a printout? [y,N] : ");
        int answer = ask_yes_no_default(0, 0);
        if (answer == -1) break;
        int mode = answer == 1 ? RELATE_PRINT : RELATE_SCREEN;
        output_route = answer == 1 ? 2 : 0;
        win_clear(30);
        relate_persons(first, second, mode);
        // A printout leaves the printer with its page, as the reports do.
        if (mode == RELATE_PRINT && (relative_found || in_law_found)) {
            print_formatted("%c", 12);
            tell_printed(hint_bar_continue);
        }
        output_route = 0;
        key_get();
    }
    leave();
}
