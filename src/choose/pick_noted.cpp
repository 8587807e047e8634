/*
 * Runs pick_list_run with write_note as its callback, which receives only a position, so the notes
 * reach it through a file-level pointer set for the length of the run.
 */
#include "choose/pick_noted.h"

#include "platform/kit/kit.h"
#include "ui/ui.h"

namespace {

// The notes of the list that is running; lists do not nest.
char** running_notes;

void write_note(int position) { show_bottom_line(running_notes[position]); }

}  // namespace

int pick_noted(char** notes, int top, int left, int bottom, int right, int border_style, int border_attr,
               int window_attr, int bar_attr, char** items, int initial, void (*after_open)()) {
    char** outer = running_notes;
    running_notes = notes;
    int result = pick_list_run(top, left, bottom, right, border_style, border_attr, window_attr, bar_attr, items,
                               initial, after_open, write_note);
    // Put back so that the pointer does not outlast the caller's notes.
    running_notes = outer;
    return result;
}
