// The reader's dialogue: the drive prompt, the chooser, the database
// directory, the counters while reading, and the preview's list of names.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "choose/choose.h"
#include "gedcom/gedcom.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "ui/ui.h"

namespace {

constexpr int READER_ATTR = 112;

void leave_reader() {
    cursor_hide();
    win_close();
    hint_bar_main();
    esc_enabled = 0;
}

void name_list_opened() {
    char title[48];
    std::snprintf(title, sizeof title, "[ Previewing last names - %d ]", preview_name_count);
    win_title(title, 2, READER_ATTR);
}

// Reads the chosen file into the prepared window, then shows the result.
void read_chosen(FILE* file, const char* path) {
    if (preview_mode && !preview_names_begin()) {
        sorry_box("Can't allocate array");
        program_exit(0);
    }
    char title[GED_LINE_MAX + 32];
    std::snprintf(title, sizeof title, "%s%s ] ", preview_mode ? " [ Previewing - " : " [ Reading - ", path);
    win_title(title, 1, READER_ATTR);
    win_goto(4, 10);
    win_printf("Individuals:  %d", 0);
    win_goto(6, 10);
    win_printf("Families:     %d", 0);
    win_goto(8, 10);
    win_printf("Family names: %d", 0);
    ged_counters_shown = true;
    int read = ged_read_file(file);
    ged_counters_shown = false;
    if (read < 0) {
        sorry_box("Out of Memory");
        program_exit(0);
    }
    close_database(0);
    if (count_renumbered) {
        win_goto(9, 1);
        win_printf("    %d record%s given new numbers.", count_renumbered, count_renumbered == 1 ? "" : "s");
    }
    win_goto(10, 1);
    win_printf("    Finished reading, press any key...");
    std::fclose(file);
    key_get();
    if (preview_mode) {
        pick_string(8, 8, 21, 71, 0, READER_ATTR, READER_ATTR, 15, preview_names, 0, name_list_opened);
        preview_names_end();
    }
}

}  // namespace

void read_gedcom() {
    esc_enabled = 1;
    win_open(8, 15, 20, 65, 3, READER_ATTR, READER_ATTR);
    for (;;) {
        cursor_show();
        win_clear(READER_ATTR);
        win_printf("\n\n Enter letter of drive of GEDCOM file: ");
        int ch = win_getc_echo() & 0xFF;
        if (ch == 27) {
            leave_reader();
            return;
        }
        if (!std::isalpha(ch)) continue;
        char mask[16];
        std::snprintf(mask, sizeof mask, "%c:\\*.ged", ch);
        cursor_hide();
        const char* chosen = choose_file(0, 1, 10, 12, 20, 68, 0, READER_ATTR, READER_ATTR, 15, 1, mask, nullptr);
        if (!chosen) {
            if (kit_error == 24) sorry_box("No 'GED' files or subdirectories found.");
            continue;
        }
        char path[GED_LINE_MAX + 1];
        std::snprintf(path, sizeof path, "%s", chosen);
        FILE* file = dos_fopen(path, "rb");
        if (!file) {
            sorry_box("Error opening GED file");
            continue;
        }
        cursor_hide();
        win_clear(READER_ATTR);
        if (create_database(path) != 0) {
            std::fclose(file);
            continue;
        }
        read_chosen(file, path);
        leave_reader();
        return;
    }
}
