// The scrolling pick list with a note per entry, written on the bottom line
// whenever the bar is drawn on or taken off an entry.
#pragma once

int pick_noted(char** notes, int top, int left, int bottom, int right, int border_style, int border_attr,
               int window_attr, int bar_attr, char** items, int initial, void (*after_open)());
