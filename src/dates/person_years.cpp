// The short years of a life, as charts and registers write them after a name.
#include <cstdio>

#include "dates/dates.h"

void person_years(const indiv_rec& person, char* text, std::size_t size) {
    int born = year_of_date(person.birth_date);
    if (born == 0) born = year_of_date(person.chr_date);
    int died = year_of_date(person.death_date);
    text[0] = 0;
    if (born == 0 && died == 0) return;
    char b[8] = "", d[8] = "";
    if (born) std::snprintf(b, sizeof b, "%d", born);
    if (died) std::snprintf(d, sizeof d, "%d", died);
    std::snprintf(text, size, "%s-%s", b, d);
}
