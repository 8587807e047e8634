// The facts kept beside each block in memory: whether its keys are plain ids
// in order, and then where its entries start. Among plain ids the key order
// is plain numeric order, so a search may halve such a block; the facts
// follow every change to the block so that they are never out of date. A
// block that is not plain keeps no positions: only a removal can make it
// plain again, and it is then looked at afresh.
#include <cstring>

#include "index/index_internal.h"

int index_fast_search = 1;

int plain_id_value(const char* key) {
    int length = 0;
    while (length <= 5 && key[length] != 0) length++;
    return plain_id_of(key, length);
}

index_block_facts* facts_of_any(const index_block* b) {
    if (cur_index && b == &cur_index->root) return &cur_index->root_facts;
    // A block of the cache lies in its slot: the slot follows from the
    // block's distance from the first slot's block.
    const uintptr_t from_first = reinterpret_cast<uintptr_t>(b) - reinterpret_cast<uintptr_t>(&block_cache[0].block);
    const uintptr_t slot = from_first / sizeof(cache_slot);
    if (slot < INDEX_CACHE_SLOTS && from_first % sizeof(cache_slot) == 0) return &block_cache[slot].facts;
    return nullptr;
}

int facts_first_at(const index_block_facts* f, int pos) {
    int lo = 0, hi = f->count;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (f->start[mid] < pos)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void facts_begin(index_block_facts* f) {
    f->count = 0;
    f->plain = 1;
    f->last = 0;
}

void facts_rebuild(const index_block* b) {
    index_block_facts* f = facts_of(b);
    if (!f) return;
    facts_begin(f);
    const int used = block_used(b);
    for (int pos = 0; pos < used && f->plain;) {
        const int size = block_entry_size(b, pos);
        facts_note_entry(f, b, pos, size - INDEX_ENTRY_FIXED - 1);
        pos += size;
    }
}

void facts_after_split(const index_block* b, int m, int cut, const index_block* n) {
    index_block_facts* fb = facts_of(b);
    index_block_facts* fn = facts_of(n);
    const int i = fb && fb->plain ? facts_first_at(fb, m) : 0;
    if (!fb || !fn || !fb->plain || (cut > 0 && (i == fb->count || fb->start[i] != m))) {
        facts_rebuild(b);
        facts_rebuild(n);
        return;
    }
    // The entries after a cut one, or from m on, moved to the start of n in
    // the same order.
    const int from = cut > 0 ? i + 1 : i;
    const int moved = fb->count - from;
    facts_begin(fn);
    for (int j = 0; j < moved; j++) {
        fn->start[j] = static_cast<int16_t>(fb->start[from + j] - m - cut);
        fn->value[j] = fb->value[from + j];
    }
    fn->count = static_cast<int16_t>(moved);
    fb->count = static_cast<int16_t>(i);
}

void facts_after_remove(const index_block* b, int pos, int size) {
    index_block_facts* f = facts_of(b);
    if (!f) return;
    // The entry removed from a block that was not plain may have been its
    // last odd key: such a block is looked at again.
    const int i = f->plain ? facts_first_at(f, pos) : 0;
    if (!f->plain || i == f->count || f->start[i] != pos) {
        facts_rebuild(b);
        return;
    }
    const int count = f->count;
    for (int j = i; j + 1 < count; j++) f->start[j] = static_cast<int16_t>(f->start[j + 1] - size);
    std::memmove(f->value + i, f->value + i + 1, (count - 1 - i) * sizeof f->value[0]);
    f->count = static_cast<int16_t>(count - 1);
}
