// The names line of a picture, from the subject state of the family browser.
#include "pcx/pcx_names.h"

#include <cstdio>

// The subject's names belong to the subject box. They are bound weakly so
// that the viewer also links into a program without the browser, where no
// subject is ever shown and the names stay empty.
extern char subject_given[] __attribute__((weak));
extern char subject_surname[] __attribute__((weak));

void pcx_join_names(const char* given, const char* surname, char* out, int size) {
    if (!out || size <= 0) return;
    given = given ? given : "";
    surname = surname ? surname : "";
    std::snprintf(out, size_t(size), "%s %s", given, surname);
}

void pcx_names_line(char* out, int size) { pcx_join_names(subject_given, subject_surname, out, size); }
