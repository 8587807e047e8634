// The rare case of the trimmed copy, kept out of line.
#include "gedcom/copy_trimmed.h"

#include <cstring>

// Blanks lead the text, or it is all blanks: it is copied whole, then moved
// left over the blanks, as the trim of a text in place does.
void ged_copy_moved_left(char* to, const char* from, int n) {
    int first = 0;
    while (first < n && ged_is_trim_space(from[first])) ++first;
    int end = n;
    while (end > first && ged_is_trim_space(from[end - 1])) --end;
    std::memmove(to, from, static_cast<size_t>(n));
    std::memmove(to, to + first, static_cast<size_t>(end - first));
    std::memset(to + end - first, 0, static_cast<size_t>(n - end + 1));
    to[n] = 0;
}
