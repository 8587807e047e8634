// Fuzz target: any bytes as a recorded date and as a name. The date parsers,
// day numbers, the life-span line of a person with such dates, and both modes
// of the Metaphone key.
#include <cstring>

#include "dates/dates.h"
#include "db/records.h"
#include "fuzz_support.h"
#include "search/metaphone.h"
#include "ui/output.h"

template <size_t N>
static void fill(char (&field)[N], const uint8_t* data, size_t size) {
    const size_t n = size < N - 1 ? size : N - 1;
    std::memcpy(field, data, n);
    field[n] = 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const char* t = text.c_str();  // cut at the first NUL, as a record's field is
    int month, day, year;
    parse_date(t, &month, &day, &year);
    parse_numeric_date(t, &month, &day, &year);
    const int32_t n = text_day_number(t);
    int d, m, y;
    day_to_date(n, &d, &m, &y);
    weekday(n);
    age_in_years(n, n + 400 * 365);
    year_of_date(t);
    char key[METAPH_KEY_MAX + 1] = "";
    metaphone(t, key, METAPH_GENERATE);
    metaphone(t, key, METAPH_COMPARE);

    // The same bytes as a person's three dates, the life span written into a window.
    static bool screen = false;
    if (!screen) {
        fuzz::fresh_drive();
        screen = true;
    }
    clear_person();
    const size_t third = size / 3;
    fill(cur_person.birth_date, data, third);
    fill(cur_person.chr_date, data + third, third);
    fill(cur_person.death_date, data + 2 * third, size - 2 * third);
    output_route = 0;
    fuzz::run_headless([] {
        for (int mode = 0; mode <= 2; ++mode) life_span_line(mode);
    });
    return 0;
}
