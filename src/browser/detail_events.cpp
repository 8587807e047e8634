// The other events of a life as the detail report's sentences: a phrase for
// each common tag, the TYPE for an EVEN or a FACT, the tag itself for others.
#include <algorithm>
#include <cstring>

#include "browser/detail_life.h"
#include "dates/dates.h"

namespace {

// What a tag says of its subject. "%s" in with_value stands for the value
// (an attribute's text); "%a" for it after "a" or "an". An event's "Y" and an
// absent value take without_value.
struct event_phrase {
    const char* tag;
    const char* with_value;
    const char* without_value;
    bool date_first;  // "In 1881 he lived ..."
};

constexpr event_phrase PHRASES[] = {
    {"BIRT", nullptr, "was born", false},
    {"CHR", nullptr, "was christened", false},
    {"BAPM", nullptr, "was baptised", false},
    {"CHRA", nullptr, "was christened as an adult", false},
    {"DEAT", nullptr, "died", false},
    {"BURI", nullptr, "was buried", false},
    {"CREM", nullptr, "was cremated", false},
    {"ADOP", nullptr, "was adopted", false},
    {"BLES", nullptr, "was blessed", false},
    {"BARM", nullptr, "had a bar mitzvah", false},
    {"BASM", nullptr, "had a bat mitzvah", false},
    {"CONF", nullptr, "was confirmed", false},
    {"FCOM", nullptr, "took first communion", false},
    {"ORDN", nullptr, "was ordained", false},
    {"NATU", nullptr, "was naturalised", false},
    {"EMIG", nullptr, "emigrated", false},
    {"IMMI", nullptr, "immigrated", false},
    {"CENS", nullptr, "was counted in a census", false},
    {"WILL", nullptr, "made a will", false},
    {"PROB", nullptr, "had a will proved", false},
    {"GRAD", nullptr, "graduated", false},
    {"RETI", nullptr, "retired", false},
    {"_MILT", "served in the military (%s)", "served in the military", false},
    {"OCCU", "worked as %a", "had an occupation", false},
    {"RESI", "lived at %s", "lived", true},
    {"EDUC", "was educated: %s", "was educated", false},
    {"DSCR", "was described as %s", "was described", false},
    {"CAST", "was of the caste %s", "had a caste", false},
    {"NATI", "had the nationality %s", "had a nationality", false},
    {"RELI", "had the religion %s", "had a religion", false},
    {"PROP", "owned %s", "owned property", false},
    {"TITL", "bore the title %s", "bore a title", false},
    {"NCHI", "had %s children", "had children", false},
    {"NMR", "was married %s times", "was married", false},
    {"IDNO", "had the number %s", "had a number", false},
    {"SSN", "had the social security number %s", "had a social security number", false},
};

// A family's events, told of both partners.
constexpr event_phrase FAMILY_PHRASES[] = {
    {"MARR", nullptr, "married", false},
    {"ENGA", nullptr, "were engaged", false},
    {"MARB", nullptr, "had their banns published", false},
    {"MARC", nullptr, "made a marriage contract", false},
    {"MARL", nullptr, "obtained a marriage licence", false},
    {"MARS", nullptr, "made a marriage settlement", false},
    {"DIVF", nullptr, "filed for divorce", false},
    {"DIV", nullptr, "divorced", false},
    {"ANUL", nullptr, "had their marriage annulled", false},
    {"CENS", nullptr, "were counted in a census", false},
    {"RESI", "lived at %s", "lived", true},
    {"NCHI", "had %s children", "had children", false},
};

const event_phrase* phrase_of(const std::string& tag, bool family) {
    if (family) {
        for (const event_phrase& p : FAMILY_PHRASES)
            if (tag == p.tag) return &p;
        return nullptr;
    }
    for (const event_phrase& p : PHRASES)
        if (tag == p.tag) return &p;
    return nullptr;
}

bool told_already(const lives_event& e, const lives_event* const* told, int told_count) {
    return std::find(told, told + told_count, &e) != told + told_count;
}

// Where an event falls among the others: its day, or the first day of the
// year it names; 0 for an event without a date that can be placed.
int32_t sort_day(const lives_event& e) {
    if (int32_t n = text_day_number(e.date.c_str())) return n;
    const int year = year_of_date(e.date.c_str());
    return year && date_year_usable(year) ? day_number(1, 1, year) : 0;
}

// A date as written with the file's words for its kind in the sentence's
// own: "ABT 1850" about 1850, "FROM 1790 TO 1794" from 1790 to 1794.
std::string with_date_words(const std::string& date) {
    static const struct {
        const char* file_word;
        const char* word;
    } words[] = {{"ABT", "about"},      {"BEF", "before"},     {"AFT", "after"}, {"BET", "between"},
                 {"AND", "and"},        {"FROM", "from"},      {"TO", "to"},     {"EST", "estimated"},
                 {"CAL", "calculated"}, {"INT", "interpreted"}};
    std::string out;
    size_t at = 0;
    while (at < date.size()) {
        size_t end = date.find(' ', at);
        if (end == std::string::npos) end = date.size();
        std::string word = date.substr(at, end - at);
        for (const auto& w : words)
            if (word == w.file_word) word = w.word;
        out += word;
        if (end < date.size()) out += ' ';
        at = end + 1;
    }
    return out;
}

// The date as the sentence says it: "on Monday April 4, 1881", "in 1881" for
// a bare year, else as written in the sentence's words ("about 1850"); "" for none.
std::string event_date(const lives_event& e) {
    const std::string phrase = detail_date_phrase(e.date);
    if (phrase.empty()) return "";
    const bool bare_year = std::all_of(phrase.begin(), phrase.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (bare_year) return "in " + phrase;
    if (phrase.rfind("on ", 0) == 0) return phrase;
    // A day written as the file wrote it ("1 MAR 1700 (Julian)") is a day too.
    return (phrase[0] >= '0' && phrase[0] <= '9' ? "on " : "") + with_date_words(phrase);
}

std::string with_article(const std::string& value) {
    static const char* const articles[] = {"a ", "an ", "the ", "A ", "An ", "The "};
    for (const char* a : articles)
        if (value.rfind(a, 0) == 0) return value;
    const bool vowel = std::strchr("AEIOUaeiou", value[0]) != nullptr;
    return (vowel ? "an " : "a ") + value;
}

// The phrase with the value in it; a value a phrase has no room for follows it.
std::string verb_phrase(const event_phrase& p, const std::string& value) {
    const bool has_value = !value.empty() && value != "Y";
    if (!has_value) return p.without_value;
    if (!p.with_value) return std::string(p.without_value) + " (" + value + ")";
    std::string text = p.with_value;
    const size_t at = text.find('%');
    return text.substr(0, at) + (text[at + 1] == 'a' ? with_article(value) : value) + text.substr(at + 2);
}

std::string upper_first(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::string sentence(const lives_event& e, bool family, const detail_subject& who) {
    const std::string date = event_date(e);
    std::string text;
    if (const event_phrase* p = phrase_of(e.tag, family)) {
        const std::string verb = verb_phrase(*p, e.value);
        if (p->date_first && !date.empty())
            text = upper_first(date) + " " + who.within + " " + verb + detail_place(&e);
        else
            text = std::string(who.lead) + " " + verb + (date.empty() ? "" : " " + date) + detail_place(&e);
    } else {
        // An EVEN or a FACT is named by its TYPE, any other tag by itself.
        const bool typed = e.tag == "EVEN" || e.tag == "FACT";
        text = !e.type.empty() ? e.type : typed ? (e.tag == "EVEN" ? "Event" : "Fact") : e.tag;
        if (!e.value.empty() && e.value != "Y") text += ": " + e.value;
        if (!date.empty()) text += " " + date;
        text += detail_place(&e);
    }
    if (!e.age.empty()) text += ", aged " + e.age;
    if (!e.cause.empty()) text += ", cause: " + e.cause;
    return text;
}

}  // namespace

void detail_other_events(std::string& report, const lives_record& life, const lives_event* const* told, int told_count,
                         const detail_subject& who, const char* line_start) {
    struct placed {
        const lives_event* event;
        int32_t day;
    };
    std::vector<placed> events;
    for (const lives_event& e : life.events)
        if (!told_already(e, told, told_count)) events.push_back({&e, sort_day(e)});
    std::stable_sort(events.begin(), events.end(), [](const placed& a, const placed& b) {
        if ((a.day == 0) != (b.day == 0)) return b.day == 0;
        return a.day < b.day;
    });
    for (const placed& p : events) report += line_start + sentence(*p.event, who.family, who);
}
