// Dates: parsing recorded texts, day numbers against the standard library's
// calendar and the Julian calendar, weekdays and ages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>

#include "dates/dates.h"
#include "db/records.h"
#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "ui/output.h"

namespace {

// One text with everything parse_date should leave behind for it. An expected -1 marks a part the
// parser found no value for, and month 0 stands for a date given by its year alone.
struct parse_case {
    const char* text;
    int result;
    int month, day, year;
    // Expected date_as_text: 1 for a date that is accepted but has to be shown as it was written,
    // such as "12 JAN" with no year.
    int as_text;
};

// Day number of a date of the standard library's (proleptic Gregorian) calendar.
int32_t chrono_day_number(std::chrono::sys_days d) { return d.time_since_epoch().count() + 2440587; }

// Every fourth year is a leap year, with no exception for centuries, so 1500 has a 29 February
// here. The countdown below never asks about a year after 1582.
bool julian_leap(int year) { return year % 4 == 0; }
// The month must be 1 to 12, since it indexes the table directly.
int julian_month_days(int month, int year) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && julian_leap(year) ? 29 : days[month - 1];
}

}  // namespace

// The outputs are checked on refused texts too, because the parser leaves what it had read so far.
// "JAN 1900" is refused with month 1, day 1900 and year -1: the number after the month name was
// taken as the day.
TEST(DatesParse, Table) {
    const parse_case cases[] = {
        {"12 JAN 1900", 1, 1, 12, 1900, 0},
        {"12 jan 1900", 1, 1, 12, 1900, 0},
        {"JAN 12 1900", 1, 1, 12, 1900, 0},
        {"  3 Mar 1950 ", 1, 3, 3, 1950, 0},
        {"1900", 1, 0, 1, 1900, 1},
        {" 1900 ", 1, 0, 1, 1900, 1},
        {"29 FEB 1904", 1, 2, 29, 1904, 0},
        {"29 FEB 1900", 1, 2, 29, 1900, 0},
        {"31 DEC 1999", 1, 12, 31, 1999, 0},
        {"12 JAN", 1, 1, 12, -1, 1},
        {"d.y. 12/25/1900", 1, 12, 25, 1900, 1},
        {"12.25.1900 d.y.", 1, 12, 25, 1900, 1},
        {"D.Y. 12/25/1900", 0, -1, -1, -1, 0},  // only "d.y." itself is removed
        // Month and year only: counted from the first of the month.
        {"d.y. 5/1900", 1, 5, 1, 1900, 1},
        {"d.y. 12", 1, 12, 1, -1, 1},
        // Not recognised.
        {"29 FEB 1903", 0, 2, 29, 1903, 0},
        {"31 APR 1900", 0, 4, 31, 1900, 0},
        {"0 JAN 1900", 0, 1, 0, 1900, 0},
        {"ABT 12 JAN 1900", 0, 1, -1, -1, 0},
        {"JAN 1900", 0, 1, 1900, -1, 0},
        {"12/25/1900", 0, -1, -1, -1, 0},
        {"d.y. 13/1900", 0, 13, 1900, -1, 0},
        {"d.y. 12-25-1900", 0, -1, -1, -1, 0},
        {"", 0, -1, -1, -1, 0},
        {"   ", 0, -1, -1, -1, 0},
        {"Y", 0, -1, -1, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // 99 matches no expected value, so a part that parse_date failed to write would show up,
        // also when it returns 0.
        int month = 99, day = 99, year = 99;
        // 7 is neither of the expected values, so an accepted text must set the flag itself. For
        // refused texts the flag is not compared in this test.
        date_as_text = 7;
        EXPECT_EQ(parse_date(c.text, &month, &day, &year), c.result);
        if (c.result == 1) { EXPECT_EQ(date_as_text, c.as_text); }
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(day, c.day);
        EXPECT_EQ(year, c.year);
    }
}

// Texts whose year cannot be reckoned with still parse, are shown as written,
// and give no day number.
TEST(DatesParse, UnusableYearsParseAsText) {
    const parse_case cases[] = {
        {"DEAD", 0, -1, -1, -1, 0},           // four characters, not four digits: no year 0
        {"1 January 2000", 1, 1, 1, -1, 1},   // the rest of the month name stops the scan
        {"12-JAN-1900", 1, 1, 12, -1900, 1},  // the hyphen reads as a minus sign
        {"0000", 1, 0, 1, 0, 1},
        {"12 JAN 10000", 1, 1, 12, 10000, 1},
        {"d.y. 1/2/0", 1, 1, 2, 0, 1},
    };
    // Unlike the table above, the flag is compared for refused texts as well: "DEAD" must leave it
    // at 0 even though the text before or after it sets it to 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int month, day, year;
        EXPECT_EQ(parse_date(c.text, &month, &day, &year), c.result);
        EXPECT_EQ(date_as_text, c.as_text);
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(day, c.day);
        EXPECT_EQ(year, c.year);
        // The years in these rows are -1, -1900, 0 and 10000. None can be reckoned with, and
        // text_day_number answers 0 for the whole text even where day and month are good.
        EXPECT_EQ(date_year_usable(year), 0);
        EXPECT_EQ(text_day_number(c.text), 0);
    }
    EXPECT_EQ(text_day_number("12 JAN 1900"), 2415031);
    // 9999 and 1 are the outermost years that still give a day number. A bare year has month 0,
    // which counts as December of the year before, so "0001" becomes 1 December of the year 0.
    EXPECT_EQ(text_day_number("9999"), day_number(1, 0, 9999));
    EXPECT_EQ(text_day_number("0001"), day_number(1, 12, 0));
}

// days_in_month is shared and is changed by parsing: its February entry is left as the last parse
// set it. Code that reads the table afterwards depends on which date was parsed last, so the order
// of the calls matters here.
TEST(DatesParse, FebruaryEntryFollowsLastYear) {
    int month, day, year;
    parse_date("1 MAR 1904", &month, &day, &year);
    EXPECT_EQ(days_in_month[1], 29);
    // The 29 left by 1904 has to be put back to 28 by the next common year; otherwise 29 FEB 1903
    // would be accepted after a leap year.
    parse_date("1 MAR 1903", &month, &day, &year);
    EXPECT_EQ(days_in_month[1], 28);
    parse_numeric_date("1/1904", &month, &day, &year);
    EXPECT_EQ(days_in_month[1], 28);  // the first reading found no year
}

// Called directly, the numeric reader needs no "d.y." marker; parse_date is what insists on it.
TEST(DatesParse, NumericDirect) {
    int month, day, year;
    // Cleared first, so that the 1 checked below can only come from the call.
    date_as_text = 0;
    EXPECT_EQ(parse_numeric_date("2/29/1904", &month, &day, &year), 1);
    EXPECT_EQ(date_as_text, 1);
    // Month and day are packed into one number to check both at once: 2 * 10000 + 29 = 20029.
    EXPECT_EQ(month * 10000 + day, 20029);
    // A blank does not separate the numbers of a numeric date, so the text is refused although its
    // three numbers are good.
    EXPECT_EQ(parse_numeric_date("2/29 1904", &month, &day, &year), 0);
}

// Numbers far beyond an int and long texts give defined results; run under the
// sanitizers this also shows that no read leaves the text.
TEST(DatesParse, HostileTexts) {
    int month, day, year;
    // A year too large for an int is held at INT_MAX, and a negative one at INT_MIN below, instead
    // of wrapping to a year that might look real. The date is accepted, but only as text.
    EXPECT_EQ(parse_date("1 JAN 99999999999", &month, &day, &year), 1);
    EXPECT_EQ(year, INT_MAX);
    EXPECT_EQ(date_as_text, 1);
    EXPECT_EQ(parse_date("1 JAN -99999999999", &month, &day, &year), 1);
    EXPECT_EQ(year, INT_MIN);
    // An oversized day or month is refused, since it lies outside the calendar's range. Only the
    // year may be out of reach in an accepted date.
    EXPECT_EQ(parse_date("99999999999 JAN 1", &month, &day, &year), 0);
    EXPECT_EQ(parse_date("d.y. 99999999999/1", &month, &day, &year), 0);
    EXPECT_EQ(parse_date("d.y. 1/99999999999", &month, &day, &year), 1);
    EXPECT_EQ(year, INT_MAX);
    std::string long_text(500, '9');
    EXPECT_EQ(parse_date((long_text + " JAN").c_str(), &month, &day, &year), 0);
    // These bytes are negative where char is signed, so they must not be used unconverted as a
    // table index or passed to the ctype functions.
    EXPECT_EQ(parse_date("1 \xff\x80JAN\xfe", &month, &day, &year), 1);
    EXPECT_EQ(day, 1);

    // Random texts of up to 15 characters put together from what dates are made
    // of: numbers of any size and sign, month names, separators, the numeric
    // marker and stray bytes.
    const char* const pieces[] = {"1", "29", "31", "0",   "1900", "9999", "10000", "-",    "+", "99999999999", " ",
                                  "/", ".",  "\t", "JAN", "feb",  "Dec",  "d.y.",  "D.Y.", "x", "\xe9",        "\x80"};
    // The seed is fixed and the generator's sequence is laid down by the standard, so each run
    // tries the same texts and a failure can be repeated.
    std::mt19937 rng(1234);
    int reckoned = 0;
    for (int round = 0; round < 200000; ++round) {
        std::string piece_text;
        // k starts at 0 to 5 and the loop runs down through 0, which gives one to six pieces.
        for (int k = static_cast<int>(rng() % 6); k >= 0; --k) piece_text += pieces[rng() % std::size(pieces)];
        char text[16];
        // snprintf cuts the text to 15 characters and terminates it. The cut may fall inside a
        // piece, which adds shortened numbers and names to the mix.
        snprintf(text, sizeof text, "%s", piece_text.c_str());
        if (parse_date(text, &month, &day, &year) != 1) continue;
        // Month 0 is allowed in an accepted date, because a year alone gives it. The day is never
        // below 1.
        ASSERT_GE(month, 0) << text;
        ASSERT_LE(month, 12) << text;
        ASSERT_GE(day, 1) << text;
        // An accepted date with an unusable year must be marked as text and give day number 0, so
        // no calendar check can follow.
        if (!date_year_usable(year)) {
            ASSERT_EQ(date_as_text, 1) << text;
            ASSERT_EQ(text_day_number(text), 0) << text;
            continue;
        }
        int32_t n = text_day_number(text);
        ASSERT_EQ(n, day_number(day, month, year)) << text;
        // 1 January of the year 1 is 1721423, and December has 31 days, so the earliest result is
        // 1721392. It comes from the year 1 with month 0.
        ASSERT_GE(n, 1721423 - 31) << text;  // not before 1 December of the year 0
        int d, m, y;
        day_to_date(n, &d, &m, &y);
        // The year that comes back may differ from the parsed one: "0001" returns as a December
        // date of the year 0.
        ASSERT_GE(y, 0) << text;
        ASSERT_LE(y, 10000) << text;
        ++reckoned;
    }
    EXPECT_GT(reckoned, 1000);  // the texts did reach the day numbers
}

TEST(DatesDayNumber, PublishedValues) {
    // Day numbers here are one less than the usual Julian Day Number, which is 2415032 for 12
    // January 1900. The constants in these tests all carry that offset.
    EXPECT_EQ(day_number(12, 1, 1900), 2415031);
    // Weekdays run from 1 for Sunday to 7 for Saturday, so this is a Friday. weekday_names starts
    // at index 0, hence the - 1 below.
    EXPECT_EQ(weekday(2415031), 6);
    // Month 0 is December of the year before: 2415031 less 11 days is 1 January 1900, and 31 days
    // less is 2414989.
    EXPECT_EQ(day_number(1, 0, 1900), 2414989);
    EXPECT_EQ(day_number(1, 0, 1900), day_number(1, 12, 1899));
    EXPECT_EQ(day_number(1, 1, 2000), 2451544);
    EXPECT_EQ(weekday(2451544), 7);
    EXPECT_STREQ(weekday_names[weekday(2451544) - 1], "Saturday");
    // 15 October 1582 directly follows 4 October, so their numbers differ by one. The dates
    // between were left out when the Gregorian calendar took over.
    EXPECT_EQ(day_number(15, 10, 1582), 2299160);
    EXPECT_EQ(day_number(4, 10, 1582), 2299159);
    int d, m, y;
    day_to_date(2451544, &d, &m, &y);
    EXPECT_EQ(d * 1000000 + m * 10000 + y, 1012000);
}

TEST(DatesDayNumber, GregorianAgainstStandardCalendar) {
    namespace ch = std::chrono;
    // The range starts at the first Gregorian day. It takes in 1700, 1800, 1900 and 2100, which
    // are not leap years, and 1600 and 2000, which are.
    const ch::sys_days first = ch::year{1582} / ch::October / 15;
    const ch::sys_days last = ch::year{2100} / ch::December / 31;
    for (ch::sys_days t = first; t <= last; t += ch::days{1}) {
        const ch::year_month_day ymd{t};
        const int y = int(ymd.year()), m = int(unsigned(ymd.month())), dd = int(unsigned(ymd.day()));
        const int32_t expected = chrono_day_number(t);
        // ASSERT ends the test at the first bad day; an EXPECT could report the same mistake for
        // each of the many days that follow.
        ASSERT_EQ(day_number(dd, m, y), expected) << y << "-" << m << "-" << dd;
        // The library's encoding counts Sunday as 0, so 1 is added to match the program's 1 to 7.
        ASSERT_EQ(::weekday(expected), int(ch::weekday{t}.c_encoding()) + 1) << expected;
        int d2, m2, y2;
        day_to_date(expected, &d2, &m2, &y2);
        ASSERT_EQ(d2, dd) << expected;
        ASSERT_EQ(m2, m) << expected;
        ASSERT_EQ(y2, y) << expected;
    }
}

// From 4 October 1582, the day before the first Gregorian day, back to
// 1 January of the year 1, counting days of the Julian calendar.
TEST(DatesDayNumber, JulianCountedBackToYearOne) {
    namespace ch = std::chrono;
    // The library counts by the Gregorian calendar, so it is asked only for 15 October 1582, the
    // first day where both agree. One less is 4 October, and from there the loop does its own
    // counting.
    int32_t n = chrono_day_number(ch::sys_days{ch::year{1582} / ch::October / 15}) - 1;
    int y = 1582, m = 10, d = 4;
    for (;;) {
        ASSERT_EQ(day_number(d, m, y), n) << y << "-" << m << "-" << d;
        int d2, m2, y2;
        day_to_date(n, &d2, &m2, &y2);
        ASSERT_EQ(d2, d) << n;
        ASSERT_EQ(m2, m) << n;
        ASSERT_EQ(y2, y) << n;
        // The loop leaves before n is lowered again, so n still belongs to 1 January of the year 1
        // when it is checked after the loop.
        if (y == 1 && m == 1 && d == 1) break;
        --n;
        if (--d == 0) {
            if (--m == 0) {
                m = 12;
                --y;
            }
            // The length is looked up after month and year have moved back. From 1 March 1500 the
            // step goes to month 2 of 1500, a Julian leap year, and so to the 29th; from 1 January
            // it goes to 31 December of the year before.
            d = julian_month_days(m, y);
        }
    }
    EXPECT_EQ(n, 1721423);  // Julian Day 1721424 is 1 January of the year 1
}

TEST(DatesDayNumber, ExtremeArgumentsSaturate) {
    // Sums beyond 32 bits stop at the nearest limit instead of wrapping round to an
    // ordinary-looking day number.
    EXPECT_EQ(day_number(INT_MAX, INT_MAX, INT_MAX), INT32_MAX);
    EXPECT_EQ(day_number(INT_MIN, INT_MIN, INT_MIN), INT32_MIN);
    for (int32_t n : {INT32_MIN, INT32_MIN + 1, -3, -2, -1, 0, INT32_MAX - 1, INT32_MAX}) {
        int w = weekday(n);
        EXPECT_GE(w, 1) << n;
        EXPECT_LE(w, 7) << n;
        int d, m, y;
        day_to_date(n, &d, &m, &y);  // defined for every day number: the sanitizers watch
    }
    // The week must run on evenly below zero. The tested values fit (n + 2) mod 7 + 1 with a
    // remainder that is never negative: -2 gives 1 and -3 gives 7, where the plain C++ remainder
    // of -1 would give 0.
    EXPECT_EQ(weekday(-2), 1);
    EXPECT_EQ(weekday(-3), 7);
}

TEST(DatesAge, WholeYears) {
    // Ages are whole multiples of 365.25 days, not birthdays passed. From here to 12 January 1950
    // is 18262 days, half a day short of the 18262.5 for fifty years, so 50 is first reached on
    // the 13th.
    const int32_t born = day_number(12, 1, 1900);
    EXPECT_EQ(age_in_years(born, day_number(11, 1, 1950)), 49);
    EXPECT_EQ(age_in_years(born, day_number(12, 1, 1950)), 49);  // 18262 days < 50 * 365.25
    EXPECT_EQ(age_in_years(born, day_number(13, 1, 1950)), 50);
    EXPECT_EQ(age_in_years(born, day_number(3, 3, 1950)), 50);
    EXPECT_EQ(age_in_years(born, born), 0);
    // The difference is 4294967295 days, which does not fit a signed 32-bit number, so it has to
    // be taken in a wider type. Divided by 365.25 and cut off, it gives 11758979.
    EXPECT_EQ(age_in_years(INT32_MIN, INT32_MAX), 11758979);  // no overflow in the difference
}

namespace {

// The recorded dates of one person and the line expected for them. The christening date is used,
// marked "bp", only when the birth date is empty.
struct life_case {
    const char* birth;
    const char* chr;
    const char* death;
    // 0 writes nothing, 1 writes the dates, and 2 adds the age when both dates give a day number.
    int mode;
    const char* line;
};

// Runs life_span_line on a person with the given dates in a fresh window, and
// returns what it wrote on the window's first row.
std::string life_span_text(const char* birth, const char* chr, const char* death, int mode) {
    // Each call starts from a fresh screen, so nothing written for an earlier case can be read
    // back as this one's line.
    headless_start();
    output_route = 0;
    // The window covers rows 2 to 6 and columns 0 to 79 with its border, which puts its first text
    // row on screen row 3.
    EXPECT_NE(win_open(2, 0, 6, 79, 0, 7, 7), 0);
    clear_person();
    snprintf(cur_person.birth_date, sizeof cur_person.birth_date, "%s", birth);
    snprintf(cur_person.chr_date, sizeof cur_person.chr_date, "%s", chr);
    snprintf(cur_person.death_date, sizeof cur_person.death_date, "%s", death);
    life_span_line(mode);
    // Leaves out the border characters in columns 0 and 79.
    std::string row = headless_row(3).substr(1, 78);
    // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole row is
    // erased and an empty string is returned.
    row.erase(row.find_last_not_of(' ') + 1);
    win_close();
    return row;
}

}  // namespace

TEST(DatesLifeSpan, Lines) {
    // A date need not be understood to be written: "DEAD" and "ABT 1950" appear as recorded, just
    // without an age. A death of "Y" or "ABT" alone leaves no trace in the line.
    const life_case cases[] = {
        {"12 JAN 1900", "", "3 MAR 1950", 2, " b 12 JAN 1900 d 3 MAR 1950  Age: 50"},
        {"12 JAN 1900", "", "3 MAR 1950", 1, " b 12 JAN 1900 d 3 MAR 1950"},
        {"12 JAN 1900", "", "3 MAR 1950", 0, ""},
        {"12 JAN 1900", "", "11 JAN 1950", 2, " b 12 JAN 1900 d 11 JAN 1950  Age: 49"},
        {"12 JAN 1900", "", "12 JAN 1950", 2, " b 12 JAN 1900 d 12 JAN 1950  Age: 49"},
        {"12 JAN 1900", "", "13 JAN 1950", 2, " b 12 JAN 1900 d 13 JAN 1950  Age: 50"},
        {"1900", "", "1950", 2, " b 1900 d 1950  Age: 49"},  // 1 December 1899 to 1 December 1949
        {"", "5 MAY 1901", "3 MAR 1950", 2, " bp 5 MAY 1901 d 3 MAR 1950  Age: 48"},
        {"2 MAY 1901", "5 MAY 1901", "", 2, " b 2 MAY 1901"},
        {"12 JAN 1900", "", "Y", 2, " b 12 JAN 1900"},
        {"12 JAN 1900", "", "ABT", 2, " b 12 JAN 1900"},
        {"12 JAN 1900", "", "ABT 1950", 2, " b 12 JAN 1900 d ABT 1950"},
        // A birth the reader does not accept is written as recorded, with no age.
        {"ABT 1900", "", "3 MAR 1950", 2, " b ABT 1900 d 3 MAR 1950"},
        {"BEF 1800", "", "", 2, " b BEF 1800"},
        {"BET 1790 AND 17", "", "1850", 2, " b BET 1790 AND 17 d 1850"},
        {"1790?", "", "3 MAR 1850", 2, " b 1790? d 3 MAR 1850"},
        {"", "ABT 1784", "1850", 1, " bp ABT 1784 d 1850"},
        {"Y", "", "1850", 2, " d 1850"},
        {"", "", "3 MAR 1950", 2, " d 3 MAR 1950"},
        {"", "", "", 2, ""},
        // Dates without a usable year are written but reckon no age.
        {"12 JAN 1900", "", "DEAD", 2, " b 12 JAN 1900 d DEAD"},
        {"12 JAN", "", "3 MAR 1950", 2, " b 12 JAN d 3 MAR 1950"},
        {"12-JAN-1900", "", "3 MAR 1950", 2, " b 12-JAN-1900 d 3 MAR 1950"},
        {"12 JAN 1900", "", "1 January 2000", 2, " b 12 JAN 1900 d 1 January 2000"},
        {"0000", "", "1950", 2, " b 0000 d 1950"},
    };
    for (const auto& c : cases) {
        // Names the whole case in a failure message, since many rows share the same birth date.
        SCOPED_TRACE(std::string(c.birth) + " / " + c.chr + " / " + c.death + " mode " + std::to_string(c.mode));
        EXPECT_EQ(life_span_text(c.birth, c.chr, c.death, c.mode), c.line);
    }
}

TEST(DatesLifeSpan, ResultGlobals) {
    // Mode 0 writes no line but still works out the birth globals, so the returned text is
    // ignored. The globals and cur_person outlive the window that the helper closes.
    life_span_text("12 JAN 1900", "", "", 0);
    EXPECT_EQ(birth_day_number, 2415031);
    EXPECT_EQ(birth_from_chr, 0);
    EXPECT_EQ(birth_parsed, 1);
    // Packs day, month and year into one number: 12 * 1000000 + 1 * 10000 + 1900 = 12011900.
    EXPECT_EQ(date_day * 1000000 + date_month * 10000 + date_year, 12011900);
    EXPECT_EQ(date_as_text, 0);

    // The christening date stands in, and is now the record's birth date.
    life_span_text("", "5 MAY 1901", "", 0);
    EXPECT_EQ(birth_from_chr, 1);
    EXPECT_EQ(birth_day_number, day_number(5, 5, 1901));
    EXPECT_STREQ(cur_person.birth_date, "5 MAY 1901");

    // The call before left birth_from_chr at 1 and a day number behind. With neither birth nor
    // christening date, all three birth globals must be set back to 0.
    life_span_text("", "", "3 MAR 1950", 0);
    EXPECT_EQ(birth_from_chr, 0);
    EXPECT_EQ(birth_day_number, 0);
    EXPECT_EQ(birth_parsed, 0);

    life_span_text("12 JAN", "", "", 0);
    // birth_parsed alone does not promise a day number: "12 JAN" is accepted but has no year, so
    // birth_day_number stays 0. Code that reckons with the birth must check the number itself.
    EXPECT_EQ(birth_parsed, 1);
    EXPECT_EQ(birth_day_number, 0);
    EXPECT_EQ(date_as_text, 1);
}

// Record fields read from a damaged file may fill all their bytes.
TEST(DatesLifeSpan, UnterminatedFields) {
    // The window is set up by hand because life_span_text fills the fields with snprintf, which
    // always terminates them.
    headless_start();
    output_route = 0;
    ASSERT_NE(win_open(2, 0, 6, 79, 0, 7, 7), 0);
    clear_person();
    // Exactly 16 bytes are copied, so the literal's closing NUL is left out and the field has no
    // end of its own.
    std::memcpy(cur_person.chr_date, "1 JAN 1900      ", 16);
    std::memcpy(cur_person.death_date, "3 MAR 1950XXXXXX", 16);
    life_span_line(2);
    EXPECT_EQ(birth_from_chr, 1);
    EXPECT_EQ(std::string(cur_person.birth_date), "1 JAN 1900     ");  // cut to 15 and terminated
    std::string row = headless_row(3);
    // The death date is written with all 16 of its characters and nothing after them, so the
    // output must be limited by the field's size and not by a NUL.
    EXPECT_NE(row.find(" bp 1 JAN 1900      d 3 MAR 1950XXXXXX"), std::string::npos) << row;
    win_close();
}

// Every DATE value of the real GEDCOM files, cut to a record's 15 characters.
// Plain "day month year" dates must agree with the standard library's
// calendar; every other text must at least parse to a defined result.
TEST(DatesCorpus, RecordedDates) {
    namespace fs = std::filesystem;
    namespace ch = std::chrono;
    const fs::path corpus = fs::path(KS_SOURCE_DIR "/../shared/corpus");
    // Without the corpus the test is skipped and not failed, so the other tests can run from a
    // source tree alone.
    if (!fs::is_directory(corpus)) GTEST_SKIP() << "no GEDCOM corpus at " << corpus << " (shared folder absent)";
    const std::regex plain("([0-9]{1,2}) ([A-Za-z]{3}) ([0-9]{4})");
    const std::regex bare("[0-9]{4}");
    int texts = 0, plain_checked = 0, bare_checked = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (entry.path().extension() != ".ged" && entry.path().extension() != ".GED") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        while (std::getline(in, line, '\n')) {
            {
                // Six characters are skipped, the length of " DATE " with both blanks. In "2 DATE
                // 12 JAN 1900" it is found at 1 and the value starts at 7.
                size_t at = line.find(" DATE ");
                if (at == std::string::npos) continue;
                std::string value = line.substr(at + 6);
                // The file is read in binary and split at line feeds, so a carriage return may
                // still end the value and would keep the patterns from matching.
                value.erase(std::find(value.begin(), value.end(), '\r'), value.end());
                value = value.substr(0, 15);
                ++texts;
                int month, day, year;
                // Called for each value before any is sorted out, so odd texts are run through the
                // parser even though their results are not compared.
                int r = parse_date(value.c_str(), &month, &day, &year);
                std::smatch m;
                if (std::regex_match(value, m, bare)) {
                    EXPECT_EQ(r, 1) << value;
                    EXPECT_EQ(year, std::stoi(m[0])) << value;
                    ++bare_checked;
                    continue;
                }
                if (!std::regex_match(value, m, plain)) continue;
                std::string abbrev = m[2];
                for (char& c : abbrev) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                // find returns the end of the table for an unknown name, which gives 13 and is
                // skipped below. "MAR" is at index 2 and gives 3.
                const int expect_month =
                    static_cast<int>(std::find(month_abbrevs, month_abbrevs + 12, abbrev) - month_abbrevs) + 1;
                if (expect_month > 12) continue;
                const ch::year_month_day ymd{ch::year{std::stoi(m[3])}, ch::month(expect_month),
                                             ch::day(std::stoi(m[1]))};
                // The library's calendar is Gregorian throughout, while day_number counts Julian
                // days up to October 1582, so only years from 1583 are compared. Dates it does not
                // have, such as 29 FEB 1900, are passed over although the parser accepts that one.
                if (!ymd.ok() || int(ymd.year()) < 1583) continue;
                ASSERT_EQ(r, 1) << value;
                EXPECT_EQ(month, expect_month) << value;
                EXPECT_EQ(day, std::stoi(m[1])) << value;
                EXPECT_EQ(year, std::stoi(m[3])) << value;
                EXPECT_EQ(date_as_text, 0) << value;
                EXPECT_EQ(text_day_number(value.c_str()), ch::sys_days{ymd}.time_since_epoch().count() + 2440587)
                    << value;
                ++plain_checked;
            }
        }
    }
    // These lower limits keep the test from passing when the folder holds few files or the
    // patterns stop matching.
    EXPECT_GT(texts, 3000);
    EXPECT_GT(plain_checked, 1000);
    EXPECT_GT(bare_checked, 100);
}

TEST(DatesShorten, FormsThatFitAndTextsThatAreNoDate) {
    // The fullest form that fits is expected. "23 MAR 1901" has 11 characters, so a limit of 10
    // drops the day. A range that is too long keeps only its first date, after "AFT": "BET 1928
    // AND 1970" needs 17 characters.
    const struct {
        const char* text;
        // Longest form allowed, not counting the closing NUL: "BET 1746 AND 1750" has exactly 17
        // characters and fits a limit of 17.
        int max;
        const char* form;  // "" when none
    } cases[] = {
        {"Thurs 1 Sept 1904", 15, "1 SEP 1904"},
        {"March 23, 1901", 10, "MAR 1901"},
        {"EST 23 SEPTEMBER 1712/13", 15, "EST SEP 1712/13"},
        {"BET 5 APR 1712/13 AND 28 SEP 1714/15", 15, "AFT APR 1712/13"},
        {"BET. 1928 - 1970", 15, "AFT 1928"},
        {"FROM 31 DEC 1997", 15, "FROM DEC 1997"},
        {"BEF 2nd Jan. 1800", 15, "BEF 2 JAN 1800"},
        {"to 3RD may 1700", 15, "TO 3 MAY 1700"},
        {"BET 1746 AND 1750", 17, "BET 1746 AND 1750"},
        {"INT 31 DEC 1997 (a test)", 15, "31 DEC 1997"},
        {"BET 1746 AND 1750", 5, ""},  // not even the year fits after its keyword
        {"Deceased abt 1990's", 15, ""},
        {"(No idea of the date)", 15, ""},
        {"INT 1900 about then", 15, ""},  // a phrase stands in parentheses
        {"Saturday, 32nd March 1901", 15, ""},
        {"Saturday, 23rd Marchly 1901", 15, ""},
        {"23 MAR 19011", 15, ""},
        {"1 JAN 1900 AND 1901", 15, ""},
        {"BET 1746", 15, ""},
        {"BET 1746 TO 1750", 15, ""},
        {"FROM 1800 AND 1850", 15, ""},
        {"ABT", 15, ""},
        {"", 15, ""},
        {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 1900", 15, ""},
    };
    for (const auto& c : cases) {
        char out[64];
        // With the buffer filled with x, a missing NUL shows up, also in the cases where the
        // result must be an empty string.
        std::memset(out, 'x', sizeof out);
        int n = date_shorten(c.text, static_cast<int>(std::strlen(c.text)), out, c.max);
        EXPECT_STREQ(out, c.form) << c.text;
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.form))) << c.text;
    }
    // Only the given characters are read; a NUL ends the text sooner.
    char out[16];
    // The first 21 characters end right after "1900". Had " and more" been read, the text would no
    // longer be a plain date.
    EXPECT_EQ(date_shorten("Monday, 2nd July 1900 and more", 21, out, 15), 10);
    EXPECT_STREQ(out, "2 JUL 1900");
    // 31 counts the 21 characters, the NUL inside the literal and the 9 characters after it, so it
    // is the NUL that ends the text here.
    EXPECT_EQ(date_shorten("Monday, 2nd July 1900\0 and more", 31, out, 15), 10);
    EXPECT_STREQ(out, "2 JUL 1900");
}

// A shortened form is given back to the function and must return unchanged, so shortening a stored
// date again cannot wear it down further.
TEST(DatesShorten, EveryFormFitsAndIsItsOwnShortening) {
    const char* const pieces[] = {"ABT",  "bet",     "AND",   "FROM", "TO",   "INT", "-",     "(why)", "Saturday",
                                  "Sun,", "23rd",    "1st",   "31",   "0",    "32",  "March", "Sept",  "jan.",
                                  "1901", "1712/13", "19011", ",",    "\xe9", " ",   "  "};
    std::mt19937 rng(4321);
    int shortened = 0;
    for (int round = 0; round < 100000; ++round) {
        std::string text;
        for (int k = static_cast<int>(rng() % 8); k >= 0; --k)
            text += std::string(pieces[rng() % std::size(pieces)]) + " ";
        // Limits run from 8 to 17, so both buffers of 32 have room for the longest form and its
        // NUL.
        const int max = 8 + static_cast<int>(rng() % 10);
        char out[32], again[32];
        int n = date_shorten(text.c_str(), static_cast<int>(text.size()), out, max);
        ASSERT_EQ(n, static_cast<int>(std::strlen(out))) << text;
        ASSERT_LE(n, max) << text;
        // 0 means that no form was found; most of these random texts need not be dates.
        if (!n) continue;
        ++shortened;
        ASSERT_EQ(date_shorten(out, n, again, max), n) << text << " gave " << out;
        ASSERT_STREQ(again, out) << text;
    }
    EXPECT_GT(shortened, 1000);  // the texts did reach the forms
}
