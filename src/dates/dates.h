// Dates and ages: recorded date texts read as day, month and year, serial day
// numbers and weekdays, ages in whole years, and the life-span line written
// after a person's name.
#pragma once
#include <cstddef>
#include <cstdint>

#include "format/record_format.h"

// Days of each month, January first. The February entry is rewritten before
// each validation: 29 when the year is divisible by 4, else 28.
extern int days_in_month[12];
extern const char* const month_abbrevs[12];
extern const char* const month_names[12];
// Indexed by weekday() - 1.
extern const char* const weekday_names[7];

// 1 when the last date parsed is to be shown as written (a bare year, a numeric
// date, or a date whose year cannot be reckoned with), 0 for a date with a
// month name that can be spelled out.
extern int date_as_text;

// Results of the last life_span_line. birth_day_number is 0 when the birth date
// is missing, not recognised, or has no usable year. date_day, date_month and
// date_year hold the last date life_span_line parsed (the death date when mode
// 2 parsed one, else the birth date). birth_from_chr is 1 when the christening
// date stood in for a missing birth date. birth_parsed is 1 when the birth date
// (or the christening date standing in) was recognised, whatever its year.
extern int32_t birth_day_number;
extern int date_day;
extern int date_month;
extern int date_year;
extern int birth_from_chr;
extern int birth_parsed;

// Longest date text the parsers look at; the rest of a longer text is ignored.
constexpr int DATE_TEXT_MAX = 63;

// Both set month, day and year to -1 first; 1 when the text is a valid date.
// parse_date sets date_as_text to 0 on entry and reads bare years, dates with
// a month abbreviation, and numeric dates marked "d.y.".
int parse_date(const char* text, int* month, int* day, int* year);
int parse_numeric_date(const char* text, int* month, int* day, int* year);

// 1 when a parsed date's year is one that day numbers, weekdays, ages and date
// comparisons may use (1 to 9999). A date that parses with any other year is
// still written as recorded, but is reckoned with nowhere.
int date_year_usable(int year);

// The Julian Day Number less one: Gregorian calendar from 15 October 1582,
// Julian before it. Month 0 counts as December of the year before.
int32_t day_number(int day, int month, int year);
void day_to_date(int32_t n, int* day, int* month, int* year);
// 1 Sunday to 7 Saturday.
int weekday(int32_t n);
// Whole years from one day number to a later one.
int age_in_years(int32_t earlier, int32_t later);
// The day number of a date text, or 0 when it does not parse or its year is
// not usable. Leaves date_as_text and the February entry as parse_date left them.
int32_t text_day_number(const char* text);

// The year of a date text: the parsed year when it is a date with a usable
// year, else the first four-digit number in it; 0 when there is none.
int year_of_date(const char* text);

// A date text longer than a field of max characters in the standard GEDCOM
// form that fits in it, into out (max + 1 bytes): "ABT 23 MAR 1901" for "ABT
// Saturday, 23rd March 1901", "AFT 1746" for "BET 1746 AND 1750", "FROM MAR
// 1800" for "FROM 12 MAR 1800 TO 1850", the date of "INT 1900 (about then)".
// Its length, or 0 (out empty) when the text is no date of that form or no
// form of it fits. The first len characters of text are read, a NUL ends it sooner.
int date_shorten(const char* text, int len, char* out, int max);

// Works on cur_person: mode 0 computes only, 1 writes the birth and death
// parts through out_printf, 2 also writes the age at death. When the birth
// date is empty the christening date is copied into it.
void life_span_line(int mode);

// "1827-1872", "1827-" or "-1872" from a person's birth (or christening) and
// death years; "" without years.
void person_years(const indiv_rec& person, char* text, std::size_t size);
