// Writes a synthetic GEDCOM file for the reader's benchmark.
#pragma once

// persons persons and families families (families < 2 * (persons / 3); those
// past a third of the persons are childless second marriages), CR LF line
// ends, a few hundred distinct last names, header, notes and sources like a
// real file. With large_kin, a family of LARGE_KIN_CHILDREN children and a
// man of LARGE_KIN_MARRIAGES marriages follow them (GENERATED_KIN_PERSONS
// more persons and GENERATED_KIN_FAMILIES more families, numbered on from
// the last). 0 on success, -1 when the file cannot be written.
constexpr int LARGE_KIN_CHILDREN = 40;
constexpr int LARGE_KIN_MARRIAGES = 8;
constexpr int GENERATED_KIN_PERSONS = 2 + LARGE_KIN_CHILDREN + 1 + LARGE_KIN_MARRIAGES;
constexpr int GENERATED_KIN_FAMILIES = 1 + LARGE_KIN_MARRIAGES;
int generate_gedcom(const char* host_path, int persons, int families, bool large_kin = false);
