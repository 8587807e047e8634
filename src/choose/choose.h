// The directory and file chooser, and what the menus ask for through it: the
// Graphics viewer's pictures, a GEDCOM file to read, a database to open.
#pragma once

constexpr int MAX_PICK_ENTRIES = 500;
// kit_error values the chooser adds to the kit's own.
constexpr int CHOOSE_ERR_NO_DIRECTORY = 23;   // the directory in the mask cannot be entered
constexpr int CHOOSE_ERR_NOTHING_FOUND = 24;  // the first directory listed holds nothing to choose

// Lets the user choose a directory (mode 0), a directory or file (mode 1) or
// a file (mode 2) from the directory that mask names, walking into
// subdirectories in modes 1 and 2. With view 1 in mode 1 each chosen file is
// shown as a picture and the list is offered again. mask ("A:\*.pcx",
// "*.*") is upper-cased in place. Returns the chosen name (mode 0) or full
// path, or null with kit_error telling why; the result stays valid until the
// next call. The drive and the directories are as they were on every return.
// The entry ("FAMILY~1\" for a directory) that the next call's bar starts on
// in the first directory listed; null for the first entry. Each call clears it.
extern const char* choose_start_on;
const char* choose_file(int view, int mode, int top, int left, int bottom, int right, int border_style, int border_attr,
                        int window_attr, int bar_attr, int show_title, char* mask, void (*after_open)());

// The database a screen asks for: a directory chosen from the current one and
// opened as open_database_at does. 0 when it is open and its directory
// current; -2 when no directory was chosen (Esc, or the chooser failed); -1
// when the chosen one cannot be entered or holds no database, or when the
// current directory has no subdirectory to choose.
// The database in use (the one named on the command line or chosen last
// in this run) is opened without asking, when it still opens.
int open_chosen_database();
// F3 at the name prompt: with the database in use open, lets the user choose
// another from the chooser, its bar starting on the one in use, and opens it
// in its place. 1 when another is open (and in use); 0 when the one in use is
// open again (Esc, or the chosen one did not open, which the user was told);
// -1 when none is open any more.
int choose_another_database();

// The main menu's Preview and Convert: asks for a drive, lets the user choose a
// *.ged file and reads it; returns when the user leaves the drive prompt with
// Esc. preview_mode chooses the mode.
void read_chosen_gedcom();

// At a drive prompt: true when the letter names a drive that is ready, else
// "Drive X: is not ready." in the "[ Sorry ]" box and false.
bool drive_ready_or_told(int letter);

// The main menu's Graphics viewer: asks for a drive letter and runs the
// chooser in its viewing mode on it until Esc at the drive prompt.
void menu_graphics_viewer();
