// The full family report: the subject box, the detail report and the family
// box in each of its three modes, printed for the current subject.
#include "browser/detail.h"
#include "browser/family_box.h"
#include "browser/reports.h"
#include "platform/kit/kit.h"
#include "platform/printer/printer.h"
#include "session/subject_box.h"
#include "ui/output.h"
#include "ui/ui.h"

namespace {

// Every row the fill stored, also those below the window's last line.
void print_box_mode(int subject, int mode) {
    print_formatted("\n");
    box_mode = mode;
    fill_family_box(subject);
    for (int r = 0; r < box_rows; ++r) {
        if (!printer_takes_utf8()) {
            print_formatted("\n%s", box_row[r].text);
            continue;
        }
        printer_text_is_utf8(true);
        print_formatted("\n%s", box_row_as_written(box_row[r]).c_str());
        printer_text_is_utf8(false);
    }
}

}  // namespace

int full_family_report() {
    while (printer_status() != PRINTER_READY) {
        int answer = printer_not_ready_prompt();
        if (answer == 0) return 0;
        if (answer != 1) break;
    }
    int saved_mode = box_mode;
    int subject = subject_id;

    shown_subject = 0;
    output_route = 1;
    show_subject_box(subject);
    shown_subject = subject;
    print_formatted("\n\n");
    show_detail(subject);

    // The family window shows each mode as it is filled; its rows reach the
    // paper only through the sends below.
    print_box_mode(subject, BOX_CHILDREN);
    print_box_mode(subject, BOX_SIBLINGS);
    print_box_mode(subject, BOX_UNCLES);
    print_formatted("\n\n");

    output_route = 0;
    box_mode = saved_mode;
    fill_family_box(subject);
    print_formatted("%c", 12);
    tell_printed(hint_bar_browser);
    return 0;
}
