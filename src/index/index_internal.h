// Internal state and steps of the index engine, shared by its source files.
#pragma once
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "index/index.h"

// ---- little-endian fields of blocks and entries ----
inline int32_t ix_get32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}
inline int ix_get16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
inline void ix_put32(uint8_t* p, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}
inline void ix_put16(uint8_t* p, int v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

inline int32_t block_self(const index_block* b) { return ix_get32(b->self); }
inline void set_block_self(index_block* b, int32_t v) { ix_put32(b->self, v); }
inline int block_used(const index_block* b) { return ix_get16(b->used); }
inline void set_block_used(index_block* b, int v) { ix_put16(b->used, v); }
inline int32_t block_left(const index_block* b) { return ix_get32(b->left); }
inline void set_block_left(index_block* b, int32_t v) { ix_put32(b->left, v); }

// Fields of the entry that starts at byte pos of a block's entry area. Every
// position handed to these is an entry start below used, which the load check
// and the entry primitives keep true.
inline int32_t entry_link_at(const index_block* b, int pos) { return ix_get32(b->entries + pos); }
inline void set_entry_link_at(index_block* b, int pos, int32_t v) { ix_put32(b->entries + pos, v); }
inline int32_t entry_data_at(const index_block* b, int pos) { return ix_get32(b->entries + pos + 4); }
inline const char* entry_key_at(const index_block* b, int pos) {
    return reinterpret_cast<const char*>(b->entries + pos + 8);
}

constexpr int32_t INDEX_LEAF = -1;    // left and link of a leaf
constexpr int32_t INDEX_FREED = -2;   // left of a block on the free list
constexpr int INDEX_ENTRY_FIXED = 8;  // link and data before the key

// Codes of the error line.
constexpr int IO_OPEN_CLOSE = 0, IO_READ = 1, IO_WRITE = 2;

// ---- module state ----
struct cache_slot {
    int16_t dirty;  // 1 when changed since read or written
    int16_t owner;  // fd of the file the block belongs to
    index_block block;
    index_block_facts facts;  // kept right by every change to block
};

extern index_handle* cur_index;

// The start of every add and delete: handle becomes the current index and
// index_abandoned is cleared; false (with index_abandoned 1) when the handle
// is damaged and no change may be made.
inline bool change_may_start(index_handle* handle) {
    cur_index = handle;
    index_abandoned = 0;
    if (!handle->damaged && !handle->read_only) return true;
    index_abandoned = 1;
    if (handle->read_only) index_io_errno = EROFS;
    return false;
}
extern index_block* cur_block;
extern index_block* spare_block;
extern cache_slot block_cache[INDEX_CACHE_SLOTS];
extern int16_t cache_current;
extern int16_t cache_ready;

// ---- file access (index_file.cpp) ----
// Prints the error line on standard output; returns 0.
int index_io_error(int code, long offset);
// 1 when count bytes were read at offset from cur_index's file; otherwise the
// read error line and 0.
int index_read_at(int32_t offset, void* buffer, int count);
// 1 when all count bytes were written (into the file's image, for a file
// being built in memory); otherwise the write error line and 0.
int index_write_at(int fd, int32_t offset, const void* buffer, int count);
// index_write_at to the file itself, past any image.
int index_write_direct(int fd, int32_t offset, const void* buffer, int count);
// Current length of cur_index's file, -1 when unknown.
int32_t index_file_length();
// Forgets the kept length of the file with descriptor fd, and drops its
// image unwritten: the descriptor is about to name another file.
void index_forget_length(int fd);
// The 1030 bytes of the header as h holds them: root, free_head, height.
void index_header_pack(const index_handle* h, uint8_t* image);
// True for an offset at which a whole non-root block of a file of that length lies.
bool block_offset_ok(int32_t offset, int32_t file_length);
// 1 when a block read from disk may be used: used within the entry area,
// entries packed exactly to used with terminated keys of at most 99
// characters, leaf links all -1 or inner links all block offsets inside the
// file, and for a non-root block at least one entry and self equal to offset.
// The walk also gathers the block's facts into facts.
int block_is_sound(const index_block* b, int32_t offset, int32_t file_length, bool is_root, index_block_facts* facts);
// Records that the current operation is abandoned because the block at
// offset could not be read or is damaged: the read error line, the handle
// marked damaged, index_abandoned set. Returns 0.
int index_fail(long offset);
int32_t block_alloc();
void block_free(int32_t offset, index_block* block);
// Forgets a slot whose block was freed, so that no lookup finds it again.
void cache_release(int slot);

// ---- files being built in memory (index_image.cpp) ----
// Each returns -1 when fd has no image (or the request is not one an image
// serves: a negative offset or count), and the file is then used directly.
// 1 when the bytes went into the image; 0 when the image could not grow and
// writing it to the file failed (the error line given). When it cannot grow
// the image is written out and dropped, and -1 sends this write to the file.
int image_write(int fd, int32_t offset, const void* buffer, int count);
// The bytes copied, fewer than count past the end of the image.
int image_read(int fd, int32_t offset, void* buffer, int count);
int32_t image_length(int fd);
// Writes the image of fd to its file in one go and frees it: 1, or 0 when
// the write failed (the error line given). 1 when fd has no image.
int image_to_file(int fd);
// Frees the image of fd without writing it.
void image_drop(int fd);
// The largest image held, in bytes; a file that would pass it is written
// out and goes on with direct writes, as when memory runs short. Tests
// lower it to take that path.
extern int32_t index_image_max;

// ---- cache and levels (index_cache.cpp) ----
void cache_init();
int cache_lookup(int32_t offset);
int cache_take_slot();
// 1 with cur_block the block at offset; 0 (operation abandoned) when it
// could not be read or failed the load check.
int cache_get(int32_t offset);

// The slot in which a block of each level of a file was found last, by the
// file's descriptor (its last two bits): tried before the scan of every
// slot. A block lies in at most one slot (a block is read into a slot only
// when no slot holds it, a new block gets an offset no slot holds, and a
// freed block's slot is released), so a slot found either way is the slot.
extern int16_t level_slot[4][INDEX_PATH_STEPS];
// load_level for a block not in the slot of level_slot: cache_get.
int load_level_from_cache(int level, int32_t offset);

// cur_block the block of the level at offset (the root for level 0), and
// the path's block of that level set; 0 (operation abandoned) when it could
// not be read. Inline: every level of every search and change loads one.
inline int load_level(int level, int32_t offset) {
    if (level == 0) {
        cur_block = &cur_index->root;
        cur_index->path[0].block = 0;
        return 1;
    }
    const int slot = level_slot[cur_index->fd & 3][level];
    cache_slot& s = block_cache[slot];
    if (block_self(&s.block) != offset || s.owner != cur_index->fd) return load_level_from_cache(level, offset);
    cache_current = static_cast<int16_t>(slot);
    cur_block = &s.block;
    cur_index->path[level].block = offset;
    return 1;
}

// The facts of cur_block just after load_level.
inline index_block_facts* loaded_facts(int level) {
    return level == 0 ? &cur_index->root_facts : &block_cache[cache_current].facts;
}

inline void mark_dirty() {
    if (cur_block == &cur_index->root)
        cur_index->header_dirty = 1;
    else
        block_cache[cache_current].dirty = 1;
}
// Writes back this file's changed blocks and header; then forgets its slots.
void index_flush(index_handle* handle);
void cache_forget(int fd);

// ---- key order (index_keys.cpp) ----

// A key read as the standard decimal conversion reads it: leading white
// space, a sign, digits up to the first other character; 0 when there is no
// number. The value wraps as a 16-bit integer does.
inline int key_number(const char* s) {
    // Most keys start with a letter or a digit; a byte above '9' is neither
    // white space, a sign nor a digit, so such a key holds no number.
    if (*s > '9') return 0;
    while (*s == ' ' || (*s >= '\t' && *s <= '\r')) s++;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    // Unsigned arithmetic wraps, and its low 16 bits are the 16-bit value.
    unsigned value = 0;
    for (unsigned digit; (digit = static_cast<unsigned>(*s - '0')) <= 9; s++) value = value * 10 + digit;
    if (negative) value = 0u - value;
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// The key of a search with its number read once: one search compares it
// with every key it passes on the way down.
struct search_key {
    const char* text;
    int number;  // key_number (text)
};

inline search_key search_key_of(const char* text) { return search_key{text, key_number(text)}; }

// The digits that start the key field of an entry buffer, all of whose 100
// bytes may be read: their count (8 when there may be more) and, for a
// count of 1 to 7, their value. The field is read eight bytes at once: each
// byte is a digit when its high half is 3 and adding 6 keeps it so; the
// digits, moved to the top bytes, are then summed in pairs, fours and eights.
struct key_digits {
    int count;
    uint32_t value;
};
inline key_digits entry_key_digits(const char* key) {
    uint64_t w;
    std::memcpy(&w, key, sizeof w);
    constexpr uint64_t high_halves = 0xF0F0F0F0F0F0F0F0ull, threes = 0x3030303030303030ull;
    const uint64_t not_digit = ((w & high_halves) ^ threes) | (((w + 0x0606060606060606ull) & high_halves) ^ threes);
    // Bytes are in key order from the lowest; a carry of the addition goes
    // only from a byte that is not a digit to the ones after it.
    const int count = not_digit == 0 ? 8 : std::countr_zero(not_digit) / 8;
    if (count == 0 || count == 8) return key_digits{count, 0};
    uint64_t d = (w - threes) << (64 - 8 * count);
    d = (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FFull;
    d = (d * 100 + (d >> 16)) & 0x0000FFFF0000FFFFull;
    d = (d * 10000 + (d >> 32)) & 0xFFFFFFFFull;
    return key_digits{count, static_cast<uint32_t>(d)};
}

// The search key of key, the key field of an entry buffer, given its leading
// digits: a key that starts with one to seven digits, as an id does, has
// their value for its number.
inline search_key search_key_with(const char* key, key_digits digits) {
    if (digits.count == 0 || digits.count == 8) return search_key{key, key_number(key)};
    return search_key{key, static_cast<int16_t>(static_cast<uint16_t>(digits.value))};
}

inline search_key search_key_of(const index_entry* entry) {
    return search_key_with(entry->key, entry_key_digits(entry->key));
}

// Exactly key_compare (key->text, b). When the search key holds no number
// the order is by text alone, so b's number is not even read.
inline int key_compare_with(const search_key* key, const char* b) {
    if (key->number == 0) return std::strcmp(key->text, b);
    const int nb = key_number(b);
    if (nb == 0) return std::strcmp(key->text, b);
    return key->number - nb;
}

// ---- entries (index_keys.cpp) ----
int entry_size(const index_entry* e);

// Size of the entry at pos of b, its key measured without reading past the
// entry area or beyond 100 bytes, so that it stays inside the block whatever
// the bytes hold. Inline: every search calls it once per entry it passes.
inline int block_entry_size(const index_block* b, int pos) {
    const int room = block_capacity - pos - INDEX_ENTRY_FIXED;
    if (room <= 0) return INDEX_ENTRY_FIXED + 1;
    const int limit = room < INDEX_KEY_SIZE ? room : INDEX_KEY_SIZE;
    const char* key = entry_key_at(b, pos);
    int n = 0;
    while (n < limit && key[n] != 0) n++;
    return n + INDEX_ENTRY_FIXED + 1;
}
void entry_copy(index_entry* dst, const index_entry* src);
// Copies an entry buffer of a caller, with its key cut to 99 characters;
// returns its size as an entry of a block.
int entry_take(index_entry* dst, const index_entry* src);
void entry_from_block(index_entry* dst, const index_block* b, int pos);
// Inserts e, of size bytes as an entry (entry_size), at pos of b.
void block_insert_entry(index_block* b, const index_entry* e, int size, int pos);
void block_remove_entry(index_block* b, int pos);
// block_remove_entry of the bytes alone, the facts left to the caller;
// returns the size removed, 0 when pos holds no entry.
int block_cut_entry(index_block* b, int pos);
// Position of the last entry of b starting before p, -1 when none.
int entry_before_in(const index_block* b, int p);

// ---- block facts (index_facts.cpp) ----
// The value of a plain id (one to five digits, no leading zero, 1 to
// MAX_RECORD_ID, nothing after them), 0 for any other key. Among plain ids
// key_compare is the difference of these values; and a search key whose
// number is not 0 compares with a plain id as its number minus the id's value.
int plain_id_value(const char* key);
// plain_id_value of a key of length characters, its terminator at key[length].
inline int plain_id_of(const char* key, int length) {
    if (length < 1 || length > 5 || key[0] < '1' || key[0] > '9') return 0;
    int value = 0;
    // The bound of five (length is no more) lets the loop be laid out step by step.
    for (int i = 0; i < 5 && i < length; i++) {
        const unsigned digit = static_cast<unsigned>(key[i] - '0');
        if (digit > 9) return 0;
        value = value * 10 + static_cast<int>(digit);
    }
    return value <= MAX_RECORD_ID ? value : 0;
}
// A plain id compares as its value only while key_number reads it whole.
static_assert(MAX_RECORD_ID <= INT16_MAX && MAX_RECORD_ID <= 99999);
// Facts of a block of the cache or of cur_index's root; nullptr for any other
// block, whose changes need no facts kept. Most often the block asked about
// is the one of the slot used last.
index_block_facts* facts_of_any(const index_block* b);
inline index_block_facts* facts_of(const index_block* b) {
    cache_slot& last = block_cache[cache_current];
    return b == &last.block ? &last.facts : facts_of_any(b);
}
// Index of the first entry of a plain block starting at or after pos.
int facts_first_at(const index_block_facts* f, int pos);
// Facts built afresh from the entries, after a change that moved many at once.
void facts_rebuild(const index_block* b);
// Steps of a walk over a block's entries that gathers its facts.
void facts_begin(index_block_facts* f);
// The entry at pos has a key of length characters, terminated inside the
// block (the caller has checked it). Inline: every block read notes each of
// its entries.
inline void facts_note_entry(index_block_facts* f, const index_block* b, int pos, int length) {
    if (!f->plain) return;
    const int value = plain_id_of(entry_key_at(b, pos), length);
    // A block holds at most INDEX_BLOCK_ENTRIES entries; should the count
    // still run over, the facts only stop claiming plain ids.
    if (value == 0 || value < f->last || f->count == INDEX_BLOCK_ENTRIES) {
        f->plain = 0;
        return;
    }
    f->start[f->count] = static_cast<int16_t>(pos);
    f->value[f->count++] = static_cast<record_id>(value);
    f->last = static_cast<record_id>(value);
}
// Keeping the facts of b right after the one of size bytes at pos was removed.
void facts_after_remove(const index_block* b, int pos, int size);
// Keeping the facts of b right after the entry of size bytes at pos was
// inserted, its key's plain_id_value given. Inline: every add makes one.
inline void facts_after_insert(const index_block* b, int pos, int size, int value) {
    index_block_facts* f = facts_of(b);
    // An entry added to a block that holds an odd key or keys out of order
    // leaves them there.
    if (!f || !f->plain) return;
    // Ids added in ascending order go after the last entry.
    const int i = f->count == 0 || pos > f->start[f->count - 1] ? f->count : facts_first_at(f, pos);
    // The new entry went where an entry started or at the end; anything else
    // is measured afresh.
    if (f->count >= INDEX_BLOCK_ENTRIES || (i < f->count && f->start[i] != pos)) {
        facts_rebuild(b);
        return;
    }
    // The block stays plain when the new key is a plain id in order with its neighbours.
    const bool after_prev = i == 0 || f->value[i - 1] <= value;
    const bool before_next = i == f->count || value <= f->value[i];
    if (value == 0 || !after_prev || !before_next) {
        f->plain = 0;
        return;
    }
    const int count = f->count;
    if (i < count) {
        for (int j = count; j > i; j--) {
            f->start[j] = static_cast<int16_t>(f->start[j - 1] + size);
            f->value[j] = f->value[j - 1];
        }
    }
    f->start[i] = static_cast<int16_t>(pos);
    f->value[i] = static_cast<record_id>(value);
    f->count = static_cast<int16_t>(count + 1);
}

// Keeping the facts of b and n right after the entries of b from position m
// on moved to the start of n, b's used set to m and n's to the bytes moved;
// cut is the size of the entry at m cut out of b just before (the
// separator a split sends up), 0 when none was.
void facts_after_split(const index_block* b, int m, int cut, const index_block* n);

// 1: searches halve blocks of plain ids. Tests set 0 to compare the results
// and files of the same work done by the entry-by-entry walk alone.
extern int index_fast_search;

// Position just past the entry at pos of b (an entry start below used),
// whose facts are f. In a block of plain ids the next entry's start is
// known; ids added in rising order come after the last entry.
inline int entry_end(const index_block* b, const index_block_facts* f, int pos) {
    if (index_fast_search && f && f->plain && f->count > 0) {
        const int last = f->count - 1;
        const int i = f->start[last] == pos ? last : facts_first_at(f, pos);
        if (i < f->count && f->start[i] == pos) return i < last ? f->start[i + 1] : block_used(b);
    }
    return pos + block_entry_size(b, pos);
}

// ---- cursor moves and searches (index_search.cpp) ----
int entry_before(int p);
int last_entry();
int step_back(int p);
int step_forward(int p);
// 1 when an equal key was met, 0 when not, -1 when abandoned.
int index_descend(const index_entry* entry, index_handle* handle, int stop_on_match);
// index_descend for the search key of an entry, read by the caller.
int index_descend_to(const search_key* key, index_handle* handle, int stop_on_match);
int walk_first();
int walk_last();
int walk_next(index_entry* entry);
int walk_prev(index_entry* entry);
int find_entry(index_entry* entry);
int find_exact_entry(index_entry* entry);

// ---- changes (index_insert.cpp, index_delete.cpp) ----
// Inserts entry, of size bytes as an entry (entry_size), after the cursor.
// 1 when done, 0 when abandoned; last_insert_split tells whether a block split.
int insert_at_cursor(const index_entry* entry, int size, index_handle* handle);
int replace_at_cursor(index_entry* entry);
extern int last_insert_split;

// Counts of the structural changes made since program start, for tests and
// benchmarks that need to know which paths of the engine a run took.
struct index_counters {
    long splits;
    long new_roots;
    long merges;
    long borrows;
    long successor_moves;
    long root_collapses;
    long plain_searches;  // block searches that halved a block of plain ids
};
extern index_counters index_stats;

// Read and write calls made to the system since program start, for tests of
// how often the files are touched.
struct index_file_calls {
    long reads;
    long writes;
};
extern index_file_calls index_calls;
