// Messages, prompts, key-hint bars, the bottom-line message and the help
// windows that every part of the program uses.
#pragma once

// The red "[ Sorry ]" box: shows text (at most 75 characters), waits for a key.
int sorry_box(const char* text);
// 1 yes, 0 no, -1 Esc; with allow_navigation also -71 Home, -73 PgUp, -79 End, -81 PgDn,
// and with allow_navigation 2 ASK_LIST for L.
constexpr int ASK_LIST = -2;
int ask_yes_no(int allow_navigation);
// The same for a question that shows its default in capitals ("[y,N]"):
// Enter takes default_answer (1 yes, 0 no) and echoes its letter.
int ask_yes_no_default(int allow_navigation, int default_answer);
void show_bottom_line(const char* text);
void hint_bar_main();
void hint_bar_continue();
void hint_bar_name_entry();
void hint_bar_browser();
// The keys of the subject search's question, L-List among them when with_list.
void hint_bar_offer(bool with_list);
void hint_bar_detail();
// hint_bar_detail with the scrolling keys, for a report longer than its window.
void hint_bar_detail_scrolling();
// The pedigree chart's keys; the F1 binding is left alone (the browser has none).
void hint_bar_pedigree();
// The keys of the lists that a key of the browser opens (descendants, the
// tree's mistakes, likely duplicates), and of two persons compared side by side.
void hint_bar_view();
void hint_bar_compare();

void main_help();
void browser_help();
void name_entry_help();
void detail_help();
