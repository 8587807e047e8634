// Writes the benchmark's generated GEDCOM file to a path, for measuring whole
// processes on it: generate_gedcom PATH [PERSONS FAMILIES], by default the
// benchmark's large file of 30,000 persons and 10,000 families.
#include <cstdio>
#include <cstdlib>

#include "gedcom_generate.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s PATH [PERSONS FAMILIES]\n", argv[0]);
        return 2;
    }
    int persons = argc == 4 ? std::atoi(argv[2]) : 30000;
    int families = argc == 4 ? std::atoi(argv[3]) : 10000;
    if (persons < 1 || families < 0 || families * 3 > persons) {
        std::fprintf(stderr, "%s: need 1 or more persons and at most a third as many families\n", argv[0]);
        return 2;
    }
    if (generate_gedcom(argv[1], persons, families) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
