// Kit state shared between its own files and the headless harness.
#pragma once

void kit_reset_windows();
void kit_reset_keys();
// Set while a pick list waits: with the pointer on, a key read that ran a
// hot-key function then comes back with 0 so the list can redraw.
extern bool kit_list_waiting;
// Waits for the next event: a mouse report is taken into the mouse state and
// gives true; a key is left waiting and gives false.
bool kit_take_mouse_event();
// Follows the mouse until a key is waiting: from a clear record of button
// releases, each report is handed to on_report(buttons, row, col), which
// returns a key that ends the following (Enter) or 0 to go on; releasing the
// right button is Esc. Returns 0 when a key is left for key_get.
int kit_follow_mouse(int (*on_report)(void* context, int buttons, int row, int col), void* context);
