// The whole tree of the open database in memory, for the views that look at
// every person at once (the mistakes, the likely duplicates): each record
// read once, by id, instead of a fetch through the index for every look.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "format/record_format.h"

// Indexed by id (0 to MAX_RECORD_ID); a record that is not in the database
// is empty, its parent family and spouse families -1.
extern std::vector<indiv_rec> tree_persons;
extern std::vector<fam_rec> tree_families;
// The ids that are in the database, in id order.
extern std::vector<int> tree_person_ids;
extern std::vector<int> tree_family_ids;

// Reads every person and family of the open database.
void load_tree();
// The person's father and mother in the tree (0 for nobody).
int tree_father(int person);
int tree_mother(int person);
// "Ann Kin (12)" for a person of the tree, "nobody" for id 0.
std::string tree_name(int person);
