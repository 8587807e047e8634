// The store's fields as bytes, and the reading of a record's items, shared
// by the writer, the reader and the checker.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "lives/lives.h"

inline uint32_t lv_get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
inline uint64_t lv_get64(const uint8_t* p) { return lv_get32(p) | static_cast<uint64_t>(lv_get32(p + 4)) << 32; }
inline void lv_put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void lv_put64(uint8_t* p, uint64_t v) {
    lv_put32(p, static_cast<uint32_t>(v));
    lv_put32(p + 4, static_cast<uint32_t>(v >> 32));
}
uint32_t lv_crc(uint32_t crc, const uint8_t* bytes, size_t n);

// An item's length as written after its code: seven bits a byte, the low
// ones first, the top bit set on every byte but the last; at most
// LIVES_LENGTH_BYTES bytes, and an item that grows after it is written may
// keep that many though fewer would do. Most items are shorter than 128
// bytes: a byte of length where four were took an eighth of the store.
constexpr int LIVES_LENGTH_BYTES = 5;
// Writes n at p: the bytes taken; padded to LIVES_LENGTH_BYTES when asked.
inline int lv_put_length(uint8_t* p, uint32_t n, bool padded = false) {
    int i = 0;
    while (n >= 0x80 || (padded && i < LIVES_LENGTH_BYTES - 1)) {
        p[i++] = static_cast<uint8_t>(n | 0x80);
        n >>= 7;
    }
    p[i++] = static_cast<uint8_t>(n);
    return i;
}
// Reads a length at *p, moving *p past it: false when it runs past end or
// takes more than LIVES_LENGTH_BYTES bytes or 32 bits.
inline bool lv_get_length(const uint8_t** p, const uint8_t* end, uint32_t* n) {
    uint32_t value = 0;
    for (int i = 0; i < LIVES_LENGTH_BYTES && *p < end; ++i) {
        const uint8_t b = *(*p)++;
        if (i == LIVES_LENGTH_BYTES - 1 && b > 0x0F) return false;
        value |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) {
            *n = value;
            return true;
        }
    }
    return false;
}
// The item at *p, moving *p past it: its code and its text's bytes; false
// when its head or its text would pass end.
inline bool lv_next_item(const uint8_t** p, const uint8_t* end, int* code, const char** text, uint32_t* len) {
    if (*p >= end) return false;
    *code = *(*p)++;
    if (!lv_get_length(p, end, len) || *len > static_cast<size_t>(end - *p)) return false;
    *text = reinterpret_cast<const char*>(*p);
    *p += *len;
    return true;
}
// n bytes of the file at offset, read whole: false when they cannot be.
bool lv_read_at(int fd, uint64_t offset, void* into, size_t n);
// The check a record's head keeps: of its first 12 bytes and of its items.
// Eight bytes at a time in four lanes, each step a bijection of its lane's
// state, so that any one word changed changes the 64-bit result; several
// times as fast as the CRC-32, which took a fifth of a whole conversion of
// 30,000 persons when it was taken of every record too.
uint32_t lv_record_check(const uint8_t* head, const uint8_t* items, size_t n);

constexpr char LIVES_MAGIC[8] = {'K', 'I', 'N', 'L', 'I', 'V', 'E', 'S'};

// The header's fields.
struct lives_header {
    uint32_t version, persons, families, shared;
    uint64_t tables, file_size;
    uint32_t key_bytes, tables_crc;
};
void lv_header_put(uint8_t bytes[LIVES_HEADER_SIZE], const lives_header& h);
// False when the magic, the CRC or a field that must be zero is wrong.
bool lv_header_get(const uint8_t bytes[LIVES_HEADER_SIZE], lives_header* h);
// Opens the store in the host directory dir and reads its header: the
// file's descriptor, or -1 (none left open) when there is no store, it is no
// regular file, or its header is damaged, of another version, of another
// size than the file's or puts the tables outside it.
int lv_open_store(const char* host_dir, lives_header* h);

// What a shared record gives the records that point at it.
struct lives_shared {
    std::string key;
    std::string text;
    lives_media media;
};
// Looks up a shared record by identifier: 1 with it filled, 0 when the
// store has none of that identifier, -1 when it has one that is damaged.
typedef int (*lives_lookup)(const char* key, size_t len, lives_shared* out);

// The items of a person or family record into out (its id left as it is);
// references go through lookup (none looked up when it is null, as the
// checker reads). False when the items are malformed (one cut short, a code
// unknown or out of its place) or a shared record they refer to is damaged.
bool lv_decode_record(const uint8_t* items, size_t n, lives_lookup lookup, lives_record* out);
// The items of a shared record; false when malformed or its first item is no key.
bool lv_decode_shared(const uint8_t* items, size_t n, lives_shared* out);
