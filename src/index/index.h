// The index engine: the B-tree files behind ind.idx, fam.idx, lnames.idx and
// pics.idx. Each entry is a key text of at most 99 characters with a 32-bit
// value chosen by the caller; every entry lives in exactly one block, inner
// blocks included. All open indexes share one cache of 8 blocks.
//
// File layout (all integers little-endian):
//   offset 0     1030 bytes  header: root block (1024), free_head (int32), height (int16)
//   offset 1030+ 1024 each   further blocks, at the offsets they were allocated at
// Block (1024 bytes):
//   0 int32 self   own offset; in a freed block the next freed block (-1 ends the list)
//   4 int16 used   bytes of the entry area in use, 0 to 1014
//   6 int32 left   child holding the keys before the first entry; -1 leaf; -2 freed
//  10 1014  entries, packed in key order from byte 0, no gaps
// Entry: int32 link (child after this entry, -1 in a leaf), int32 data, key, NUL.
//
// One thread at a time: the cache, index_abandoned, index_io_errno and the
// error writer are shared by every handle and guarded by no lock. While a
// conversion's storing thread runs (database_store_begin to
// database_store_end), that thread alone calls the engine, on any index.
#pragma once
#include <cstdint>

#include "format/record_format.h"

constexpr int INDEX_BLOCK_SIZE = 1024;
constexpr int INDEX_HEADER_SIZE = 1030;  // root block, free_head, height
constexpr int INDEX_KEY_MAX = 99;        // longest key text
constexpr int INDEX_KEY_SIZE = 100;      // key field of an entry buffer
constexpr int INDEX_ENTRY_MAX = 108;     // largest entry: 8 bytes of link and data, 99 + 1 of key
constexpr int INDEX_PATH_STEPS = 8;      // levels a tree may have
constexpr int INDEX_CACHE_SLOTS = 8;

// Fill limits of an entry area.
constexpr int block_capacity = 1014;
constexpr int block_min_fill = 507;

// Results of the walks and searches.
constexpr int INDEX_FOUND = 1;
constexpr int INDEX_NOT_FOUND = 0;
constexpr int INDEX_NO_MORE = -2;

// A block exactly as on disk; integers are read and written through the
// accessors in index_block.h, never by laying a struct over the bytes.
struct index_block {
    uint8_t self[4];
    uint8_t used[2];
    uint8_t left[4];
    uint8_t entries[1014];
};
static_assert(sizeof(index_block) == INDEX_BLOCK_SIZE);

// An entry as callers hold it: same fields as an entry inside a block, with a
// key field of 100 bytes so that every key of at most 99 characters fits.
struct index_entry {
    int32_t link;
    int32_t data;
    char key[INDEX_KEY_SIZE];
};
static_assert(sizeof(index_entry) == INDEX_ENTRY_MAX);

// What the engine keeps in memory beside a block's bytes, never written to a
// file: whether the block's keys are plain ids (one to five digits, no
// leading zero, 1 to MAX_RECORD_ID) in non-decreasing order, and if so where
// each entry starts. Such keys compare by value alone, so a search can halve
// the block instead of walking it.
constexpr int INDEX_BLOCK_ENTRIES = 112;  // entries of at least 9 bytes in 1014
struct index_block_facts {
    int16_t plain;                         // 1: every key a plain id, in order
    int16_t count;                         // while plain: entries in the block
    record_id last;                        // while being gathered: the last entry's id
    int16_t start[INDEX_BLOCK_ENTRIES];    // while plain: position of each entry
    record_id value[INDEX_BLOCK_ENTRIES];  // while plain: each entry's id, read once
};
static_assert(INDEX_BLOCK_ENTRIES * 9 <= block_capacity && (INDEX_BLOCK_ENTRIES + 1) * 9 > block_capacity);

// One step of the cursor: a block offset and a byte position in its entry
// area (-1 before the first entry, the block's used after the last).
struct index_path_step {
    int32_t block;
    int16_t pos;
};

// One open index; storage is the caller's, filled by index_create or
// index_open and meaningful until index_close.
struct index_handle {
    int16_t fd;            // host file descriptor
    int16_t header_dirty;  // 1 when root, free_head or height changed since last written
    int16_t level;         // depth of the cursor (0 = root)
    int16_t dups;          // 1: equal keys may be stored; 0: an equal key is refused
    index_path_step path[INDEX_PATH_STEPS];
    index_block root;              // held here while the file is open; never enters the cache
    index_block_facts root_facts;  // the root's facts, kept with it
    int32_t free_head;             // most recently freed block, -1 when none
    int16_t height;                // levels of the tree, 1 when the root is a leaf
    // 1 once the file was found damaged (a bad header or block, a failed read
    // or a broken free list): from then on adds and deletes are refused so
    // that nothing built from unread data can reach the file.
    int16_t damaged;
    // 1 when the file could be opened for reading only (read-only media):
    // it is read as any other, and adds and deletes are refused.
    int16_t read_only;
};

// 1 when the last public operation met a failed read or write or a damaged
// block (the error line was printed), 0 when it ran clean. A search or walk
// that met one reports 0 or -2 and leaves the cursor at an end of the index;
// an add or delete stopped before it changed anything reports 0. A delete
// whose entry was already removed when a sibling could not be read reports 1:
// the tree stays sound, only that block stays below half full.
extern int index_abandoned;

// The system's error code of the last read or write that failed (EIO when
// it was cut short); meaningful while index_abandoned is 1.
extern int index_io_errno;

// Where the engine's error lines go: standard output, unless the program
// gives a writer of its own (the screen's console).
extern void (*index_error_writer)(const char* line);
// Writes the error line of a failed read at offset; the record files of a
// database report their own failed reads with it.
void index_read_error_line(long offset);

// Creates (or empties) the file and opens it with the cursor before the first
// entry. 1, or 0 with the error line when the file cannot be created. Neither
// this nor index_open follows a symbolic link at path.
int index_create(const char* path, index_handle* handle, int dups);
// Opens an existing file, cursor before the first entry; a file that may
// not be written is opened for reading only (read_only set). 0 without a
// message when it cannot be opened. A header that is short or damaged gives the read
// error line and still 1: the handle then shows an empty index. A damaged
// free list gives the error line too, with the tree still readable. In both
// cases the handle is marked damaged and index_abandoned is 1.
int index_open(const char* path, index_handle* handle, int dups);
// Writes back the header and this file's changed blocks, forgets its cached
// blocks and closes the file. 1.
int index_close(index_handle* handle);
// Writes back the header and this file's changed blocks (and, for a file
// built in memory, the whole file, which is read and written directly from
// then on); the file stays open. 1, or 0 with index_abandoned set when a
// write failed.
int index_write_back(index_handle* handle);
// Closes the file without writing the header or any changed block, for a
// file that is being given up. 1.
int index_discard(index_handle* handle);
// For a file index_create has just made: its bytes are held in memory from
// now on and written to the file in one go by index_close (which reports a
// failed write as it reports any), so that blocks written many times over
// cost no system call each time. 1 when taken up; 0 when the file is not
// one that may be (already grown, damaged, read-only) or no memory could
// be had, and it goes on being read and written directly. The memory is the
// file's size, about 1.1 MB for the person index of 30,000 persons.
int index_build_in_memory(index_handle* handle);

// Cursor before the first / after the last entry. 1.
int index_first(index_handle* handle);
int index_last(index_handle* handle);
// 1 with the next (previous) entry copied into entry; -2 when there is none.
int index_next(index_entry* entry, index_handle* handle);
int index_prev(index_entry* entry, index_handle* handle);
// 1 with the first entry of an equal key (the newest of equal keys) copied; 0 when none.
int index_find(index_entry* entry, index_handle* handle);
// 1: equal key found and copied; 0: the first greater entry copied; -2: no
// entry is equal or greater (entry unchanged).
int index_find_ge(index_entry* entry, index_handle* handle);
// 1 when an entry of equal key (and, with duplicates, equal data) exists; it
// is copied into entry (its link tells where it lies). 0 when none.
int index_find_exact(index_entry* entry, index_handle* handle);

// Adds entry (key and data set; link is set to -1). 1, or 0 when the index has
// no duplicates and the key is present, when the tree would need a ninth
// level, or when the operation was abandoned.
int index_add(index_entry* entry, index_handle* handle);
// Removes the entry of equal key (and, with duplicates, equal data). 1, or 0
// when there is none or the operation was abandoned.
int index_delete(index_entry* entry, index_handle* handle);

// Key order: keys that both read as non-zero decimal numbers (16-bit, as the
// standard decimal conversion reads them) compare by value; others byte by byte.
int key_compare(const char* a, const char* b);
