// The family browser: the subject and family windows, the name prompt, and
// the key loop that moves over the relatives.
#pragma once

constexpr int HISTORY_SIZE = 25;

// Subjects visited in the current browse_subject call, oldest first.
extern int subject_history[HISTORY_SIZE];
extern int history_count;
extern int first_subject;

// The highlighted name: row of the box_row table, window line, person, column, width.
extern int hl_row, hl_line, hl_id, hl_col, hl_width;

// View families: opens a database, asks for subjects until Esc, closes it.
void browse_families();
// The same on the database in the directory dir, without the chooser.
void browse_families_at(const char* dir);
// The family screen for one subject until Esc.
void browse_subject(int subject);
