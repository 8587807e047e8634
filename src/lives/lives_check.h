// A checker of a whole store of whole lives, for the tests and the
// database's full check: reads the file on its own and checks every rule of
// its layout.
#pragma once
#include <string>

// "" when the store at path is sound: the header's fields and CRC, the
// tables' CRC, order and bounds, every record the tables name whole, of its
// kind and number or identifier, its check right and its items well formed and
// in an order that means something, and the records one after another from
// the header to the tables. Otherwise a line naming the first fault found.
// *records gets the records the tables name, when asked for.
std::string lives_check_file(const char* path, long* records = nullptr);
