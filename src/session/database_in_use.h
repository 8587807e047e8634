// The database in use in this run: the one named on the command line or
// chosen last, which the screens open again without asking. Nothing of it
// is written between runs.
#pragma once

// Its directory as a full DOS path ("C:\FAMILY~1"); "" while there is none.
extern char database_in_use[];
// The database just opened (its directory current) becomes the one in use.
void remember_database_in_use();
// Opens the database in use as open_database_at does: 0 when it is open and
// its directory current; -1, with it forgotten, when there is none or it is
// gone or no longer opens.
int open_database_in_use();
