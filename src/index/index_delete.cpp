// Deleting entries: successor replacement for inner entries, merge or borrow
// with a sibling for blocks below half full, and the collapse of an empty root.
#include <cstring>

#include "index/index_internal.h"

int replace_at_cursor(index_entry* entry) {
    index_handle* h = cur_index;
    const int level = h->level;
    if (!load_level(level, h->path[level].block)) return 0;
    const int pos = h->path[level].pos;
    entry->link = entry_link_at(cur_block, pos);
    block_remove_entry(cur_block, pos);
    step_back(pos);
    return insert_at_cursor(entry, entry_size(entry), h);
}

// Fixes the underfull block U (at the cursor's level) with its right sibling,
// or its left one when U is the parent's last child. 1 when the two were
// merged: the cursor then rests on the parent's separator, which the caller
// removes. 0 when an entry was borrowed, nothing could be done, or a sibling
// could not be read (before anything was changed).
static int rebalance(int32_t u_offset, int u_used) {
    index_handle* h = cur_index;
    const int level = h->level;
    const int parent = level - 1;
    h->level = static_cast<int16_t>(parent);
    if (!load_level(parent, h->path[parent].block)) return 0;
    const int q = h->path[parent].pos;
    const int r = step_forward(q);
    index_entry t;

    if (r < block_used(cur_block)) {
        if (block_entry_size(cur_block, r) + u_used >= block_capacity) return 0;
        entry_from_block(&t, cur_block, r);
        const int32_t r_offset = t.link;
        h->level = static_cast<int16_t>(level);
        if (!load_level(level, r_offset)) return 0;
        index_block* rb = cur_block;
        const int r_slot = cache_current;
        spare_block = rb;
        if (!load_level(level, u_offset)) return 0;
        index_block* ub = cur_block;
        const int ts = entry_size(&t);
        const int r_used = block_used(rb);
        if (!(block_used(ub) + r_used + ts < block_capacity || r_used > block_used(ub) + ts)) return 0;
        t.link = block_left(rb);
        block_insert_entry(ub, &t, ts, block_used(ub));
        mark_dirty();
        if (block_used(ub) + r_used < block_capacity) {
            std::memcpy(ub->entries + block_used(ub), rb->entries, r_used);
            set_block_used(ub, block_used(ub) + r_used);
            facts_rebuild(ub);
            block_free(r_offset, rb);
            cache_release(r_slot);
            index_stats.merges++;
            h->level = static_cast<int16_t>(parent);
            h->path[parent].pos = static_cast<int16_t>(r);
            return 1;
        }
        entry_from_block(&t, rb, 0);
        block_remove_entry(rb, 0);
        set_block_left(rb, t.link);
        block_cache[r_slot].dirty = 1;
        h->level = static_cast<int16_t>(parent);
        h->path[parent].pos = static_cast<int16_t>(r);
        index_stats.borrows++;
        replace_at_cursor(&t);
        return 0;
    }

    // U is the parent's last child: its left sibling L is used.
    if (q < 0 || block_entry_size(cur_block, q) + u_used >= block_capacity) return 0;
    entry_from_block(&t, cur_block, q);
    const int back = step_back(q);
    const int32_t l_offset = back == -1 ? block_left(cur_block) : entry_link_at(cur_block, back);
    h->level = static_cast<int16_t>(level);
    if (!load_level(level, l_offset)) return 0;
    index_block* lb = cur_block;
    const int l_slot = cache_current;
    const int l_last = entry_before_in(lb, block_used(lb));
    spare_block = lb;
    if (!load_level(level, u_offset)) return 0;
    index_block* ub = cur_block;
    const int ts = entry_size(&t);
    const int l_used = block_used(lb);
    if (!(block_used(ub) + l_used + ts < block_capacity || l_used > block_used(ub) + ts)) return 0;
    block_cache[l_slot].dirty = 1;
    t.link = block_left(ub);
    block_insert_entry(ub, &t, ts, 0);
    if (block_used(ub) + l_used < block_capacity) {
        std::memcpy(lb->entries + l_used, ub->entries, block_used(ub));
        set_block_used(lb, l_used + block_used(ub));
        facts_rebuild(lb);
        const int u_slot = cache_current;
        block_free(u_offset, ub);
        cache_release(u_slot);
        index_stats.merges++;
        h->level = static_cast<int16_t>(parent);
        h->path[parent].pos = static_cast<int16_t>(q);
        return 1;
    }
    set_block_left(ub, entry_link_at(lb, l_last));
    entry_from_block(&t, lb, l_last);
    set_block_used(lb, l_last);
    facts_rebuild(lb);
    mark_dirty();
    h->level = static_cast<int16_t>(parent);
    h->path[parent].pos = static_cast<int16_t>(q);
    index_stats.borrows++;
    replace_at_cursor(&t);
    return 0;
}

// The root lost its last entry but has a child: the child takes its place.
static void collapse_root() {
    index_handle* h = cur_index;
    const int32_t child = block_left(&h->root);
    h->level = 1;
    if (!load_level(1, child)) {
        h->level = 0;
        return;
    }
    const int slot = cache_current;
    std::memcpy(&h->root, cur_block, INDEX_BLOCK_SIZE);
    h->root_facts = block_cache[slot].facts;
    h->height = static_cast<int16_t>(h->height - 1);
    h->header_dirty = 1;
    block_free(child, cur_block);
    cache_release(slot);
    index_stats.root_collapses++;
    h->level = 0;
    cur_block = &h->root;
}

// After a replacement that split a block, puts the cursor again on the old
// copy of the successor w: the entry that follows w's new copy, the one whose
// link leads to the subtree below.
static int cursor_to_old_copy(const index_entry* w, int32_t subtree) {
    index_entry t;
    entry_copy(&t, w);
    if (find_entry(&t) != 1) return index_fail(0);
    while (t.link != subtree || t.data != w->data) {
        if (walk_next(&t) != 1 || key_compare(t.key, w->key) != 0) return index_fail(0);
    }
    if (walk_next(&t) != 1) return index_fail(0);
    return 1;
}

// A delete replaces entries at most twice (the successor, then one borrow),
// and each replacement adds at most one entry to the root. In a tree of 8
// levels the root must have room for both, or the tree could need a ninth.
static bool root_may_split(int leaf_level) {
    return leaf_level >= INDEX_PATH_STEPS - 1 && block_used(&cur_index->root) + 2 * INDEX_ENTRY_MAX > block_capacity;
}

int index_delete(index_entry* entry, index_handle* handle) {
    if (!change_may_start(handle)) return 0;
    index_entry target;
    entry_take(&target, entry);
    if (find_exact_entry(&target) != 1) return 0;
    entry->link = target.link;
    const int level = handle->level;

    if (target.link != INDEX_LEAF) {
        // An inner entry: its in-order successor, the first entry of the
        // leftmost leaf below its link, takes its place.
        int32_t offset = target.link;
        int leaf = level;
        while (offset != INDEX_LEAF) {
            if (leaf + 1 >= INDEX_PATH_STEPS) return index_fail(offset);
            leaf++;
            handle->level = static_cast<int16_t>(leaf);
            if (!load_level(leaf, offset)) return 0;
            handle->path[leaf].pos = -1;
            offset = block_left(cur_block);
        }
        if (root_may_split(leaf)) return 0;
        index_entry w;
        entry_from_block(&w, cur_block, 0);
        handle->level = static_cast<int16_t>(level);
        index_entry moved;
        entry_copy(&moved, &w);
        if (!replace_at_cursor(&moved)) return 0;
        index_stats.successor_moves++;
        if (!last_insert_split) {
            handle->level = static_cast<int16_t>(leaf);
            handle->path[leaf].pos = 0;
        } else if (!cursor_to_old_copy(&w, target.link)) {
            return 0;
        }
    } else if (root_may_split(level)) {
        return 0;
    }

    for (;;) {
        const int at = handle->level;
        if (!load_level(at, handle->path[at].block)) break;
        block_remove_entry(cur_block, handle->path[at].pos);
        mark_dirty();
        if (at == 0) {
            if (block_used(&handle->root) == 0 && block_left(&handle->root) != INDEX_LEAF) collapse_root();
            break;
        }
        const int used = block_used(cur_block);
        if (used >= block_min_fill) break;
        if (rebalance(handle->path[at].block, used) != 1) break;
    }
    index_descend(&target, handle, 0);
    return 1;
}
