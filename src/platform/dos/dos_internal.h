// Pieces of the DOS layer shared between its own files and its tests.
#pragma once
#include <string>
#include <vector>

// One host directory entry as the program sees it.
struct dos_dir_entry {
    std::string host;  // the name on the host
    std::string dos;   // its 8.3 DOS name, upper case
    bool is_dir;
};

// True when name (any case) is already a valid DOS 8.3 name: one to eight
// name characters, an optional dot with one to three more, no blanks, none of
// the characters DOS refuses.
bool dos_is_short_name(const std::string& name);
// Gives every host name without a DOS name one, in byte order of the host
// names: a valid 8.3 name upper-cased when that is still free, else a
// shortened name with ~N, the lowest N free in the table. Entries that have a
// DOS name keep it.
void dos_assign_names(std::vector<dos_dir_entry>& table);
