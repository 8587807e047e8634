// The walk over two ancestor tables for their common ancestors, shared by the
// report of every line and by the search for the nearest one.
#include "relate/relate.h"
#include "relate/relate_internal.h"

int generation_of(int entry) {
    int g = 0;
    for (; entry > 0; entry /= 2) ++g;
    return g;
}

bool table_holds(const int16_t* table, int id) {
    for (int k = 1; k <= ANCESTOR_SEARCH_LIMIT; ++k)
        if (table[k] != 0 && table[k] == id) return true;
    return false;
}

bool next_common_pair(const int16_t* inner, const int16_t* outer, int* d_at, int* i_at) {
    int d = *d_at, i = *i_at;
    for (; d <= ANCESTOR_SEARCH_LIMIT; ++d, i = 0) {
        int e = outer[d];
        if (e == 0) continue;
        while (++i <= ANCESTOR_SEARCH_LIMIT) {
            if (inner[i] != e) continue;
            // Two children below the common ancestor that are one person:
            // a closer common ancestor exists.
            if (inner[i / 2] == outer[d / 2]) continue;
            // A mother whose husband is the common ancestor of the same two
            // lines was reported through him.
            if (i % 2 == 1 && d % 2 == 1 && inner[i - 1] != 0 && inner[i - 1] == outer[d - 1]) continue;
            *d_at = d;
            *i_at = i;
            return true;
        }
    }
    *d_at = d;
    *i_at = i;
    return false;
}

bool pair_is_half(const int16_t* inner, const int16_t* outer, int i, int d) {
    // An ancestor in the direct line has no half form.
    if (i < 2 || d < 2) return false;
    return inner[i ^ 1] != outer[d ^ 1];
}

bool nearest_kin(const int16_t* mine, const int16_t* theirs, int* my_distance, int* their_distance, bool* half) {
    bool i_am_ancestor = !table_holds(mine, theirs[1]) && table_holds(theirs, mine[1]);
    const int16_t* outer = i_am_ancestor ? mine : theirs;
    const int16_t* inner = i_am_ancestor ? theirs : mine;
    bool found = false;
    int d = 1, i = 0;
    while (next_common_pair(inner, outer, &d, &i)) {
        int gi = generation_of(i) - 1, go = generation_of(d) - 1;
        int mine_up = i_am_ancestor ? go : gi;
        int theirs_up = i_am_ancestor ? gi : go;
        if (found && mine_up + theirs_up >= *my_distance + *their_distance) continue;
        found = true;
        *my_distance = mine_up;
        *their_distance = theirs_up;
        *half = pair_is_half(inner, outer, i, d);
    }
    return found;
}
