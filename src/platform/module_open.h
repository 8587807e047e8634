// The program's modules: code that needs a large library, built as a shared
// object of its own so that a run that never needs the library never loads it.
#pragma once

// Opens the module file beside the program (the build tree), else where the
// installation puts it, found from the program's own path so that an
// installation moved elsewhere still finds it. Gives the module's exported
// table named symbol, the first that usable accepts; nullptr when none loads,
// with *found telling whether a file of that name was there at all.
const void* module_open(const char* file, const char* symbol, bool (*usable)(const void* table), bool* found);
