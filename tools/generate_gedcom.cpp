// Writes the benchmark's generated GEDCOM file to a path, for measuring whole
// processes on it: generate_gedcom [--large-kin] PATH [PERSONS FAMILIES], by
// default the benchmark's large file of 30,000 persons and 10,000 families.
// --large-kin adds a family of 40 children and a man of 8 marriages after them.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gedcom_generate.h"

int main(int argc, char** argv) {
    const char* program = argv[0];
    bool large_kin = argc > 1 && std::strcmp(argv[1], "--large-kin") == 0;
    if (large_kin) {
        --argc;
        ++argv;
    }
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s [--large-kin] PATH [PERSONS FAMILIES]\n", program);
        return 2;
    }
    int persons = argc == 4 ? std::atoi(argv[2]) : 30000;
    int families = argc == 4 ? std::atoi(argv[3]) : 10000;
    // A third of the persons in families of three, and fewer again as second marriages.
    const int most_families = persons / 3 + (persons / 3 > 0 ? persons / 3 - 1 : 0);
    if (persons < 1 || families < 0 || families > most_families) {
        std::fprintf(stderr, "%s: need 1 or more persons and fewer than two families for every three\n", program);
        return 2;
    }
    if (generate_gedcom(argv[1], persons, families, large_kin) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
