// The detail report: a narrative of the subject's life with ages computed
// from the recorded dates, and the picture keys.
#pragma once

// Working values of the last report (day numbers, 0 when there is none).
extern long subject_birth;
extern long subject_death;
extern int death_as_text;

// Writes the report for the subject of the subject box into its own window
// through the routed output; waits for keys only when output is window-only.
void show_detail(int person);
