// Start-up, the main menu, its handlers and the closing notice.
#include <cstring>

#include "browser/browse.h"
#include "browser/family_box.h"
#include "choose/choose.h"
#include "db/database.h"
#include "gedcom/gedcom.h"
#include "platform/kit/kit.h"
#include "platform/printer/printer.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "pictures/pictures.h"
#include "platform/video/graphics.h"
#include "relate/relate.h"
#include "search/subject_search.h"
#include "session/session.h"
#include "shell/shell.h"
#include "ui/output.h"
#include "ui/ui.h"

// Brings up the screen, mouse and graphics driver, draws the title window, builds the main menu
// and hands control to it. Each menu handler sets the shared mode variables that its job reads,
// then calls the browser or the GEDCOM reader. The pointer below is null unless start_path_prepare
// sets it, and start_up calls it between building the menu and waiting in it.
void (*start_up_first)();

namespace {

// The title window spans columns 0 to 79, so 78 remain inside its border: "KINSCRIBE", 9 letters,
// starts at (78 - 9) / 2 = 34.
void centre_title_line(int row, const char* text) {
    win_goto(row, (78 - static_cast<int>(strlen(text))) / 2);
    win_puts(text);
}

}  // namespace

int start_up(int /*argc*/, char** /*argv*/) {
    subject_box_bottom = DEFAULT_SUBJECT_BOTTOM;
    family_box_top = DEFAULT_FAMILY_TOP;
    family_box_bottom = DEFAULT_FAMILY_BOTTOM;
    video_init();
    mouse_init();
    mouse_support(3);
    cursor_hide();
    if (graph_register_driver() < 0) {
        stdout_write("\nCannot register EGAVGA driver.");
        bios_key_read();
        program_exit(0);
    }
    screen_clear(7);
    esc_enabled = 0;
    win_open(0, 0, 23, 79, 0, 23, 30);
    win_text_attr(31);
    centre_title_line(2, "KINSCRIBE");
    centre_title_line(3, "version 2.0");
    centre_title_line(4, "by");
    centre_title_line(5, "the KINSCRIBE project");
    centre_title_line(7, "A genealogy viewer for GEDCOM files");
    hint_bar_main();
    // These hooks must be set before start_up_first or a menu handler runs, as both can lead into
    // the database and reader code.
    database_convert_again = convert_database_again;
    name_prompt_new_database = choose_another_database;
    ged_photo_attacher = attach_named_photos;
    menu_begin(10, 28, 19, 52, 1, 112, 112, nullptr);
    menu_item(1, 2, "View families", 'V', 41, 0, menu_view_families, 0, 0);
    menu_item(2, 2, "Show Relationships", 'S', 42, 0, menu_show_relationships, 0, 0);
    menu_item(3, 2, "Preview GEDCOM file", 'P', 43, 0, menu_preview_gedcom, 0, 0);
    menu_item(4, 2, "Convert GEDCOM file", 'C', 44, 0, menu_convert_gedcom, 0, 0);
    menu_item(5, 2, "Graphics viewer", 'G', 45, 0, menu_graphics_viewer, 0, 0);
    menu_item(6, 2, "Quit", 'Q', 46, MENU_FLAG_CLOSE, menu_quit, 0, 0);
    menu_end(41, 8, 0, 0, 112, 117, 0, 7);
    if (start_up_first) start_up_first();
    return menu_get();
}

// esc_enabled is on only while the browser runs; the main menu expects it off, as start_up left
// it.
void view_families_in(const char* dir) {
    output_route = 0;
    box_mode = 2;
    esc_enabled = 1;
    if (dir)
        browse_families_at(dir);
    else
        browse_families();
    esc_enabled = 0;
}

void menu_view_families() { view_families_in(nullptr); }

// The flag goes back to 0 afterwards, so a later read converts unless it asks for a preview.
void menu_preview_gedcom() {
    preview_mode = 1;
    read_chosen_gedcom();
    preview_mode = 0;
}

void menu_convert_gedcom() {
    preview_mode = 0;
    read_chosen_gedcom();
}

// Leaves through program_exit inside the handler, so the status is 0 here and not menu_get's
// result.
void menu_quit() {
    win_close();
    win_close();
    show_closing_notice();
    program_exit(0);
}

void show_closing_notice() {
    con_text_attr(15);
    screen_clear(15);
    stdout_write("\n");
    stdout_write("\n\n");
    stdout_write("\nappreciated.");
    stdout_write("\n\nChecks may be sent to:\n\n");
    stdout_write("     The KINSCRIBE project\n");
    stdout_write("     A genealogy viewer for the terminal\n");
    stdout_write("     Version 2.0\n\n");
    stdout_write("Thank you.\n\n");
    // Undoes the cursor_hide of start_up before the terminal is given back.
    cursor_show();
}
