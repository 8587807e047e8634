// Writes a synthetic GEDCOM file for the reader's benchmark.
#pragma once

// persons persons and families families (families * 3 <= persons), CR LF line
// ends, a few hundred distinct last names, header, notes and sources like a
// real file. 0 on success, -1 when the file cannot be written.
int generate_gedcom(const char* host_path, int persons, int families);
