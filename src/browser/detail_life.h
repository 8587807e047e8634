// The detail report's sentences from a whole life: places, the other events
// in date order, notes and sources, and dates as the file wrote them. Every
// text here is UTF-8.
#pragma once
#include <string>
#include <vector>

#include "lives/lives.h"

// The date phrase of a date text: "on Saturday June 23, 1894" when the date
// reader understands it as a day of a month (also through its short standard
// form, as for "Saturday, 23rd June 1894"), else the text as written.
std::string detail_date_phrase(const std::string& text);
// The date as the file wrote it when the record field holds less of it (the
// conversion shortened or cut it); "" when the field holds it whole or the
// life has none.
std::string detail_date_cut(const char* field, const lives_event* event);

// The event of a record's fact (BIRT, CHR, DEAT, MARR): the first of the tag
// with a date, as the record field keeps that one, else the first; null for none.
const lives_event* detail_fact_event(const lives_record* life, const char* tag);
// " in Dublin, Ireland", or "" when the event has no place.
std::string detail_place(const lives_event* event);

// Who the sentences are about: "He", "She", a name or "They", and the same
// within a sentence ("he", "she", the name, "they").
struct detail_subject {
    const char* lead;
    const char* within;
    bool family;  // a marriage's events, told with the family's phrases
};
// The events of life but the told ones, as sentences each begun by
// line_start, in date order; undated ones after them in file order.
void detail_other_events(std::string& report, const lives_record& life, const lives_event* const* told, int told_count,
                         const detail_subject& who, const char* line_start);
// The notes of life and of its events, each begun by paragraph_start, a line
// feed in a note going on at line_start.
void detail_notes(std::string& report, const lives_record& life, const char* paragraph_start, const char* line_start);
// The titles of the sources that life and its events cite, each once, onto titles.
void detail_collect_sources(std::vector<std::string>& titles, const lives_record& life);
