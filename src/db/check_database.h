// Checking a database directory before it is opened, and in full for
// `kinscribe --check`.
#pragma once
#include <string>
#include <vector>

#include "db/manifest.h"

// The first fault found: the file it lies in and what is wrong.
struct database_fault {
    char file[16];
    char what[160];
};

// The check on open of the host directory dir: 0 when it may be opened, 1
// when damaged (fault says where). With a manifest, every file it lists is
// compared with it: the sizes always, the CRC-32s too while the files add up
// to less than MANIFEST_CRC_ON_OPEN_LIMIT, and above that the quick
// structural check as well. Without one (a database made before manifests),
// the quick structural check: sizes a whole number of records, index headers
// and root blocks in range, as many index entries as records. A file that is
// a symbolic link is damage. A missing lnames.idx is no damage: opening
// rebuilds it; nor is a directory without a manifest and without both record
// files, which holds no database.
int database_check_open(const char* dir, database_fault* fault);

// The full check of the host directory dir, as `kinscribe --check` runs it:
// the manifest with every CRC-32, the quick structural check, the whole
// check of every index file, index entries that point at whole records, and
// the records' links both ways (a link left one-sided because the other
// record had no room for it is no damage; such links are counted, and where
// the manifest keeps the conversion's counts, more of a kind than it left
// are damage). Each finding is one line in report. 0 when whole, 1 when damaged.
int database_check_full(const char* dir, std::vector<std::string>* report);
