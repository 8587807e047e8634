// The pedigree screen (F7 in the browser): the subject's four generations
// in 15 boxes over the family window's rows.
#pragma once

constexpr int PEDIGREE_GENERATIONS = 4;
constexpr int PEDIGREE_BOXES = (1 << PEDIGREE_GENERATIONS) - 1;
constexpr int PEDIGREE_TOP = 6;
constexpr int PEDIGREE_ROWS = 18;
constexpr int PEDIGREE_COLS = 80;

// The persons of the chart in the ancestor numbering (entry 1 the subject,
// 2k and 2k + 1 the father and mother of k), 0 for nobody, and the chart's
// characters as drawn (code page characters, blanks where nothing is).
extern int pedigree_ids[PEDIGREE_BOXES + 1];
extern unsigned char pedigree_chart[PEDIGREE_ROWS][PEDIGREE_COLS];

// Fills pedigree_ids and pedigree_chart for the subject.
void build_pedigree(int subject);
// Shows the chart until Enter or Esc: the person chosen with Enter when it is
// not the subject, else 0. The screen under it comes back as it was.
int show_pedigree(int subject);
