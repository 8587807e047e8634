// The cursor of an index: moves within a block, the descent from the root,
// the searches, and the walks forwards and backwards with their ends.
#include <cstring>

#include "index/index_internal.h"

// An abandoned operation leaves the cursor at one end of the index, in the
// root, so that the next step reads nothing it has not read before.
static void cursor_to_start() {
    cur_index->level = 0;
    cur_index->path[0].block = 0;
    cur_index->path[0].pos = -1;
    cur_block = &cur_index->root;
}

static void cursor_to_end() {
    cur_index->level = 0;
    cur_index->path[0].block = 0;
    cur_index->path[0].pos = static_cast<int16_t>(block_used(&cur_index->root));
    cur_block = &cur_index->root;
}

static void set_pos(int p) { cur_index->path[cur_index->level].pos = static_cast<int16_t>(p); }
static int cur_pos() { return cur_index->path[cur_index->level].pos; }

int entry_before(int p) {
    const int r = entry_before_in(cur_block, p);
    set_pos(r);
    return r;
}

int last_entry() { return entry_before(block_used(cur_block)); }

int step_back(int p) {
    if (p > 0) return entry_before(p);
    set_pos(-1);
    return -1;
}

int step_forward(int p) {
    int r = p;
    if (p == -1)
        r = 0;
    else if (p < block_used(cur_block))
        r = p + block_entry_size(cur_block, p);
    set_pos(r);
    return r;
}

// Goes one level down to the block at offset. The path has 8 steps, so a
// child below the eighth level means a damaged file (or a cycle of links).
static int go_down(int32_t offset) {
    if (cur_index->level + 1 >= INDEX_PATH_STEPS) return index_fail(offset);
    cur_index->level++;
    if (!load_level(cur_index->level, offset)) return 0;
    return 1;
}

// key_compare_with (key, the key of the entry at pos of b), with *size set
// to block_entry_size (b, pos). A key of digits only, as every id is, is read
// in one pass that yields both its number and its length.
static int compare_entry(const search_key* key, const index_block* b, int pos, int* size) {
    const char* k = entry_key_at(b, pos);
    const int room = block_capacity - pos - INDEX_ENTRY_FIXED;
    const int limit = room < INDEX_KEY_SIZE ? room : INDEX_KEY_SIZE;
    if (key->number == 0 && limit > 0) {
        // A search key with no number compares by text: the bytes are
        // compared and the key measured in one pass.
        const char* t = key->text;
        int n = 0;
        while (n < limit && k[n] != 0 && k[n] == t[n]) n++;
        const int cmp = n < limit ? static_cast<unsigned char>(t[n]) - static_cast<unsigned char>(k[n]) : 0;
        while (n < limit && k[n] != 0) n++;
        if (n < limit) {
            *size = n + INDEX_ENTRY_FIXED + 1;
            return cmp;
        }
    }
    if (key->number != 0 && *k >= '0' && *k <= '9') {
        uint16_t value = 0;
        int n = 0;
        while (n < limit && k[n] >= '0' && k[n] <= '9') value = static_cast<uint16_t>(value * 10 + (k[n++] - '0'));
        if (n < limit && k[n] == 0) {
            *size = n + INDEX_ENTRY_FIXED + 1;
            const int number = static_cast<int16_t>(value);
            return number != 0 ? key->number - number : std::strcmp(key->text, k);
        }
    }
    *size = block_entry_size(b, pos);
    return key_compare_with(key, k);
}

// block_search in a block of plain ids in order, for a search key whose
// number is not 0: each comparison is that number minus an id, and it falls
// as the ids rise, so the entry the walk would stop at (the first not
// smaller than the key) is found by halving. The last entry is tried first:
// ids added in ascending order each go past every key of their block.
static int plain_block_search(const search_key* key, const index_block_facts* f, int* prev, int* at) {
    const int n = f->count;
    const record_id* id = f->value;
    const int number = key->number;
    index_stats.plain_searches++;
    int lo = n;
    if (n == 0 || number <= id[n - 1]) {
        lo = 0;
        int hi = n;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (number > id[mid])
                lo = mid + 1;
            else
                hi = mid;
        }
    }
    int cmp = 1;
    if (lo < n)
        cmp = number - id[lo];
    else if (n > 0)
        cmp = number - id[n - 1];
    const int before = lo > 0 ? f->start[lo - 1] : -1;
    *prev = before;
    *at = cmp == 0 ? f->start[lo] : before;
    return cmp;
}

// Walks cur_block from its first entry to the first key not smaller than
// the search key. Returns the last comparison (positive when every key is
// smaller or the block is empty) and gives the position in *at: the equal
// entry, else the last smaller entry or -1. *prev is the entry before the stop.
static int block_search(const search_key* key, int* prev, int* at) {
    const index_block* b = cur_block;
    const int used = block_used(b);
    int pos = 0;
    int before = -1;
    int cmp = 1;
    while (pos < used) {
        int size = 0;
        cmp = compare_entry(key, b, pos, &size);
        if (cmp <= 0) break;
        before = pos;
        pos += size;
    }
    *prev = before;
    *at = cmp == 0 ? pos : before;
    return cmp;
}

int index_descend(const index_entry* entry, index_handle* handle, int stop_on_match) {
    const search_key key = search_key_of(entry);
    return index_descend_to(&key, handle, stop_on_match);
}

int index_descend_to(const search_key* key, index_handle* handle, int stop_on_match) {
    cur_index = handle;
    const bool halving = index_fast_search && key->number != 0;
    int32_t offset = 0;
    int level = 0;
    int found = 0;
    int32_t kept_offset = -1;
    int kept_level = -1;
    int kept_pos = -1;
    while (offset != -1) {
        if (level >= INDEX_PATH_STEPS) {
            index_fail(offset);
            cursor_to_start();
            return -1;
        }
        handle->level = static_cast<int16_t>(level);
        if (!load_level(level, offset)) {
            cursor_to_start();
            return -1;
        }
        int prev = -1;
        int pos = -1;
        const index_block_facts* f = loaded_facts(level);
        const int cmp = halving && f->plain ? plain_block_search(key, f, &prev, &pos) : block_search(key, &prev, &pos);
        if (cmp == 0) {
            found = 1;
            if (stop_on_match && !handle->dups) {
                handle->path[level].pos = static_cast<int16_t>(pos);
                break;
            }
            if (handle->dups) {
                // Go on to the left of the first equal key.
                kept_offset = offset;
                kept_level = level;
                kept_pos = pos;
                pos = prev;
            }
        }
        offset = pos == -1 ? block_left(cur_block) : entry_link_at(cur_block, pos);
        handle->path[level].pos = static_cast<int16_t>(pos);
        level++;
    }
    if (kept_level >= 0 && stop_on_match) {
        // Back to the first equal key in key order (a cache hit when it lay
        // in the last block searched).
        handle->level = static_cast<int16_t>(kept_level);
        if (!load_level(kept_level, kept_offset)) {
            cursor_to_start();
            return -1;
        }
        handle->path[kept_level].pos = static_cast<int16_t>(kept_pos);
    }
    return found;
}

int walk_first() {
    cursor_to_start();
    while (block_left(cur_block) != INDEX_LEAF) {
        if (!go_down(block_left(cur_block))) {
            cursor_to_start();
            return 1;
        }
        set_pos(-1);
    }
    return 1;
}

int walk_last() {
    cur_index->level = 0;
    cur_index->path[0].block = 0;
    cur_block = &cur_index->root;
    if (block_used(cur_block) > 0) {
        for (;;) {
            const int p = last_entry();
            const int32_t link = entry_link_at(cur_block, p);
            if (link == INDEX_LEAF) break;
            if (!go_down(link)) {
                cursor_to_end();
                return 1;
            }
        }
    }
    set_pos(block_used(cur_block));
    return 1;
}

int walk_next(index_entry* entry) {
    index_handle* h = cur_index;
    if (!load_level(h->level, h->path[h->level].block)) {
        cursor_to_end();
        return INDEX_NO_MORE;
    }
    const int p = cur_pos();
    int32_t sub = INDEX_LEAF;
    if (p == -1)
        sub = block_left(cur_block);
    else if (p < block_used(cur_block))
        sub = entry_link_at(cur_block, p);
    while (sub != INDEX_LEAF) {
        if (!go_down(sub)) {
            cursor_to_end();
            return INDEX_NO_MORE;
        }
        set_pos(-1);
        sub = block_left(cur_block);
    }
    step_forward(cur_pos());
    while (cur_pos() >= block_used(cur_block)) {
        if (h->level == 0) {
            walk_last();
            return INDEX_NO_MORE;
        }
        h->level--;
        if (!load_level(h->level, h->path[h->level].block)) {
            cursor_to_end();
            return INDEX_NO_MORE;
        }
        step_forward(cur_pos());
    }
    entry_from_block(entry, cur_block, cur_pos());
    return 1;
}

int walk_prev(index_entry* entry) {
    index_handle* h = cur_index;
    if (!load_level(h->level, h->path[h->level].block)) {
        cursor_to_start();
        return INDEX_NO_MORE;
    }
    int p = cur_pos();
    if (p > block_used(cur_block)) p = block_used(cur_block);
    p = step_back(p);
    int32_t sub = p == -1 ? block_left(cur_block) : entry_link_at(cur_block, p);
    while (sub != INDEX_LEAF) {
        if (!go_down(sub)) {
            cursor_to_start();
            return INDEX_NO_MORE;
        }
        p = last_entry();
        sub = entry_link_at(cur_block, p);
    }
    bool climbed = false;
    while (cur_pos() == -1) {
        if (h->level == 0) {
            walk_first();
            return INDEX_NO_MORE;
        }
        h->level--;
        climbed = true;
    }
    if (climbed && !load_level(h->level, h->path[h->level].block)) {
        cursor_to_start();
        return INDEX_NO_MORE;
    }
    entry_from_block(entry, cur_block, cur_pos());
    return 1;
}

int find_entry(index_entry* entry) {
    index_entry work;
    entry_take(&work, entry);
    const int r = index_descend(&work, cur_index, 1);
    if (r != 1) return 0;
    entry_from_block(entry, cur_block, cur_pos());
    return 1;
}

int find_exact_entry(index_entry* entry) {
    index_entry work;
    entry_take(&work, entry);
    if (find_entry(&work) != 1) return 0;
    if (cur_index->dups) {
        while (work.data != entry->data) {
            if (walk_next(&work) != 1) return 0;
            if (key_compare(work.key, entry->key) != 0) return 0;
        }
    }
    entry_copy(entry, &work);
    return 1;
}

// ---- public operations ----

static void begin(index_handle* handle) {
    cur_index = handle;
    index_abandoned = 0;
}

int index_first(index_handle* handle) {
    begin(handle);
    return walk_first();
}

int index_last(index_handle* handle) {
    begin(handle);
    return walk_last();
}

int index_next(index_entry* entry, index_handle* handle) {
    begin(handle);
    return walk_next(entry);
}

int index_prev(index_entry* entry, index_handle* handle) {
    begin(handle);
    return walk_prev(entry);
}

int index_find(index_entry* entry, index_handle* handle) {
    begin(handle);
    return find_entry(entry);
}

int index_find_ge(index_entry* entry, index_handle* handle) {
    begin(handle);
    index_entry work;
    entry_take(&work, entry);
    const int r = index_descend(&work, handle, 1);
    if (r == 1) {
        entry_from_block(entry, cur_block, cur_pos());
        return 1;
    }
    if (r < 0) return INDEX_NO_MORE;
    if (walk_next(&work) != 1) return INDEX_NO_MORE;
    entry_copy(entry, &work);
    return 0;
}

int index_find_exact(index_entry* entry, index_handle* handle) {
    begin(handle);
    return find_exact_entry(entry);
}
