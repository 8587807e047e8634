// The family browser: the subject and family windows, the name prompt, and
// the key loop that moves over the relatives.
#pragma once
#include "session/session.h"

// The highlighted name: row of the box_row table, window line, person, column, width.
extern int hl_row, hl_line, hl_id, hl_col, hl_width;

// View families: opens a database, asks for subjects until Esc, closes it.
void browse_families();
// The same on the database in the directory dir, without the chooser.
void browse_families_at(const char* dir);
// The family screen for one subject until Esc.
void browse_subject(int subject);
