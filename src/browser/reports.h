// The browser's printouts about the current subject: the print menu (F6) and
// its two reports.
#pragma once

// Prints the subject box, the detail report and the family box in its three
// modes for the current subject; 0 (also when the user gave up waiting for
// the printer).
int full_family_report();

// The print menu: Full family and Ancestor list.
int print_menu();
void menu_full_family();
void menu_ancestor_list();
