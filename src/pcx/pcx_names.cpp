// The names line of a picture, made by the caller from the person it shows.
#include "pcx/pcx_names.h"

#include <cstdio>

void pcx_join_names(const char* given, const char* surname, char* out, int size) {
    if (!out || size <= 0) return;
    given = given ? given : "";
    surname = surname ? surname : "";
    std::snprintf(out, size_t(size), "%s %s", given, surname);
}
