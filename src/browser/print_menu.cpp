// The print menu of the browser (F6) and its two reports.
#include "browser/reports.h"
#include "platform/kit/kit.h"
#include "platform/printer/printer.h"
#include "relate/relate.h"
#include "session/session.h"
#include "ui/output.h"
#include "ui/ui.h"

namespace {

void print_menu_opened() {
    win_title("[ Print Menu ]", 2, 112);
    win_shadow(7);
}

}  // namespace

int print_menu() {
    menu_begin(10, 30, 15, 49, 1, 112, 112, print_menu_opened);
    menu_item(1, 2, "Full family", 'F', 41, 0, menu_full_family, 0, 0);
    menu_item(2, 2, "Ancestor list", 'A', 42, 0, menu_ancestor_list, 0, 0);
    menu_end(41, 8, 0, 0, 112, 117, 0, 7);
    return menu_get();
}

void menu_full_family() {
    // The report's result is dropped, as it is 0 even when the user gives up.
    if (ready_printer_prompt()) full_family_report();
}

void menu_ancestor_list() {
    // Leaving here keeps output_route untouched, so there is nothing to put back.
    if (!printer_ready_for_printout()) return;
    output_route = 2;
    trace_ancestors(subject_id, 3);
    // The form feed ends the list's last page, so the next printout starts on a fresh one.
    print_char('\f');
    // Reset before the closing message, or later output would still take route 2.
    output_route = 0;
    tell_printed(hint_bar_browser);
}
