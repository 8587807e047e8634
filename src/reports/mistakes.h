// The tree's mistakes: what the records say that cannot be true or is likely
// wrong, one row for each, naming the persons and what is wrong.
#pragma once
#include <string>
#include <vector>

enum mistake_kind {
    CHILD_BEFORE_PARENT_12,   // born before the parent was 12 (or before the parent)
    CHILD_AFTER_MOTHER_DIED,  // born after the mother's death
    CHILD_AFTER_FATHER_DIED,  // born more than a year after the father's death
    DEATH_BEFORE_BIRTH,       // died before being born
    AGE_OVER_110,             // died more than 110 years after being born
    MARRIED_BEFORE_14,        // married before being 14 (or before being born)
    MARRIED_AFTER_DEATH,      // married after dying
    OWN_ANCESTOR,             // an ancestor of himself: the parent links form a cycle
    SAME_SEX_PARENTS,         // a family's father and mother of the same recorded sex
    CHILD_TWICE,              // a child listed twice in one family
};

struct mistake_row {
    mistake_kind kind;
    int person;  // whom the row is about: the family screen opens on him
    int other;   // the parent, spouse or partner the row names too; 0 when none
    std::string text;
};

// Every mistake of the open database, by person id and then by kind. Reads
// the whole tree (reports/tree.h).
std::vector<mistake_row> find_mistakes();
