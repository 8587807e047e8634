// The four help windows, one for each place where F1 is offered.
#include <cstring>

#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "ui/ui.h"

namespace {

const char* const MAIN_HELP[] = {
    "\n\n   From this menu, choose the function you would like to perform.",
    "\n Of course, converting a GEDCOM file MUST be performed before viewing",
    "\n or showing relationships.  The program needs data to work with.",
    "\n\n   Once you have the data, you can view a family, chosen by subject's",
    "\n name, or you can show relationships between any two people in the",
    "\n data base.",
    "\n\n   Preview lets you see the number of individuals, families and",
    "\n a listing of all last names without having to convert the file.",
    "\n\n   Graphics viewer is a general purpose way to view PCX graphics.",
    "\n\n   To choose a function, use the arrow keys to move the highlighted",
    "\n bar and press <Enter> or just press the first letter of the function",
    "\n you wish to perform.",
    "\n   Refer to the documentation if you have any questions or drop me a",
    "\n note if you have any problems or suggestions.",
};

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

template <int N>
bool open_help(int top, int left, int bottom, int right, const char* const (&lines)[N], bool welcome) {
    if (!win_open(top, left, bottom, right, 1, 48, 48)) return false;
    win_title("[ KINSCRIBE HELP ]", 2, 3);
    win_flow(1);
    if (welcome) {
        const char* line = "Welcome to Kinscribe!";
        win_goto(0, (right - left - 1 - static_cast<int>(strlen(line))) / 2);
        win_text_attr(48);
        win_puts(line);
    }
    for (const char* line : lines) win_puts(line);
    return true;
}

void wait_for_esc() {
    while ((key_get() & 0xFF) != 27) {}
}

}  // namespace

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

void name_entry_help() {
    // Two rows higher than the other helps: the lines on compound names,
    // years and names that sound alike need them.
    if (!open_help(0, 3, 23, 76, NAME_ENTRY_HELP, false)) return;
    cursor_hide();
    mouse_hide();
    key_get();
    cursor_show();
    mouse_show();
    win_close();
}

void detail_help() {
    if (!open_help(2, 3, 23, 76, DETAIL_HELP, false)) return;
    key_get();
    win_close();
}
