// The browser's views of the tree from other sides: the subject's descendants
// (F8), the tree's mistakes (F9) and the likely duplicates (F10), each a list
// over the family window's rows that F6 prints and Enter leaves with a person.
#pragma once

// Each returns the person chosen with Enter, or 0 on Esc. The screen under
// the list comes back as it was; cur_person and cur_family do not.
int show_descendants(int subject);
int show_mistakes();
int show_duplicates();
