/* The floor of a whole process that reads a GEDCOM file: a plain C program
 * that reads the file line by line with fgets and does nothing else, so that
 * a conversion of the same file by the program can be measured against it.
 * Usage: fgets_floor FILE; prints the number of lines read. */
#include <stdio.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    FILE* f = fopen(argv[1], "rb");
    if (!f) {
        perror(argv[1]);
        return 1;
    }
    char line[256];
    long lines = 0;
    while (fgets(line, sizeof line, f)) ++lines;
    fclose(f);
    printf("%ld lines\n", lines);
    return 0;
}
