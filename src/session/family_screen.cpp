// The family screen's two windows, opened and closed for the screens that
// show a subject in them.
#include "platform/kit/kit.h"
#include "session/session.h"

void open_family_screen(const char* family_title) {
    subject_window = win_open(0, 0, DEFAULT_SUBJECT_BOTTOM, 79, 0, 23, 23);
    win_title("[ Subject ]", 2, 14);
    family_window = win_open(DEFAULT_FAMILY_TOP, 0, DEFAULT_FAMILY_BOTTOM, 79, 0, 23, 30);
    win_title(family_title, 2, 14);
    subject_box_bottom = DEFAULT_SUBJECT_BOTTOM;
    family_box_top = DEFAULT_FAMILY_TOP;
    family_box_bottom = DEFAULT_FAMILY_BOTTOM;
    box_last_row = BOX_LAST_ROW_DEFAULT;
    shown_subject = -1;
}

void close_family_screen() {
    win_activate(family_window);
    win_close();
    win_activate(subject_window);
    win_close();
    family_window = subject_window = 0;
    shown_subject = -1;
}
