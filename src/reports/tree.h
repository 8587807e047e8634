// The whole tree of the open database in memory, for the views that look at
// every person at once (the mistakes, the likely duplicates): each record
// read once, by id, instead of a fetch through the index for every look.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "format/record_format.h"

// The records that are in the database, in id order: tree_persons[slot] is
// the person tree_person_ids[slot]. Held by place, not by id, so that ids of
// any size (a wide database's reach 2^31) cost nothing but their records.
extern std::vector<indiv_rec> tree_persons;
extern std::vector<fam_rec> tree_families;
extern std::vector<int> tree_person_ids;
extern std::vector<int> tree_family_ids;

// The place of an id among the records, -1 when it is not in the database.
int tree_person_slot(int person);
int tree_family_slot(int family);
// The record of an id; an empty one (no links) when it is not in the database.
const indiv_rec& tree_person(int person);
const fam_rec& tree_family(int family);

// Reads every person and family of the open database.
void load_tree();
// The person's father and mother in the tree (0 for nobody).
int tree_father(int person);
int tree_mother(int person);
// "Ann Kin (12)" for a person of the tree, "nobody" for id 0.
std::string tree_name(int person);
