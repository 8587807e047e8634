// The detail report: a narrative of the subject's life with ages computed
// from the recorded dates, and the picture keys.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "lives/lives.h"
#include "session/session.h"

// Working values of the last report: day numbers, 0 when there is none (or
// when the date's year cannot be reckoned with).
extern int32_t subject_birth;
extern int32_t subject_death;
// 1 when the subject's death date is written as recorded.
extern int death_as_text;

// Writes the report for person, the subject of the subject box, into its own
// window through the routed output. With output to the window only it then
// reads keys until Esc (F1 help, F2 to F4 the pictures); otherwise it returns
// at once. Closes its window and leaves the browser's hint bar drawn.
void show_detail(int person);

// The whole lives the report tells beside the records: the subject's, and
// each marriage's in the order the report tells them (the spouse table's,
// then those past the subject box's five); null or missing where none is known.
struct detail_lives {
    const lives_record* person;
    std::vector<const lives_record*> families;
};
// The report's text in UTF-8, for person, the subject of the subject box.
std::string detail_report_text(int person, const detail_lives& lives);
// show_detail with the whole lives given.
void show_detail_of(int person, const detail_lives& lives);
