// Serial day numbers by the Julian Day algorithm in its common astronomical
// form. Arithmetic runs in 64 bits and doubles, and results are held to the
// 32-bit range, so no input overflows.
#include "dates/dates.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int64_t DAY_MIN = INT32_MIN;
constexpr int64_t DAY_MAX = INT32_MAX;

int64_t clamp32(int64_t v) { return v < DAY_MIN ? DAY_MIN : (v > DAY_MAX ? DAY_MAX : v); }

// Truncation toward zero, held to the 32-bit range.
int64_t trunc32(double v) {
    if (!(v > static_cast<double>(DAY_MIN))) return DAY_MIN;
    if (v >= static_cast<double>(DAY_MAX)) return DAY_MAX;
    return static_cast<int64_t>(std::trunc(v));
}

// gregorian_from_1582 false reckons every day in the Julian calendar.
int32_t reckoned_day_number(int day, int month, int year, bool gregorian_from_1582) {
    int64_t y = year;
    int64_t m = month;
    double c = year <= 0 ? 0.75 : 0.0;
    if (m < 3) {
        y -= 1;
        m += 12;
    }
    int64_t b = 0;
    // The Gregorian correction from 15 October 1582 on.
    if (gregorian_from_1582 && y * 10000 + m * 100 + day >= 15821015) {
        int64_t a = y / 100;
        b = 2 - a + a / 4;
    }
    int64_t n = trunc32(365.25 * static_cast<double>(y) - c) + trunc32(30.6001 * static_cast<double>(m + 1)) + day + b +
                1720994;
    return static_cast<int32_t>(clamp32(n));
}

}  // namespace

int32_t day_number(int day, int month, int year) { return reckoned_day_number(day, month, year, true); }

int32_t calendar_day_number(int calendar, int day, int month, int year) {
    return reckoned_day_number(day, month, year, calendar != DATE_JULIAN);
}

void day_to_date(int32_t n, int* day, int* month, int* year) {
    *day = *month = *year = -1;
    int64_t i = static_cast<int64_t>(n) + 1;
    int64_t a = i;
    if (i >= 2299161) {
        int64_t alpha = trunc32((static_cast<double>(i) - 1867216.25) / 36524.25);
        a = i + alpha + 1 - alpha / 4;
    }
    int64_t b = a + 1524;
    int64_t c = trunc32((static_cast<double>(b) - 122.1) / 365.25);
    int64_t d = trunc32(365.25 * static_cast<double>(c));
    int64_t e = trunc32(static_cast<double>(b - d) / 30.6001);
    *day = static_cast<int>(clamp32(b - d - trunc32(30.6001 * static_cast<double>(e))));
    *month = static_cast<int>(clamp32(e < 14 ? e - 1 : e - 13));
    *year = static_cast<int>(clamp32(*month > 2 ? c - 4716 : c - 4715));
}

int weekday(int32_t n) {
    // A remainder that is never negative, so days before the epoch also give 1 to 7.
    int64_t r = (static_cast<int64_t>(n) + 2) % 7;
    if (r < 0) r += 7;
    return static_cast<int>(r) + 1;
}

int age_in_years(int32_t earlier, int32_t later) {
    double days = static_cast<double>(static_cast<int64_t>(later) - static_cast<int64_t>(earlier));
    return static_cast<int>(std::trunc(days / 365.25));
}

int32_t text_day_number(const char* text) {
    int month, day, year;
    if (parse_date(text, &month, &day, &year) != 1 || !date_year_usable(year)) return 0;
    return calendar_day_number(date_calendar, day, month, year);
}
