/*
 * Writes a synthetic GEDCOM file from a fixed random sequence, so the same arguments give the same
 * bytes. generate_gedcom writes the header, then the person records, then the family records, then
 * the optional large families, then the trailer. No table of links is kept: persons and families
 * both work out each other's numbers from the same arithmetic, so a change to one loop needs the
 * matching change in the other. Every random value comes from one shared state, so adding,
 * dropping or reordering a draw changes everything written after it.
 */
#include "gedcom_generate.h"

#include <cstdio>

namespace {

// The draws use the literal 8 for both given name tables, so their lengths must stay in step with
// it.
const char* const given_m[] = {"John", "William", "Thomas", "George", "James", "Henry", "Charles", "Arthur"};
const char* const given_f[] = {"Mary", "Elizabeth", "Sarah", "Ann", "Emily", "Alice", "Jane", "Margaret"};
const char* const stems[] = {"Hart",  "Ash",  "Crane", "Bright", "Wood", "Mill", "Brook", "Fen",
                             "Marsh", "Lang", "Pike",  "Stone",  "Hill", "Dun",  "Pen",   "Whit"};
const char* const ends[] = {"well", "by", "ford", "ton",  "ley",   "field", "more", "wick",
                            "rose", "er", "son",  "dale", "worth", "ham",   "cote", "land"};
const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Deterministic pseudo-random numbers, so every run reads the same file.
unsigned state = 12345;
// Gives 0 to 32767, taken from the upper bits because the low bits of such a generator repeat
// after short cycles. Unsigned arithmetic makes the overflow well defined.
unsigned next_random() {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7FFF;
}

void date_line(FILE* f, int year) {
    unsigned r = next_random() % 4;
    if (r == 0)
        std::fprintf(f, "2 DATE %d\r\n", year);
    else if (r == 1)
        std::fprintf(f, "2 DATE ABT %d\r\n", year);
    else {
        // Drawn one by one, month first, so that every compiler writes the same file.
        const char* month = months[next_random() % 12];
        // Days stop at 28, so the date exists in every month, February included.
        std::fprintf(f, "2 DATE %u %s %d\r\n", 1 + next_random() % 28, month, year);
    }
}

// Leaves the record open: level 1 lines written next belong to this person, so callers add FAMS or
// FAMC before starting another record.
void person_record(FILE* f, int id, const char* name, char sex) {
    std::fprintf(f, "0 @I%d@ INDI\r\n1 NAME %s\r\n1 SEX %c\r\n", id, name, sex);
}

// After the generated persons and families: Abraham and Sarah Manychild with
// their children, then Henry Eightwed, each of whose wives is his only
// spouse in a family of its own.
void large_kin(FILE* f, int persons, int families) {
    // With 300 persons, the parents are 301 and 302, the children 303 to 342, the husband 343 and
    // his wives 344 to 351.
    const int father = persons + 1, mother = persons + 2, first_child = persons + 3;
    const int family = families + 1;
    person_record(f, father, "Abraham /Manychild/", 'M');
    std::fprintf(f, "1 FAMS @F%d@\r\n", family);
    person_record(f, mother, "Sarah /Manychild/", 'F');
    std::fprintf(f, "1 FAMS @F%d@\r\n", family);
    for (int c = 0; c < LARGE_KIN_CHILDREN; ++c) {
        char name[48];
        std::snprintf(name, sizeof name, "Child%d /Manychild/", c + 1);
        person_record(f, first_child + c, name, c % 2 ? 'F' : 'M');
        std::fprintf(f, "1 FAMC @F%d@\r\n", family);
    }
    const int husband = first_child + LARGE_KIN_CHILDREN;
    person_record(f, husband, "Henry /Eightwed/", 'M');
    for (int m = 0; m < LARGE_KIN_MARRIAGES; ++m) std::fprintf(f, "1 FAMS @F%d@\r\n", family + 1 + m);
    for (int m = 0; m < LARGE_KIN_MARRIAGES; ++m) {
        char name[48];
        std::snprintf(name, sizeof name, "Wife%d /Bride/", m + 1);
        person_record(f, husband + 1 + m, name, 'F');
        std::fprintf(f, "1 FAMS @F%d@\r\n", family + 1 + m);
    }
    std::fprintf(f, "0 @F%d@ FAM\r\n1 HUSB @I%d@\r\n1 WIFE @I%d@\r\n", family, father, mother);
    for (int c = 0; c < LARGE_KIN_CHILDREN; ++c) std::fprintf(f, "1 CHIL @I%d@\r\n", first_child + c);
    for (int m = 0; m < LARGE_KIN_MARRIAGES; ++m)
        std::fprintf(f, "0 @F%d@ FAM\r\n1 HUSB @I%d@\r\n1 WIFE @I%d@\r\n1 MARR\r\n2 DATE %d\r\n", family + 1 + m,
                     husband, husband + 1 + m, 1901 + m);
}

}  // namespace

int generate_gedcom(const char* host_path, int persons, int families, bool large_kin_wanted) {
    // Binary mode keeps the written CR LF as it is on every platform.
    FILE* f = std::fopen(host_path, "wb");
    if (!f) return -1;
    // Starts the sequence over, so a second call in the same process repeats the first.
    state = 12345;
    std::fprintf(f,
                 "0 HEAD\r\n1 SOUR BENCH\r\n2 NAME Benchmark generator\r\n1 DATE 1 JAN 1995\r\n"
                 "1 GEDC\r\n2 VERS 5.5\r\n2 FORM LINEAGE-LINKED\r\n1 CHAR ASCII\r\n1 SUBM @U1@\r\n"
                 "0 @U1@ SUBM\r\n1 NAME Benchmark\r\n");
    // Family k (1-based) is husband 3k-2, wife 3k-1 and child 3k; persons past
    // 3 * families have no family. Families past a third of the persons are
    // second marriages without children: the e-th of them weds the husband
    // of family e to the wife of family e + 1.
    const int first_families = families < persons / 3 ? families : persons / 3;
    for (int p = 1; p <= persons; ++p) {
        // Persons 4, 5 and 6 give family 2 with roles 0, 1 and 2.
        int family = (p + 2) / 3;
        bool in_family = family <= first_families;
        int role = (p - 1) % 3;  // 0 husband, 1 wife, 2 child
        bool male = role == 0 || (role == 2 && next_random() % 2);
        // 256 is 16 stems times 16 ends. Family 35 takes stem 3 and end 2, "Brightford", shared by
        // husband, wife and child.
        int surname = (in_family ? family : p) % 256;
        int year = 1700 + static_cast<int>(next_random() % 250);
        std::fprintf(f, "0 @I%d@ INDI\r\n", p);
        std::fprintf(f, "1 NAME %s /%s%s/\r\n", male ? given_m[next_random() % 8] : given_f[next_random() % 8],
                     stems[surname % 16], ends[surname / 16]);
        std::fprintf(f, "1 SEX %c\r\n", male ? 'M' : 'F');
        std::fprintf(f, "1 BIRT\r\n");
        date_line(f, year);
        // Drawn ahead of the call, since C++ leaves the order of evaluating arguments open.
        const unsigned county = next_random() % 40;
        std::fprintf(f, "2 PLAC Parish %u, County %u\r\n", next_random() % 500, county);
        if (next_random() % 3) {
            std::fprintf(f, "1 DEAT\r\n");
            date_line(f, year + 20 + static_cast<int>(next_random() % 60));
        }
        std::fprintf(f,
                     "1 OCCU Labourer\r\n1 NOTE Recorded in the parish register of a village\r\n"
                     "2 CONT with other entries of the same year.\r\n");
        if (in_family && role < 2) std::fprintf(f, "1 FAMS @F%d@\r\n", family);
        // With 30 persons and 15 families, family 11 is the first second marriage: person 1
        // (family 1) and person 5 (wife of family 2) both get second = 1. The wife of family 1
        // gets 0 and is left out.
        const int second = role == 0 ? family : family - 1;
        if (in_family && role < 2 && second >= 1 && first_families + second <= families)
            std::fprintf(f, "1 FAMS @F%d@\r\n", first_families + second);
        if (in_family && role == 2) std::fprintf(f, "1 FAMC @F%d@\r\n", family);
    }
    for (int k = 1; k <= first_families; ++k) {
        std::fprintf(f, "0 @F%d@ FAM\r\n1 HUSB @I%d@\r\n1 WIFE @I%d@\r\n", k, 3 * k - 2, 3 * k - 1);
        std::fprintf(f, "1 MARR\r\n");
        date_line(f, 1720 + static_cast<int>(next_random() % 230));
        std::fprintf(f, "2 PLAC Parish %u\r\n1 CHIL @I%d@\r\n", next_random() % 500, 3 * k);
    }
    // The header's limit on families keeps e + 1 within the first families, so wife 3e + 2 has a
    // record that points back here.
    for (int e = 1; first_families + e <= families; ++e) {
        std::fprintf(f, "0 @F%d@ FAM\r\n1 HUSB @I%d@\r\n1 WIFE @I%d@\r\n", first_families + e, 3 * e - 2, 3 * e + 2);
        std::fprintf(f, "1 MARR\r\n");
        date_line(f, 1720 + static_cast<int>(next_random() % 230));
    }
    // Makes no random draws, so the records before it are the same with or without it.
    if (large_kin_wanted) large_kin(f, persons, families);
    std::fprintf(f, "0 TRLR\r\n");
    // Closing flushes buffered output, so a failure at that point is also reported as -1.
    return std::fclose(f) == 0 ? 0 : -1;
}
