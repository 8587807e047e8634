// Dates as the file wrote them, places, notes and sources for the detail report.
#include "browser/detail_life.h"

#include <algorithm>
#include <cstring>

#include "dates/dates.h"

namespace {

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// The record field keeps a date without its calendar escape ("@#DJULIAN@").
std::string without_calendar(const std::string& text) {
    if (text.rfind("@#D", 0) != 0) return text;
    const size_t close = text.find('@', 3);
    return close == std::string::npos ? text : trimmed(text.substr(close + 1));
}

// The calendar a date's escape names, for the reader: "" for none or the
// Gregorian, whose dates the report reckons with.
std::string calendar_name(const std::string& text) {
    static const struct {
        const char* escape;
        const char* name;
    } calendars[] = {{"@#DJULIAN@", "Julian"},
                     {"@#DHEBREW@", "Hebrew"},
                     {"@#DFRENCH R@", "French Republican"},
                     {"@#DROMAN@", "Roman"}};
    for (const auto& c : calendars)
        if (text.rfind(c.escape, 0) == 0) return c.name;
    return "";
}

// "on Saturday June 23, 1894" for a day of a month the reader accepts in text.
bool day_phrase(const char* text, std::string* phrase) {
    int month, day, year;
    if (parse_date(text, &month, &day, &year) != 1 || date_as_text == 1 || !date_year_usable(year)) return false;
    const int32_t n = day_number(day, month, year);
    *phrase = std::string("on ") + weekday_names[weekday(n) - 1] + " " + month_names[month - 1] + " " +
              std::to_string(day) + ", " + std::to_string(year);
    return true;
}

void add_once(std::vector<std::string>& titles, const std::string& title) {
    if (!title.empty() && std::find(titles.begin(), titles.end(), title) == titles.end()) titles.push_back(title);
}

void add_note(std::string& report, const std::string& note, const char* paragraph_start, const char* line_start) {
    report += paragraph_start;
    for (char c : note) {
        if (c == '\n')
            report += line_start;
        else
            report += c;
    }
}

}  // namespace

std::string detail_date_phrase(const std::string& text) {
    // A date of another calendar is told as written, its calendar named: the
    // report's weekdays are those of the Gregorian calendar.
    const std::string calendar = calendar_name(trimmed(text));
    const std::string written = without_calendar(trimmed(text));
    if (!calendar.empty()) return written + " (" + calendar + ")";
    std::string phrase;
    if (day_phrase(written.c_str(), &phrase)) return phrase;
    char form[DATE_TEXT_MAX + 1];
    const int len = static_cast<int>(std::min<size_t>(written.size(), DATE_TEXT_MAX));
    if (date_shorten(written.c_str(), len, form, DATE_TEXT_MAX) > 0 && day_phrase(form, &phrase)) return phrase;
    return written;
}

std::string detail_date_cut(const char* field, const lives_event* event) {
    if (!event) return "";
    const std::string written = trimmed(event->date);
    if (written.empty() || without_calendar(written) == trimmed(field)) return "";
    return written;
}

const lives_event* detail_fact_event(const lives_record* life, const char* tag) {
    if (!life) return nullptr;
    const lives_event* first = nullptr;
    for (const lives_event& e : life->events) {
        if (e.tag != tag) continue;
        if (!trimmed(e.date).empty()) return &e;
        if (!first) first = &e;
    }
    return first;
}

std::string detail_place(const lives_event* event) {
    if (!event || trimmed(event->place).empty()) return "";
    return " in " + trimmed(event->place);
}

void detail_notes(std::string& report, const lives_record& life, const char* paragraph_start, const char* line_start) {
    for (const std::string& note : life.notes) add_note(report, note, paragraph_start, line_start);
    for (const lives_event& e : life.events)
        for (const std::string& note : e.notes) add_note(report, note, paragraph_start, line_start);
}

void detail_collect_sources(std::vector<std::string>& titles, const lives_record& life) {
    // A title the file wrote on several lines is one title in the list.
    auto one_line = [](std::string title) {
        std::replace(title.begin(), title.end(), '\n', ' ');
        return trimmed(title);
    };
    for (const std::string& title : life.sources) add_once(titles, one_line(title));
    for (const lives_event& e : life.events)
        for (const std::string& title : e.sources) add_once(titles, one_line(title));
}
