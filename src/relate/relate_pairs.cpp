// The walk over two ancestor tables for their common ancestors, shared by the
// report of every line and by the search for the nearest one.
#include "relate/relate.h"
#include "relate/relate_internal.h"

int generation_of(int entry) {
    int g = 0;
    for (; entry > 0; entry /= 2) ++g;
    return g;
}

bool table_holds(const held_id* table, int id) {
    if (id == 0) return false;
    // Counted without stopping at the first: a loop the compiler can widen.
    int found = 0;
    for (int k = 1; k <= ANCESTOR_SEARCH_LIMIT; ++k) found += table[k] == id;
    return found != 0;
}

namespace {

// The last entry of the searched generations that holds anybody: the search
// for a common ancestor need not look past it.
int last_filled(const held_id* table) {
    int k = ANCESTOR_SEARCH_LIMIT;
    while (k > 0 && table[k] == 0) --k;
    return k;
}

}  // namespace

bool next_common_pair(const held_id* inner, const held_id* outer, int* d_at, int* i_at) {
    int d = *d_at, i = *i_at;
    const int outer_last = last_filled(outer), inner_last = last_filled(inner);
    for (; d <= outer_last; ++d, i = 0) {
        int e = outer[d];
        if (e == 0) continue;
        while (++i <= inner_last) {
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

bool pair_is_half(const held_id* inner, const held_id* outer, int i, int d) {
    // An ancestor in the direct line has no half form.
    if (i < 2 || d < 2) return false;
    return inner[i ^ 1] != outer[d ^ 1];
}

bool nearest_kin(const held_id* mine, const held_id* theirs, int* my_distance, int* their_distance, bool* half) {
    bool i_am_ancestor = !table_holds(mine, theirs[1]) && table_holds(theirs, mine[1]);
    const held_id* outer = i_am_ancestor ? mine : theirs;
    const held_id* inner = i_am_ancestor ? theirs : mine;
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
