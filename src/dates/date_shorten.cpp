// Shortening a recorded date that is longer than the field it goes into, by
// writing it in the standard GEDCOM form: no weekday, the day as a number, the
// month as its three letters, the qualifier as its keyword. A range that is
// too long even so keeps its start, and a date that still does not fit gives
// up its day and then its month: each form says less than the text, but
// nothing the text does not.
#include <cstring>

#include "dates/dates.h"

namespace {

constexpr int MAX_WORDS = 16;  // more than any date that could be shortened to a field has

struct word {
    const char* text;
    int len;
};

bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The words of the first len characters of text (a NUL ends it sooner),
// split at blanks and commas; false when there are more than MAX_WORDS.
bool split_words(const char* text, int len, word* words, int* count) {
    int n = 0;
    for (int at = 0; at < len && text[at];) {
        if (is_blank(text[at]) || text[at] == ',') {
            ++at;
            continue;
        }
        if (n == MAX_WORDS) return false;
        int end = at;
        while (end < len && text[end] && !is_blank(text[end]) && text[end] != ',') ++end;
        words[n++] = {text + at, end - at};
        at = end;
    }
    *count = n;
    return true;
}

// The word's length without a full stop that ends it ("Abt.", "Mar.").
int bare_length(const word& w) { return w.len > 1 && w.text[w.len - 1] == '.' ? w.len - 1 : w.len; }

// Whether the word, in any letter case and with a full stop after it or
// not, is the first letters of name, at least min_letters of them.
bool word_begins(const word& w, const char* name, int min_letters) {
    int n = bare_length(w);
    if (n < min_letters || n > static_cast<int>(std::strlen(name))) return false;
    for (int i = 0; i < n; ++i)
        if (upper(w.text[i]) != upper(name[i])) return false;
    return true;
}

bool word_is(const word& w, const char* keyword) {
    return bare_length(w) == static_cast<int>(std::strlen(keyword)) && word_begins(w, keyword, 1);
}

// 1 to 12 for a month's name, whole or cut to three letters or more ("Sept").
int month_of(const word& w) {
    for (int m = 0; m < 12; ++m)
        if (word_begins(w, month_names[m], 3)) return m + 1;
    return 0;
}

// A weekday's name, whole or cut to three letters or more ("Sat", "Thurs").
bool is_weekday(const word& w) {
    for (const char* name : weekday_names)
        if (word_begins(w, name, 3)) return true;
    return false;
}

// 1 to 31 for a day of the month, as a number or an ordinal ("23rd"); else 0.
int day_of(const word& w) {
    int n = 0, i = 0;
    while (i < w.len && i < 2 && is_digit(w.text[i])) n = n * 10 + (w.text[i++] - '0');
    if (i == 0 || n < 1 || n > 31) return 0;
    if (i == w.len) return n;
    if (w.len - i != 2) return 0;
    const char ending[3] = {upper(w.text[i]), upper(w.text[i + 1]), 0};
    static const char* const ordinals[] = {"ST", "ND", "RD", "TH"};
    for (const char* ordinal : ordinals)
        if (std::strcmp(ending, ordinal) == 0) return n;
    return 0;
}

// A year: one to four digits, with the two last digits of a dual year after
// a "/" ("1712/13").
bool is_year(const word& w) {
    int i = 0;
    while (i < w.len && i < 4 && is_digit(w.text[i])) ++i;
    if (i == 0) return false;
    if (i == w.len) return true;
    if (w.text[i] != '/' || w.len - i - 1 < 1 || w.len - i - 1 > 2) return false;
    for (int j = i + 1; j < w.len; ++j)
        if (!is_digit(w.text[j])) return false;
    return true;
}

struct date_parts {
    int day, month;  // 0 when the date has none
    word year;
};

// One date from words[at] on: a weekday to drop, then day and month in
// either order, or a month, or neither, then the year. The count of words
// read, 0 when they make no date.
int read_date(const word* words, int count, int at, date_parts* d) {
    int start = at;
    if (at < count && is_weekday(words[at])) ++at;
    d->day = d->month = 0;
    if (at + 2 < count && day_of(words[at]) && month_of(words[at + 1])) {
        d->day = day_of(words[at]);
        d->month = month_of(words[at + 1]);
        at += 2;
    } else if (at + 2 < count && month_of(words[at]) && day_of(words[at + 1]) && is_year(words[at + 2])) {
        d->month = month_of(words[at]);
        d->day = day_of(words[at + 1]);
        at += 2;
    } else if (at + 1 < count && month_of(words[at])) {
        d->month = month_of(words[at]);
        ++at;
    }
    if (at == count || !is_year(words[at])) return 0;
    d->year = words[at];
    return at + 1 - start;
}

// Appends n characters to out, which holds *len of them, while they fit in max.
void put(char* out, int* len, int max, const char* text, int n) {
    if (*len + n <= max) std::memcpy(out + *len, text, static_cast<size_t>(n));
    *len += n;
}

// A date in the standard form, without its day when drop is 1 and also
// without its month when it is 2.
void put_date(char* out, int* len, int max, const date_parts& d, int drop) {
    if (d.day && drop < 1) {
        char number[3];
        int n = 0;
        if (d.day >= 10) number[n++] = static_cast<char>('0' + d.day / 10);
        number[n++] = static_cast<char>('0' + d.day % 10);
        number[n++] = ' ';
        put(out, len, max, number, n);
    }
    if (d.month && drop < 2) {
        put(out, len, max, month_abbrevs[d.month - 1], 3);
        put(out, len, max, " ", 1);
    }
    put(out, len, max, d.year.text, d.year.len);
}

void put_word(char* out, int* len, int max, const char* keyword) {
    put(out, len, max, keyword, static_cast<int>(std::strlen(keyword)));
    put(out, len, max, " ", 1);
}

// The keyword (or none) and the date as put_date writes it, into out: the
// length of the form, which may pass max, though no more than max characters
// are written.
int write_form(char* out, int max, const char* keyword, const date_parts& d, int drop) {
    int len = 0;
    if (keyword) put_word(out, &len, max, keyword);
    put_date(out, &len, max, d, drop);
    return len;
}

// A range whole: "BET a AND b", "FROM a TO b".
int write_range(char* out, int max, const char* keyword, const date_parts& a, const char* link, const date_parts& b) {
    int len = write_form(out, max, keyword, a, 0);
    put(out, &len, max, " ", 1);
    put_word(out, &len, max, link);
    put_date(out, &len, max, b, 0);
    return len;
}

// The qualifiers that stand before a single date, as the standard writes them.
const char* const single_keywords[] = {"ABT", "CAL", "EST", "BEF", "AFT", "FROM", "TO"};

// The first form that fits, from the fullest down: the length written, or 0.
int first_fit(char* out, int max, const char* keyword, const date_parts& d) {
    for (int drop = 0; drop <= 2; ++drop) {
        int len = write_form(out, max, keyword, d, drop);
        if (len <= max) return len;
    }
    return 0;
}

// A parenthesised phrase makes up the words from at to the end.
bool is_phrase(const word* words, int count, int at) {
    return at < count && words[at].text[0] == '(' && words[count - 1].text[words[count - 1].len - 1] == ')';
}

// A calendar's name that starts a date of version 7 (an extension's is "_" and letters).
bool is_calendar_word(const word& w) {
    return word_is(w, "GREGORIAN") || word_is(w, "JULIAN") || word_is(w, "FRENCH_R") || word_is(w, "HEBREW") ||
           (w.len > 1 && w.text[0] == '_');
}

int shorten_words(const word* w, int count, char* out, int max) {
    if (count == 0) return 0;
    // The calendar's name stays in front of the date it tells how to read.
    if (count > 1 && is_calendar_word(w[0]) && w[0].len + 1 < max) {
        int rest = shorten_words(w + 1, count - 1, out + w[0].len + 1, max - w[0].len - 1);
        if (!rest) return 0;
        std::memcpy(out, w[0].text, static_cast<size_t>(w[0].len));
        out[w[0].len] = ' ';
        return w[0].len + 1 + rest;
    }
    date_parts first, second;
    // An interpreted date: the date the phrase was read as.
    if (word_is(w[0], "INT")) {
        int n = read_date(w, count, 1, &first);
        return n && (1 + n == count || is_phrase(w, count, 1 + n)) ? first_fit(out, max, nullptr, first) : 0;
    }
    // A range: whole when it fits, else from its start on.
    bool between = word_is(w[0], "BET"), from = word_is(w[0], "FROM");
    if (between || from) {
        int n = read_date(w, count, 1, &first);
        if (n && 1 + n < count) {
            const word& link = w[1 + n];
            bool joined =
                between ? word_is(link, "AND") || (link.len == 1 && link.text[0] == '-') : word_is(link, "TO");
            int m = joined ? read_date(w, count, 2 + n, &second) : 0;
            if (!m || 2 + n + m != count) return 0;
            int len = write_range(out, max, between ? "BET" : "FROM", first, between ? "AND" : "TO", second);
            return len <= max ? len : first_fit(out, max, between ? "AFT" : "FROM", first);
        }
    }
    for (const char* keyword : single_keywords)
        if (word_is(w[0], keyword)) {
            int n = read_date(w, count, 1, &first);
            return n && 1 + n == count ? first_fit(out, max, keyword, first) : 0;
        }
    int n = read_date(w, count, 0, &first);
    return n && n == count ? first_fit(out, max, nullptr, first) : 0;
}

}  // namespace

int date_shorten(const char* text, int len, char* out, int max) {
    word words[MAX_WORDS];
    int count;
    int n = split_words(text, len, words, &count) ? shorten_words(words, count, out, max) : 0;
    out[n] = 0;
    return n;
}
