// Adding entries: insertion after the cursor, splits from the leaf up to a
// new root, and the refusal of an add that would need a ninth level.
#include <cstring>

#include "index/index_internal.h"

int last_insert_split = 0;
index_counters index_stats = {};

// Splits cur_block, the full block of this level, around the incoming entry
// e of esize bytes whose insertion point is the level's position. The right
// half goes to a new block, written at once; s receives the separator for
// the level above, its link leading to the right half. Returns the
// separator's size.
static int split_block(int level, const index_entry* e, int esize, index_entry* s) {
    index_handle* h = cur_index;
    index_block* b = cur_block;
    const int p = h->path[level].pos;
    index_stats.splits++;
    const int m = entry_before_in(b, block_used(b) / 2 + 4);
    int ssize = esize;
    int cut = 0;
    if (m == p) {
        std::memcpy(s, e, esize - 1);
        s->key[esize - INDEX_ENTRY_FIXED - 1] = '\0';
    } else {
        entry_from_block(s, b, m);
        ssize = cut = block_cut_entry(b, m);
    }
    const int slot = cache_take_slot();
    spare_block = &block_cache[slot].block;
    index_block* n = spare_block;
    const int moved = block_used(b) - m;
    // The new block is clean past its entries, so that no bytes of a block
    // of another file that lay in the slot reach this one; its header
    // fields are all set below.
    std::memcpy(n->entries, b->entries + m, moved);
    std::memset(n->entries + moved, 0, sizeof n->entries - moved);
    set_block_used(b, m);
    set_block_self(n, block_alloc());
    set_block_used(n, moved);
    set_block_left(n, s->link);
    s->link = block_self(n);
    facts_after_split(b, m, cut, n);
    if (p < m)
        block_insert_entry(b, e, esize, p);
    else if (p > m)
        block_insert_entry(n, e, esize, p - ssize - m);
    index_write_at(h->fd, block_self(n), n, INDEX_BLOCK_SIZE);
    return ssize;
}

// Makes a new root holding only e of esize bytes, the old root's entries
// moved out to a new block.
static void place_in_new_root(const index_entry* e, int esize) {
    index_handle* h = cur_index;
    index_stats.new_roots++;
    for (int i = INDEX_PATH_STEPS - 1; i >= 1; i--) h->path[i] = h->path[i - 1];
    std::memcpy(spare_block, &h->root, INDEX_BLOCK_SIZE);
    if (index_block_facts* f = facts_of(spare_block)) *f = h->root_facts;
    set_block_self(spare_block, block_alloc());
    index_write_at(h->fd, block_self(spare_block), spare_block, INDEX_BLOCK_SIZE);
    set_block_left(&h->root, block_self(spare_block));
    set_block_used(&h->root, 0);
    facts_begin(&h->root_facts);
    block_insert_entry(&h->root, e, esize, 0);
    h->path[0].block = 0;
    h->path[0].pos = 0;
    h->level = 0;
    h->height = static_cast<int16_t>(h->height + 1);
    h->header_dirty = 1;
}

int insert_at_cursor(const index_entry* entry, int size, index_handle* handle) {
    cur_index = handle;
    // The separators a split sends up, in turn: the one being placed is
    // never the one a split fills.
    index_entry separators[2];
    const index_entry* e = entry;
    int esize = size;
    last_insert_split = 0;
    int level = handle->level;
    for (;;) {
        if (!load_level(level, handle->path[level].block)) return 0;
        const int p = handle->path[level].pos;
        handle->path[level].pos = static_cast<int16_t>(p == -1 ? 0 : entry_end(cur_block, loaded_facts(level), p));
        mark_dirty();
        if (esize + block_used(cur_block) <= block_capacity) {
            block_insert_entry(cur_block, e, esize, handle->path[level].pos);
            handle->level = static_cast<int16_t>(level);
            break;
        }
        last_insert_split = 1;
        index_entry* s = &separators[e == &separators[0] ? 1 : 0];
        esize = split_block(level, e, esize, s);
        e = s;
        level--;
        if (level < 0) {
            place_in_new_root(e, esize);
            break;
        }
        handle->level = static_cast<int16_t>(level);
    }
    if (last_insert_split && index_descend(entry, handle, 0) < 0) return 0;
    return 1;
}

// 1 when inserting an entry of esize bytes after the cursor would split every
// block from the cursor's level up to the root of a tree that already has 8
// levels; 0 when not; -1 when a block could not be read. Works on the blocks
// as they are, following the split rule without changing anything.
static int needs_ninth_level(int esize) {
    index_handle* h = cur_index;
    if (h->level < INDEX_PATH_STEPS - 1) return 0;
    for (int level = h->level; level >= 0; level--) {
        if (!load_level(level, h->path[level].block)) return -1;
        const int p = h->path[level].pos;
        const int at = p == -1 ? 0 : entry_end(cur_block, loaded_facts(level), p);
        const int used = block_used(cur_block);
        if (used + esize <= block_capacity) return 0;
        const int m = entry_before_in(cur_block, used / 2 + 4);
        if (m != at) esize = block_entry_size(cur_block, m);
    }
    return 1;
}

int index_add(index_entry* entry, index_handle* handle) {
    if (!change_may_start(handle)) return 0;
    // The caller's entry is added as it is; only a key that fills its whole
    // field without a terminator is added from a copy cut to 99 characters.
    // An id's length is that of its digits, read with them.
    index_entry cut;
    index_entry* e = entry;
    const key_digits digits = entry_key_digits(entry->key);
    const bool all_digits = digits.count > 0 && digits.count < 8 && entry->key[digits.count] == 0;
    const int length = all_digits ? digits.count : static_cast<int>(strnlen(entry->key, INDEX_KEY_SIZE));
    int size = length + INDEX_ENTRY_FIXED + 1;
    if (size > INDEX_ENTRY_MAX) {
        size = entry_take(&cut, entry);
        e = &cut;
    }
    const search_key key = search_key_with(e->key, digits);
    const int found = index_descend_to(&key, handle, 0);
    if (found < 0) return 0;
    if (found == 1 && !handle->dups) return 0;
    e->link = INDEX_LEAF;
    entry->link = INDEX_LEAF;
    if (needs_ninth_level(size) != 0) return 0;
    return insert_at_cursor(e, size, handle);
}
