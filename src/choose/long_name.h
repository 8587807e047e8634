// What the chooser shows on the bottom line for the entry under its bar: the
// host's own name of the file or directory behind the 8.3 name and, for a
// database, the GEDCOM file it was made from and when.
#pragma once
#include <cstddef>

// The text for entry (as listed: "FAMILY~1\" for a directory) of the DOS
// directory dir, cut to fit the bottom line; "" when the host name cannot be had.
void long_name_of(const char* dir, const char* entry, char* text, std::size_t size);
