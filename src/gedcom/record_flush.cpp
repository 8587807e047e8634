// Writing a finished record: in conversion to its record file and index, in
// preview to the list of last names; the counters follow on the screen.
#include <cstdio>

#include "gedcom/gedcom.h"
#include "platform/kit.h"
#include "platform/term.h"
#include "shell/shell.h"

bool ged_counters_shown;

constexpr int ROW_INDIVIDUALS = 4, ROW_FAMILIES = 6, ROW_LAST_NAMES = 8, COUNT_COLUMN = 24;

void ged_show_counter(int row, int value) {
    if (!ged_counters_shown) return;
    win_goto(row, COUNT_COLUMN);
    win_printf("%d", value);
}

void ged_flush_family() {
    // A family for which no number was left is counted but cannot be stored.
    if (!preview_mode && cur_family_id) {
        family_entry.data = static_cast<int32_t>(families_end);
        std::snprintf(family_entry.key, sizeof family_entry.key, "%d", cur_family_id);
        if (std::fwrite(&cur_family, sizeof cur_family, 1, families_file) == 1) {
            families_end += FAM_REC_SIZE;
            index_add(&family_entry, &fam_index);
        }
    }
    clear_family();
    family_child_count = 0;
    ged_show_counter(ROW_FAMILIES, ++count_families);
}

void ged_flush_person() {
    if (!preview_mode && cur_person_id) {
        person_entry.data = static_cast<int32_t>(indiv_end);
        std::snprintf(person_entry.key, sizeof person_entry.key, "%d", cur_person_id);
        if (std::fwrite(&cur_person, sizeof cur_person, 1, indiv_file) == 1) {
            indiv_end += INDIV_REC_SIZE;
            index_add(&person_entry, &ind_index);
        }
    }
    ged_show_counter(ROW_INDIVIDUALS, ++count_individuals);
    if (cur_person.surname[0]) {
        if (preview_mode) {
            int added = preview_names_add(cur_person.surname);
            if (added < 0) {
                sorry_box("Out of Memory");
                program_exit(0);
            }
            count_last_names += added;
        } else {
            std::snprintf(lname_entry.key, sizeof lname_entry.key, "%s", cur_person.surname);
            lname_entry.data = 0;
            if (index_add(&lname_entry, &lnames_index) == 1) ++count_last_names;
        }
    }
    ged_show_counter(ROW_LAST_NAMES, count_last_names);
    clear_person();
}
