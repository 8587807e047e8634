// The GEDCOM file the main menu's Preview and Convert ask for: a drive letter,
// then a *.ged or *.gdz file chosen on it, read in the reader's window.
#include <cctype>
#include <cstdio>

#include "choose/choose.h"
#include "gedcom/gedcom.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "ui/ui.h"

void read_chosen_gedcom() {
    reader_window_open();
    for (;;) {
        cursor_show();
        win_clear(GED_READER_ATTR);
        win_printf("\n\n Enter letter of drive of GEDCOM file: ");
        int ch = win_getc_echo() & 0xFF;
        if (ch == 27) {
            reader_window_close();
            return;
        }
        if (!std::isalpha(ch) || !drive_ready_or_told(ch)) continue;
        char mask[24];
        std::snprintf(mask, sizeof mask, "%c:\\*.ged;*.gdz", ch);
        cursor_hide();
        const char* chosen =
            choose_file(0, 1, 10, 12, 20, 68, 0, GED_READER_ATTR, GED_READER_ATTR, 15, 1, mask, nullptr);
        if (!chosen) {
            if (kit_error == CHOOSE_ERR_NOTHING_FOUND) sorry_box("No 'GED' files or subdirectories found.");
            continue;
        }
        char path[GED_LINE_MAX + 1];
        std::snprintf(path, sizeof path, "%s", chosen);
        if (read_gedcom_in_window(path, show_preview_names) != 0) continue;
        reader_window_close();
        return;
    }
}
