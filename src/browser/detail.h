// The detail report: a narrative of the subject's life with ages computed
// from the recorded dates, and the picture keys.
#pragma once
#include <cstdint>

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
