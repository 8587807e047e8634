// Names in their own script: where the screen can show characters beyond
// CP437, a name the record files hold as romanised PC text is drawn from the
// store of whole lives as it was written (Greek, Cyrillic, Hebrew, Arabic,
// Chinese, Japanese, Thai), in the cells the PC text took.
#pragma once
#include <string>

// The person's given names and surname as the store has them, in UTF-8 and
// in the same order as the PC text ("given surname"); false when the screen
// cannot show them or the store is closed or has no name for the person.
bool name_in_own_script(int person_id, std::string* name);
// The same, whatever the screen can show: for a printout in UTF-8.
bool stored_name(int person_id, std::string* name);
// Draws that name over the field of cells cells from column col of the
// active window's cursor row, where the PC text of the name was just drawn,
// in the window's text attribute; leaves the PC text where there is none.
void draw_name_in_own_script(int person_id, int col, int cells);
