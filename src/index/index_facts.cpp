// The facts kept beside each block in memory: whether its keys are plain ids
// in order, and then where its entries start. Among plain ids the key order
// is plain numeric order, so a search may halve such a block; the facts
// follow every change to the block so that they are never out of date. A
// block that is not plain keeps no positions: only a removal can make it
// plain again, and it is then looked at afresh.
#include "index/index_internal.h"

int index_fast_search = 1;

int plain_id_value(const char* key) {
    if (key[0] < '1' || key[0] > '9') return 0;
    int value = 0;
    for (int n = 0; n < 5; n++) {
        if (key[n] == 0) return value <= INT16_MAX ? value : 0;
        if (key[n] < '0' || key[n] > '9') return 0;
        value = value * 10 + (key[n] - '0');
    }
    return key[5] == 0 && value <= INT16_MAX ? value : 0;
}

index_block_facts* facts_of(const index_block* b) {
    if (cur_index && b == &cur_index->root) return &cur_index->root_facts;
    for (cache_slot& s : block_cache) {
        if (&s.block == b) return &s.facts;
    }
    return nullptr;
}

// Index of the first entry starting at or after pos.
static int index_of(const index_block_facts* f, int pos) {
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

// The key at pos is terminated inside the block: the caller has checked it.
void facts_note_entry(index_block_facts* f, const index_block* b, int pos) {
    if (!f->plain) return;
    const int value = plain_id_value(entry_key_at(b, pos));
    // A block holds at most INDEX_BLOCK_ENTRIES entries; should the count
    // still run over, the facts only stop claiming plain ids.
    if (value == 0 || value < f->last || f->count == INDEX_BLOCK_ENTRIES) {
        f->plain = 0;
        return;
    }
    f->start[f->count] = static_cast<int16_t>(pos);
    f->value[f->count++] = static_cast<int16_t>(value);
    f->last = static_cast<int16_t>(value);
}

void facts_rebuild(const index_block* b) {
    index_block_facts* f = facts_of(b);
    if (!f) return;
    facts_begin(f);
    const int used = block_used(b);
    for (int pos = 0; pos < used && f->plain; pos += block_entry_size(b, pos)) facts_note_entry(f, b, pos);
}

void facts_after_insert(const index_block* b, int pos, int size) {
    index_block_facts* f = facts_of(b);
    // An entry added to a block that holds an odd key or keys out of order
    // leaves them there.
    if (!f || !f->plain) return;
    // Ids added in ascending order go after the last entry.
    const int i = f->count == 0 || pos > f->start[f->count - 1] ? f->count : index_of(f, pos);
    // The new entry went where an entry started or at the end; anything else
    // is measured afresh.
    if (f->count >= INDEX_BLOCK_ENTRIES || (i < f->count && f->start[i] != pos)) {
        facts_rebuild(b);
        return;
    }
    // The block stays plain when the new key is a plain id in order with its neighbours.
    const int value = plain_id_value(entry_key_at(b, pos));
    const bool after_prev = i == 0 || f->value[i - 1] <= value;
    const bool before_next = i == f->count || value <= f->value[i];
    if (value == 0 || !after_prev || !before_next) {
        f->plain = 0;
        return;
    }
    for (int j = f->count; j > i; j--) {
        f->start[j] = static_cast<int16_t>(f->start[j - 1] + size);
        f->value[j] = f->value[j - 1];
    }
    f->start[i] = static_cast<int16_t>(pos);
    f->value[i] = static_cast<int16_t>(value);
    f->count++;
}

void facts_after_split(const index_block* b, int m, const index_block* n) {
    index_block_facts* fb = facts_of(b);
    index_block_facts* fn = facts_of(n);
    if (!fb || !fn || !fb->plain) {
        facts_rebuild(b);
        facts_rebuild(n);
        return;
    }
    // The entries from m on moved to the start of n, in the same order.
    const int i = index_of(fb, m);
    facts_begin(fn);
    for (int j = i; j < fb->count; j++) {
        fn->start[fn->count] = static_cast<int16_t>(fb->start[j] - m);
        fn->value[fn->count++] = fb->value[j];
    }
    fb->count = static_cast<int16_t>(i);
}

void facts_after_remove(const index_block* b, int pos, int size) {
    index_block_facts* f = facts_of(b);
    if (!f) return;
    // The entry removed from a block that was not plain may have been its
    // last odd key: such a block is looked at again.
    const int i = f->plain ? index_of(f, pos) : 0;
    if (!f->plain || i == f->count || f->start[i] != pos) {
        facts_rebuild(b);
        return;
    }
    for (int j = i; j + 1 < f->count; j++) {
        f->start[j] = static_cast<int16_t>(f->start[j + 1] - size);
        f->value[j] = f->value[j + 1];
    }
    f->count--;
}
