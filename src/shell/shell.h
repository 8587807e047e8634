// The shell: start-up, the main and print menus, messages, prompts, key-hint
// bars, the bottom-line message and the help windows.
#pragma once

// Start-up routine: returns the main menu's result as the program's status.
int start_up(int argc, char** argv);
int print_menu();
void show_closing_notice();

void menu_view_families();
void menu_preview_gedcom();
void menu_convert_gedcom();
void menu_quit();
void menu_full_family();
void menu_ancestor_list();

// The red "[ Sorry ]" box: shows text (at most 75 characters), waits for a key.
int sorry_box(const char* text);
// 1 yes, 0 no, -1 Esc; with allow_navigation also -71 Home, -73 PgUp, -79 End, -81 PgDn.
int ask_yes_no(int allow_navigation);
void show_bottom_line(const char* text);
void hint_bar_main();
void hint_bar_continue();
void hint_bar_name_entry();
void hint_bar_browser();
void hint_bar_detail();

void main_help();
void browser_help();
void name_entry_help();
void detail_help();
