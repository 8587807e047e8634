// The shell: start-up, the main menu, its handlers and the closing notice.
#pragma once

// Start-up routine: returns the main menu's result as the program's status.
int start_up(int argc, char** argv);
void show_closing_notice();

void menu_view_families();
void menu_preview_gedcom();
void menu_convert_gedcom();
void menu_quit();
