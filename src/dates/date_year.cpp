// The year of a recorded date, for what needs only the year: the parsed year
// when the text is a date, else a four-digit number in it, so that "ABT 1850"
// or "BET 1849 AND 1851" still give a year (the first).
#include <cctype>

#include "dates/dates.h"

int year_of_date(const char* text) {
    int month, day, year;
    if (text[0] && parse_date(text, &month, &day, &year) == 1 && date_year_usable(year)) return year;
    for (const char* p = text; *p; ++p) {
        if (!std::isdigit(static_cast<unsigned char>(*p))) continue;
        int len = 0;
        while (std::isdigit(static_cast<unsigned char>(p[len]))) ++len;
        if (len == 4) return (p[0] - '0') * 1000 + (p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0');
        p += len - 1;
    }
    return 0;
}
