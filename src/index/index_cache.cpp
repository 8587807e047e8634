// The one block cache shared by every open index: 8 slots told apart by their
// owner's file descriptor and their block's own offset, reused round robin
// from behind the slot used last.
#include "index/index_internal.h"

index_handle* cur_index = nullptr;
index_block* cur_block = nullptr;
index_block* spare_block = nullptr;
cache_slot block_cache[INDEX_CACHE_SLOTS];
int16_t cache_current = 0;
int16_t cache_ready = 0;

void cache_init() {
    for (cache_slot& s : block_cache) {
        s.dirty = 0;
        s.owner = 0;
        set_block_self(&s.block, -1);
    }
}

int16_t level_slot[4][INDEX_PATH_STEPS];

int cache_lookup(int32_t offset) {
    for (int i = 0; i < INDEX_CACHE_SLOTS; i++) {
        if (block_self(&block_cache[i].block) == offset && block_cache[i].owner == cur_index->fd) {
            cache_current = static_cast<int16_t>(i);
            return i;
        }
    }
    return -1;
}

int cache_take_slot() {
    const int slot = (cache_current + 1) % INDEX_CACHE_SLOTS;
    cache_slot& s = block_cache[slot];
    if (s.dirty) index_write_at(s.owner, block_self(&s.block), &s.block, INDEX_BLOCK_SIZE);
    s.owner = cur_index->fd;
    s.dirty = 0;
    return slot;
}

void cache_release(int slot) {
    block_cache[slot].dirty = 0;
    block_cache[slot].owner = 0;
    set_block_self(&block_cache[slot].block, -1);
}

int cache_get(int32_t offset) {
    int slot = cache_lookup(offset);
    if (slot < 0) {
        slot = cache_take_slot();
        cache_current = static_cast<int16_t>(slot);
        index_block* b = &block_cache[slot].block;
        // A block that cannot be read whole, or that fails the check, never
        // becomes a cached block: nothing built from it can be written.
        if (!index_read_at(offset, b, INDEX_BLOCK_SIZE)) {
            cache_release(slot);
            if (cur_index) cur_index->damaged = 1;
            index_abandoned = 1;
            return 0;
        }
        if (!block_is_sound(b, offset, index_file_length(), false, &block_cache[slot].facts)) {
            cache_release(slot);
            return index_fail(offset);
        }
    }
    cur_block = &block_cache[slot].block;
    return 1;
}

int load_level_from_cache(int level, int32_t offset) {
    if (!cache_get(offset)) return 0;
    level_slot[cur_index->fd & 3][level] = cache_current;
    cur_index->path[level].block = offset;
    return 1;
}

void cache_forget(int fd) {
    for (cache_slot& s : block_cache) {
        if (s.owner == fd) set_block_self(&s.block, -1);
    }
}
