// The text of the answers given on the command line, line by line in the
// screen's character set: the relationship as Show Relationships words it,
// the ancestor list and the descendants register as they are printed, the
// tree's mistakes and the likely duplicates.
#pragma once
#include <string>
#include <vector>

// Needs a screen to write on (the headless one will do): the words are
// those of the relationship window.
std::vector<std::string> relationship_answer(int first, int second);
std::vector<std::string> ancestors_answer(int person);
std::vector<std::string> descendants_answer(int person);
std::vector<std::string> mistakes_answer();
std::vector<std::string> duplicates_answer();
// "12  John Smith  1850-1920": a person as a list of matches shows him.
std::string person_line(int person);
