// Reading recorded date texts. Texts come from files, so every scan stays in
// a fixed local copy and numbers saturate instead of overflowing.
#include "dates/dates.h"

#include <climits>
#include <cstdint>
#include <cstring>

int days_in_month[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const char* const month_abbrevs[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char* const month_names[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const weekday_names[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
int date_as_text;
int date_calendar;

namespace {

// The C locale's white space, whatever locale the program runs in.
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Copies at most DATE_TEXT_MAX characters of text into buf, trimmed at both ends.
void copy_trimmed(const char* text, char* buf) {
    size_t len = 0;
    while (len < static_cast<size_t>(DATE_TEXT_MAX) && text[len] != 0) ++len;
    size_t from = 0;
    while (from < len && is_space(text[from])) ++from;
    while (len > from && is_space(text[len - 1])) --len;
    std::memcpy(buf, text + from, len - from);
    buf[len - from] = 0;
}

void trim_in_place(char* buf) {
    char tmp[DATE_TEXT_MAX + 1];
    copy_trimmed(buf, tmp);
    std::strcpy(buf, tmp);
}

// ASCII upper case, as the month abbreviations are written; other bytes stay.
void upper_copy(const char* buf, char* out) {
    size_t i = 0;
    for (; buf[i] != 0; ++i) out[i] = buf[i] >= 'a' && buf[i] <= 'z' ? static_cast<char>(buf[i] - 'a' + 'A') : buf[i];
    out[i] = 0;
}

void remove_at(char* buf, int pos, size_t count) {
    std::memmove(buf + pos, buf + pos + count, std::strlen(buf + pos + count) + 1);
}

// The scanf conversions the parsers use: %d (white space skipped, optional
// sign, decimal digits) and %1s (white space skipped, one character). Each
// returns the position after what it read, or nullptr when the conversion
// fails, in which case nothing is stored. A number too large for an int is
// held at the int limit.
const char* scan_int(const char* p, int* out) {
    while (is_space(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (!is_digit(*p)) return nullptr;
    int64_t value = 0;
    for (; is_digit(*p); ++p) {
        value = value * 10 + (*p - '0');
        if (value > static_cast<int64_t>(INT_MAX) + 1) value = static_cast<int64_t>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    *out = static_cast<int>(value);
    return p;
}

const char* scan_char(const char* p) {
    while (is_space(*p)) ++p;
    return *p != 0 ? p + 1 : nullptr;
}

// Scans "number sep number [sep number]" into the outputs given, stopping at
// the first conversion that fails.
void scan_numbers(const char* p, int* first, int* second, int* third) {
    if ((p = scan_int(p, first)) == nullptr) return;
    if ((p = scan_char(p)) == nullptr) return;
    if ((p = scan_int(p, second)) == nullptr) return;
    if (third == nullptr) return;
    if ((p = scan_char(p)) == nullptr) return;
    scan_int(p, third);
}

void set_february(int year) { days_in_month[1] = year % 4 == 0 ? 29 : 28; }

bool day_fits(int month, int day) { return month >= 1 && month <= 12 && day >= 1 && day <= days_in_month[month - 1]; }

// Whether the text starts with the word and a blank.
bool starts_with_word(const char* buf, const char* word) {
    size_t n = std::strlen(word);
    return std::strncmp(buf, word, n) == 0 && buf[n] == ' ';
}

// Takes a leading calendar name off the text and sets date_calendar: false
// for a calendar whose days are not reckoned with (FRENCH_R, HEBREW, a name
// of the writer's own such as _MAYAN) and for a date before the common era.
bool take_calendar(char* buf) {
    date_calendar = DATE_GREGORIAN;
    size_t len = std::strlen(buf);
    if (len >= 4 && std::strcmp(buf + len - 4, " BCE") == 0) return false;
    if (starts_with_word(buf, "JULIAN"))
        date_calendar = DATE_JULIAN;
    else if (starts_with_word(buf, "FRENCH_R") || starts_with_word(buf, "HEBREW") || buf[0] == '_')
        return false;
    else if (!starts_with_word(buf, "GREGORIAN"))
        return true;
    remove_at(buf, 0, static_cast<size_t>(std::strchr(buf, ' ') - buf));
    trim_in_place(buf);
    return true;
}

bool four_digits(const char* buf) {
    return is_digit(buf[0]) && is_digit(buf[1]) && is_digit(buf[2]) && is_digit(buf[3]);
}

}  // namespace

int date_year_usable(int year) { return year >= 1 && year <= 9999 ? 1 : 0; }

int parse_date(const char* text, int* month, int* day, int* year) {
    *month = *day = *year = -1;
    date_as_text = 0;
    char buf[DATE_TEXT_MAX + 1];
    copy_trimmed(text, buf);
    if (!take_calendar(buf)) {
        date_as_text = 1;
        return 0;
    }

    // A bare year. Four characters that are not all digits ("DEAD") are no year.
    if (std::strlen(buf) == 4 && four_digits(buf)) {
        scan_int(buf, year);
        *month = 0;
        *day = 1;
        date_as_text = 1;
        return 1;
    }

    // Searched in upper case; positions in the copy are those of the text.
    char up[DATE_TEXT_MAX + 1];
    upper_copy(buf, up);
    for (int m = 0; m < 12; ++m) {
        const char* found = std::strstr(up, month_abbrevs[m]);
        if (found == nullptr) continue;
        int pos = static_cast<int>(found - up);
        *month = m + 1;
        remove_at(buf, pos, 3);
        // The first blank joins what stood on either side; the others separate.
        char* blank = std::strchr(buf, ' ');
        if (blank != nullptr) remove_at(buf, static_cast<int>(blank - buf), 1);
        for (char* c = buf; *c != 0; ++c)
            if (*c == ' ') *c = '/';
        scan_numbers(buf, day, year, nullptr);
        set_february(*year);
        if (!day_fits(*month, *day)) return 0;
        // Without a usable year the date cannot be spelled out with a weekday,
        // nor a Julian date, whose weekday and month are not those of today's calendar.
        if (!date_year_usable(*year) || date_calendar == DATE_JULIAN) date_as_text = 1;
        return 1;
    }

    if (std::strstr(up, "D.Y.") == nullptr) return 0;
    const char* marker = std::strstr(buf, "d.y.");
    if (marker != nullptr) remove_at(buf, static_cast<int>(marker - buf), 4);
    trim_in_place(buf);
    return parse_numeric_date(buf, month, day, year);
}

int parse_numeric_date(const char* text, int* month, int* day, int* year) {
    *month = *day = *year = -1;
    char buf[DATE_TEXT_MAX + 1];
    size_t len = 0;
    while (len < static_cast<size_t>(DATE_TEXT_MAX) && text[len] != 0) ++len;
    std::memcpy(buf, text, len);
    buf[len] = 0;
    for (const char* c = buf; *c != 0; ++c)
        if (!is_digit(*c) && *c != '/' && *c != '.') return 0;

    scan_numbers(buf, month, day, year);
    set_february(*year);
    bool valid = day_fits(*month, *day);
    if (!valid) {
        // Month and year only: the date counts from the first of the month.
        int first = -1;
        int second = -1;
        scan_numbers(buf, &first, &second, nullptr);
        valid = first >= 1 && first <= 12;
        if (valid) {
            *month = first;
            *day = 1;
            *year = second;
        }
    }
    if (!valid) return 0;
    date_as_text = 1;
    return 1;
}
