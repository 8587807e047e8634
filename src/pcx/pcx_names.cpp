// The names line of a picture, from the subject state of the family browser.
#include "pcx/pcx_names.h"

#include <cstdio>

#include "browser/subject_box.h"

void pcx_join_names(const char* given, const char* surname, char* out, int size) {
    if (!out || size <= 0) return;
    given = given ? given : "";
    surname = surname ? surname : "";
    std::snprintf(out, size_t(size), "%s %s", given, surname);
}

void pcx_names_line(char* out, int size) { pcx_join_names(subject_given, subject_surname, out, size); }
