// Writing a finished record: in conversion to its record file and index, in
// preview to the list of last names; the counters follow on the screen.

#include "gedcom/gedcom.h"
#include "platform/kit/kit.h"
#include "platform/term/term.h"
#include "platform/text.h"
#include "ui/ui.h"

bool ged_counters_shown;

constexpr int ROW_INDIVIDUALS = 4, ROW_FAMILIES = 6, ROW_LAST_NAMES = 8, COUNT_COLUMN = 24;

// Drawing the counters costs more than storing a record, and the screen
// shows the window only now and then while a file is read: they are drawn
// after every COUNTER_STEP records, and exactly once more at the end.
constexpr int COUNTER_STEP = 64;
static int records_since_drawn;

// A formatted print of each counter would cost more than the records drawn
// between two of them.
static void draw_counter(int row, int value) {
    char text[TEXT_DECIMAL_SIZE];
    text_decimal(text, value);
    win_goto(row, COUNT_COLUMN);
    win_puts(text);
}

void ged_show_counters() {
    records_since_drawn = 0;
    // In a conversion the storing of the records adds the last names.
    if (!preview_mode) count_last_names = database_store_last_names();
    if (!ged_counters_shown) return;
    draw_counter(ROW_INDIVIDUALS, count_individuals);
    draw_counter(ROW_FAMILIES, count_families);
    draw_counter(ROW_LAST_NAMES, count_last_names);
}

static void record_counted() {
    if (++records_since_drawn == COUNTER_STEP) ged_show_counters();
}

void ged_reset_counters() {
    records_since_drawn = 0;
    if (!ged_counters_shown) return;
    for (int row : {ROW_INDIVIDUALS, ROW_FAMILIES, ROW_LAST_NAMES}) {
        win_goto(row, COUNT_COLUMN);
        win_clear_eol();
        win_printf("%d", 0);
    }
}

void ged_show_charset() {
    if (!ged_counters_shown) return;
    char row[GED_RESULT_ROW];
    ged_charset_row(row, sizeof row);
    win_goto(GED_CHARSET_ROW, GED_CHARSET_COLUMN);
    win_puts(row);
}

void ged_flush_family() {
    if (records_wide) ged_wide_list_family();
    ged_links_note_family(cur_family_id, families_end);
    // A family for which no number was left is counted but cannot be stored.
    if (!preview_mode && cur_family_id) {
        database_store_family(cur_family_id, families_end);
        families_end += FAM_REC_SIZE;
    }
    clear_family();
    family_child_count = 0;
    ++count_families;
    record_counted();
}

void ged_flush_person() {
    if (records_wide) ged_wide_list_person();
    ged_links_note_person(cur_person_id, indiv_end);
    // A person that could not be stored lists no last name either.
    bool named = cur_person.surname[0] && cur_person_id;
    if (preview_mode && named) {
        int added = preview_names_add(cur_person.surname);
        if (added < 0) {
            ged_show_counters();
            sorry_box("Out of Memory");
            program_exit(0);
        }
        count_last_names += added;
    } else if (!preview_mode && cur_person_id) {
        database_store_person(cur_person_id, indiv_end, named);
        indiv_end += INDIV_REC_SIZE;
    }
    ++count_individuals;
    record_counted();
    clear_person();
}
