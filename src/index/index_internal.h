// Internal state and steps of the index engine, shared by its source files.
#pragma once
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

constexpr int32_t INDEX_LEAF = -1;   // left and link of a leaf
constexpr int32_t INDEX_FREED = -2;  // left of a block on the free list
constexpr int INDEX_ENTRY_FIXED = 8; // link and data before the key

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
int block_is_sound(const index_block* b, int32_t offset, int32_t file_length, bool is_root,
                   index_block_facts* facts);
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
int load_level(int level, int32_t offset);
void mark_dirty();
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
    uint16_t value = 0;
    while (*s >= '0' && *s <= '9') value = static_cast<uint16_t>(value * 10 + (*s++ - '0'));
    if (negative) value = static_cast<uint16_t>(0u - value);
    return static_cast<int16_t>(value);
}

// The key of a search with its number read once: one search compares it
// with every key it passes on the way down.
struct search_key {
    const char* text;
    int number;  // key_number (text)
};

inline search_key search_key_of(const char* text) { return search_key{text, key_number(text)}; }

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
// Copies an entry buffer of a caller, with its key cut to 99 characters.
void entry_take(index_entry* dst, const index_entry* src);
void entry_from_block(index_entry* dst, const index_block* b, int pos);
void block_insert_entry(index_block* b, const index_entry* e, int pos);
void block_remove_entry(index_block* b, int pos);
// Position of the last entry of b starting before p, -1 when none.
int entry_before_in(const index_block* b, int p);

// ---- block facts (index_facts.cpp) ----
// The value of a plain id (one to five digits, no leading zero, 1 to 32767,
// nothing after them), 0 for any other key. Among plain ids key_compare is
// the difference of these values; and a search key whose number is not 0
// compares with a plain id as its number minus the id's value.
int plain_id_value(const char* key);
// Facts of a block of the cache or of cur_index's root; nullptr for any other
// block, whose changes need no facts kept.
index_block_facts* facts_of(const index_block* b);
// Facts built afresh from the entries, after a change that moved many at once.
void facts_rebuild(const index_block* b);
// Steps of a walk over a block's entries that gathers its facts.
void facts_begin(index_block_facts* f);
void facts_note_entry(index_block_facts* f, const index_block* b, int pos);
// Keeping the facts of b right after the entry of size bytes at pos was
// inserted, or after the one of size bytes at pos was removed.
void facts_after_insert(const index_block* b, int pos, int size);
void facts_after_remove(const index_block* b, int pos, int size);
// Keeping the facts of b and n right after the entries of b from position m
// on moved to the start of n, b's used set to m and n's to the bytes moved.
void facts_after_split(const index_block* b, int m, const index_block* n);
// 1: searches halve blocks of plain ids. Tests set 0 to compare the results
// and files of the same work done by the entry-by-entry walk alone.
extern int index_fast_search;

// ---- cursor moves and searches (index_search.cpp) ----
int entry_before(int p);
int last_entry();
int step_back(int p);
int step_forward(int p);
// 1 when an equal key was met, 0 when not, -1 when abandoned.
int index_descend(const index_entry* entry, index_handle* handle, int stop_on_match);
int walk_first();
int walk_last();
int walk_next(index_entry* entry);
int walk_prev(index_entry* entry);
int find_entry(index_entry* entry);
int find_exact_entry(index_entry* entry);

// ---- changes (index_insert.cpp, index_delete.cpp) ----
// 1 when done, 0 when abandoned; last_insert_split tells whether a block split.
int insert_at_cursor(const index_entry* entry, index_handle* handle);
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
