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
