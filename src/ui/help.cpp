// The four help windows, one for each place where F1 is offered.
#include <cstring>

#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "ui/ui.h"

namespace {

// Shows fixed pages of help text in a window over the current screen and takes the window away
// again on a key. Each public function passes one of the text arrays to open_help, which opens and
// fills the window but leaves it open, so the caller waits for the key and closes it. The main
// menu's and the browser's help insist on Esc, while the other two accept any key. Line breaks are
// part of the strings, mostly at their start, because the lines are written one after another with
// nothing between them. This page fills rows 0 to 19 of its window, counting the welcome line that
// open_help puts in row 0.
const char* const MAIN_HELP[] = {
    "\n\n   From this menu, choose the function you would like to perform.",
    "\n Of course, converting a GEDCOM file MUST be performed before viewing",
    "\n or showing relationships.  The program needs data to work with.",
    "\n\n   Once you have the data, you can view a family, chosen by subject's",
    "\n name, or you can show relationships between any two people in the",
    "\n data base.",
    "\n\n   Preview lets you see the number of individuals, families and",
    "\n a listing of all last names without having to convert the file.",
    "\n\n   Graphics viewer shows PCX, JPEG, PNG, GIF and BMP pictures.",
    "\n\n   To choose a function, use the arrow keys to move the highlighted",
    "\n bar and press <Enter> or just press the first letter of the function",
    "\n you wish to perform.",
    "\n   Refer to the documentation if you have any questions or drop me a",
    "\n note if you have any problems or suggestions.",
};

// Starts without a newline so that the text begins in row 0. Its line breaks lead to row 20, which
// is the last of the 21 rows inside a window from 1 to 23: one more line needs another to go.
const char* const BROWSER_HELP[] = {
    "   The SUBJECT box shows pertinent information about the person chosen.",
    "\n By pressing the key indicated in RED, that person becomes the subject.",
    "\n\n   The FAMILY box displays the family for the current subject.",
    "\n The family members shown depends on the mode which defaults to CHILDREN.",
    "\n A different mode may be chosen by pressing one of the function keys",
    "\n indicated on the bottom help line.",
    "\n\n CHILDREN will show the children, grandchildren, and spouses, if any.",
    "\n SIBLINGS will show brothers, sisters, nephews, nieces, and spouses.",
    "\n         The siblings of the spouse will also show as In-laws.",
    "\n UNCLES will show all uncles, aunts, first cousins, and spouses.",
    "\n\n   The arrow keys will move the highlighted cursor from name to name",
    "\n and pressing the 'enter' key will make that person the new subject,",
    "\n keeping the current mode.",
    "\n Pressing 'PgUp' will trace back the chosen subjects, up to the last 25.",
    "\n 'Home' returns to the first subject; 'PgDn'/'End' page down the box.",
    "\n\n 'F8' shows the descendants, 'F9' the tree's mistakes, 'F10' duplicates.",
    "\n Pressing 'F7' will show the subject's pedigree of four generations.",
};

// The years, sounds-alike and compound-name rules told here describe the subject search, so a
// change in what the search accepts has to be made in this text and in the second page too.
const char* const NAME_ENTRY_HELP[] = {
    "\n\n   Enter the name of the person you wish displayed as the subject.  A ",
    "\n person's full name may be entered, of which only the first and last",
    "\n names will be used in the search.  If you are not sure of the name,",
    "\n the last name only may be entered as the search term.",
    "\n\n   To make life easier, pressing F2 will show a list box of all the",
    "\n last names in the file.  Choose the one you want and that will be",
    "\n used for the search.  As another alternative you can just press the",
    "\n 'Enter' key to display the first name in the data base.  A person's",
    "\n ID number may also be entered to bypass the need to search.",
    "\n\n   If the search key is found, that person's name and data will appear",
    "\n in the upper 'Subject' window and you will be asked whether or not to",
    "\n use that person.  If you say no, the search will be continued.  When",
    "\n chosen, the subject's full data will display, depending on the",
    "\n current mode, which defaults to Children.  The three possible modes",
    "\n are Children, Siblings, and Uncles/Aunts.",
    "\n   Any word of a last name finds it: Rue or de la Rue finds Leonard de",
    "\n la Rue.  A year after the name (John Smith 1850) offers only those",
    "\n born or christened within 5 years of it, then those without a year.",
    "\n Names that only sound alike are offered last, marked (sounds alike).",
};

// The second page of the name prompt's help, after PgDn.
const char* const NAME_ENTRY_MORE_HELP[] = {
    "\n\n   What can be typed at the name prompt:",
    "\n\n   Smith                 everyone named Smith, then names sounding alike",
    "\n   John Smith            a given name before the last name narrows it",
    "\n   Virginia, Mary Anne   given names alone: tried when no last name fits,",
    "\n                         so persons without a last name are found too",
    "\n   John Smith 1850       born or christened within 5 years of 1850",
    "\n   Smith 1840-1860       born or christened from 1840 to 1860",
    "\n   Smith in Dublin       with an event at a place holding that word",
    "\n   in Cork, 1840-1860    anyone at such a place, or born in those years",
    "\n   12                    the person whose id is 12",
    "\n\n   F2 lists every last name; F3 opens another database, which View",
    "\n families and Show Relationships then use without asking; Esc leaves.",
    "\n\n   At 'Use this subject? (y/n)': Y takes the person, N goes on, L lists",
    "\n every match at once (type the first letters of a name to reach it,",
    "\n Enter takes it, Esc goes back), Home, End, PgUp and PgDn walk every",
    "\n person in id order, and Esc asks for a name again.",
};

// Uses rows 0 to 19, all 20 rows inside a window from 2 to 23. The entries holding a lone newline
// are the blank rows between the keys and count towards that.
const char* const DETAIL_HELP[] = {
    "\n   F2 - Allows you to view a 'PCX' graphics picture that",
    "\n        has been assigned to this subject.  If more than",
    "\n        one picture has been assigned, a list will pop-up",
    "\n        and the desired picture may be chosen for viewing.",
    "\n",
    "\n   F3 - Allows you to assign a 'PCX' graphics picture to",
    "\n        this subject.  Multiple pictures can be assigned",
    "\n        to the same person.  A listing of all PCX files",
    "\n        found in this subdirectory will be displayed and",
    "\n        the cursor bar may be moved around to choose the",
    "\n        desired file.",
    "\n",
    "\n   F4 - Provides a way to un-assign or detach a graphics",
    "\n        picture from the chosen subject.  A list of all",
    "\n        assigned pictures will display allowing you to",
    "\n        choose which one to detach from this person.",
    "\n",
    "\n   The arrow keys, PgUp, PgDn, Home and End scroll a report",
    "\n   that is longer than its window.",
};

// Taking the array by reference lets N come from the array itself, so the loop covers exactly the
// lines present and a page can grow or shrink without a count or an end mark. On false no window
// is open and the caller must not call win_close; on true the caller owes one win_close.
template <int N>
bool open_help(int top, int left, int bottom, int right, const char* const (&lines)[N], bool welcome) {
    if (!win_open(top, left, bottom, right, 1, 48, 48)) return false;
    win_title("[ KINSCRIBE HELP ]", 2, 3);
    win_flow(1);
    // The greeting is centred in row 0: for columns 3 to 76 there are 72 inside the border, and 21
    // letters start at (72 - 21) / 2 = 25. The cursor stays in that row, so the page's own leading
    // newlines carry its text below the greeting.
    if (welcome) {
        const char* line = "Welcome to Kinscribe!";
        win_goto(0, (right - left - 1 - static_cast<int>(strlen(line))) / 2);
        win_text_attr(48);
        win_puts(line);
    }
    for (const char* line : lines) win_puts(line);
    return true;
}

// The low byte of a key code is its character, 27 for Esc. Arrows and function keys have 0 there,
// so they are read and dropped like other keys.
void wait_for_esc() {
    while ((key_get() & 0xFF) != 27) {}
}

}  // namespace

// The mouse is hidden before the window is drawn and shown again on both paths, so a window that
// fails to open does not leave it hidden.
void main_help() {
    mouse_hide();
    if (open_help(2, 3, 23, 76, MAIN_HELP, true)) {
        wait_for_esc();
        win_close();
    }
    mouse_show();
}

void browser_help() {
    if (!open_help(1, 3, 23, 77, BROWSER_HELP, false)) return;
    wait_for_esc();
    win_close();
}

// Runs from the name prompt, where a text cursor is in use, so the cursor is put away as well as
// the mouse. Both are touched only after the first window has opened, which lets the early return
// leave without restoring anything.
void name_entry_help() {
    // Two rows higher than the other helps: the lines on compound names,
    // years and names that sound alike need them.
    if (!open_help(0, 3, 23, 76, NAME_ENTRY_HELP, false)) return;
    cursor_hide();
    mouse_hide();
    // The first page is full: its bottom border says how to reach the second.
    const char more[] = "[ PgDn: what else can be typed ]";
    // Written straight to the screen at row 23, the window's bottom border, so it must follow
    // open_help. The text has 32 characters without its closing zero, hence it runs from column 40
    // - 16 = 24 to column 55.
    for (int i = 0; more[i]; ++i) put_char_at(23, 40 - static_cast<int>(sizeof more - 1) / 2 + i, more[i], 48);
    // The whole key code is compared, not the low byte, since PgDn has no character. Any other key
    // ends the help here.
    bool more_wanted = key_get() == PC_PGDN;
    // The first page is closed before the second opens, so one window at most is up. If the second
    // cannot open, the cursor and mouse still come back below.
    win_close();
    if (more_wanted && open_help(0, 3, 23, 76, NAME_ENTRY_MORE_HELP, false)) {
        key_get();
        win_close();
    }
    cursor_show();
    mouse_show();
}

// Any key closes this one, unlike the main menu's help, which holds out for Esc.
void detail_help() {
    if (!open_help(2, 3, 23, 76, DETAIL_HELP, false)) return;
    key_get();
    win_close();
}
