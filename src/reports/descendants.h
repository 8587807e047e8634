// The descendants register: a person, each child numbered after its parent
// in the d'Aboville way (1, 1.1, 1.2, 1.1.1 ...), every generation down, each
// person with years and spouses.
#pragma once
#include <string>
#include <vector>

struct register_row {
    int person;  // the descendant, or the spouse the row names
    std::string text;
};

// Rows of the register of the person in the open database: a descendant's
// row, then a row for each of his spouses, then his children's. A person met
// again (a marriage of cousins) is listed with the number he first had and
// his descendants are not repeated. Reads records through get_person and
// get_family.
std::vector<register_row> descendants_register(int person);
