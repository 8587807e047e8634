// What the picture operations share among themselves: the two files opened
// together and the key text of a person.
#pragma once
#include <cstdio>
#include <string>

#include "index/index.h"

// The key of a person's entries in pics.idx: the id in decimal.
void picture_key(char* key, int size, int id);

// Opens pics.idx into handle; with create, a missing index is created. 1 or 0.
int picture_index_open(index_handle* handle, int create);

// Copies the regular file from to a new file to (one left by a stopped
// change is replaced), neither followed through a link: true, or false with
// nothing left at to.
bool picture_copy_file(const std::string& from, const std::string& to);

// A change of the pictures' files made whole or not at all: both files are
// copied under temporary names in the database directory, the change is
// made in the copies, and the copies replace the files only once written
// and synced, with the manifest following them.
struct picture_change {
    char dir[4096];      // the database directory on the host
    FILE* records;       // the copy of assign.pic
    index_handle index;  // the copy of pics.idx
    bool index_open;
};
// Copies both files of the current directory and opens the copies: true, or
// false with nothing left behind.
bool picture_change_begin(picture_change* change);
// Closes and syncs the copies, writes the manifest with their pending lines,
// renames them into place (assign.pic first: its new records are only ever
// named by the new pics.idx) and settles the manifest. False when a step
// failed; the files are then the old ones, or assign.pic alone is new, and
// the manifest accepts what is there.
bool picture_change_commit(picture_change* change);
// Closes and removes the copies; the files stay as they were.
void picture_change_abandon(picture_change* change);
// Called at each step of a commit (0 with the copies synced, 1 with the
// pending lines written, 2 and 3 after each rename) when set, so that a stop
// at each point can be tried.
extern void (*picture_change_step)(int step);
