// The life-span line after a person's name: birth (or christening) date,
// death date and age at death, from the dates recorded in cur_person.
#include <cstdint>
#include <cstring>

#include "dates/dates.h"
#include "db/records.h"
#include "ui/output.h"

int32_t birth_day_number;
int date_day;
int date_month;
int date_year;
int birth_from_chr;
int birth_parsed;

namespace {

// A record's date field as a terminated text, even when the field on disk
// fills all its bytes.
void field_text(const char* field, size_t size, char* out) {
    size_t len = strnlen(field, size);
    std::memcpy(out, field, len);
    out[len] = 0;
}

}  // namespace

void life_span_line(int mode) {
    constexpr size_t FIELD = sizeof cur_person.birth_date;
    char birth[FIELD + 1];
    char death[FIELD + 1];

    birth_from_chr = 0;
    if (cur_person.birth_date[0] == 0) {
        field_text(cur_person.chr_date, sizeof cur_person.chr_date, birth);
        birth[FIELD - 1] = 0;  // the copy must stay terminated inside birth_date
        std::memcpy(cur_person.birth_date, birth, std::strlen(birth) + 1);
        birth_from_chr = 1;
    }
    field_text(cur_person.birth_date, FIELD, birth);

    birth_parsed = 0;
    birth_day_number = 0;
    if (birth[0] == 0) {
        birth_from_chr = 0;
    } else if (parse_date(birth, &date_month, &date_day, &date_year) == 1) {
        birth_parsed = 1;
        if (date_year_usable(date_year))
            birth_day_number = calendar_day_number(date_calendar, date_day, date_month, date_year);
    }

    // A birth date is written as recorded, like a death date, also when it is
    // one the reader does not accept ("ABT 1784"); only a parsed one with a
    // usable year gives ages.
    if (mode != 0 && (birth_parsed || std::strlen(birth) > 3)) out_printf(" %s %s", birth_from_chr ? "bp" : "b", birth);

    field_text(cur_person.death_date, sizeof cur_person.death_date, death);
    if (std::strlen(death) <= 3) return;
    if (mode != 0) out_printf(" d %s", death);
    if (mode == 2 && birth_day_number != 0 && parse_date(death, &date_month, &date_day, &date_year) == 1 &&
        date_year_usable(date_year))
        out_printf("  Age: %d",
                   age_in_years(birth_day_number, calendar_day_number(date_calendar, date_day, date_month, date_year)));
}
