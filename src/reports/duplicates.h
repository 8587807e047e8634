// Likely duplicates: two persons whose names sound alike by the search's keys
// (the last name's and the first given name's) and whose birth years lie
// within 2 of each other, or who both have no birth year and share a parent
// or a spouse.
#pragma once
#include <string>
#include <vector>

constexpr int DUPLICATE_YEAR_SPAN = 2;

struct duplicate_pair {
    int first, second;  // ids, first < second
    std::string text;   // both with their ids and years
};

// Every such pair of the open database, by the first id and then the second.
// Reads the whole tree (reports/tree.h).
std::vector<duplicate_pair> find_duplicates();
