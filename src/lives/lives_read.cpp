// Reading the store: the header and the tables are read and checked when it
// is opened (16 bytes a record), each record with one pread when it is asked
// for, its check tested before any item is believed.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "lives/lives_internal.h"

namespace {

struct read_entry {
    uint32_t id;  // a number; in the shared table the offset of the identifier in keys
    uint32_t key_len;
    uint32_t size;
    uint64_t offset;
};

struct reader_state {
    int fd = -1;
    std::vector<read_entry> persons, families, shared;
    std::string keys;
    std::vector<uint8_t> record;         // the person's or family's record read last
    std::vector<uint8_t> shared_record;  // the shared record it referred to last
};
reader_state r;

// A table of count entries from bytes; false when an entry's record does not
// lie whole among the records or the entries are out of order.
bool take_table(const uint8_t* bytes, uint32_t count, uint64_t records_end, bool shared, uint64_t key_bytes,
                std::vector<read_entry>* table) {
    table->resize(count);
    uint64_t key_at = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = bytes + static_cast<size_t>(i) * LIVES_TABLE_ENTRY;
        read_entry& t = (*table)[i];
        t.size = lv_get32(e + 4);
        t.offset = lv_get64(e + 8);
        if (t.size < LIVES_RECORD_HEAD || t.offset < LIVES_HEADER_SIZE || t.offset > records_end ||
            t.size > records_end - t.offset)
            return false;
        if (shared) {
            t.key_len = lv_get32(e);
            if (t.key_len > key_bytes - key_at) return false;
            t.id = static_cast<uint32_t>(key_at);
            key_at += t.key_len;
        } else {
            t.id = lv_get32(e);
            t.key_len = 0;
            if (i > 0 && t.id <= (*table)[i - 1].id) return false;
        }
    }
    return !shared || key_at == key_bytes;
}

std::string_view key_of(const read_entry& t) { return std::string_view(r.keys).substr(t.id, t.key_len); }

bool keys_in_order() {
    for (size_t i = 1; i < r.shared.size(); ++i)
        if (!(key_of(r.shared[i - 1]) < key_of(r.shared[i]))) return false;
    return true;
}

bool open_checked(const char* host_dir) {
    lives_header h;
    r.fd = lv_open_store(host_dir, &h);
    if (r.fd < 0) return false;
    const uint64_t size = h.file_size;
    uint64_t entries = static_cast<uint64_t>(h.persons) + h.families + h.shared;
    if (entries * LIVES_TABLE_ENTRY + h.key_bytes != size - h.tables) return false;
    std::vector<uint8_t> tables(static_cast<size_t>(size - h.tables));
    if (!lv_read_at(r.fd, h.tables, tables.data(), tables.size()) ||
        lv_crc(0, tables.data(), tables.size()) != h.tables_crc)
        return false;
    const uint8_t* at = tables.data();
    if (!take_table(at, h.persons, h.tables, false, 0, &r.persons)) return false;
    at += static_cast<size_t>(h.persons) * LIVES_TABLE_ENTRY;
    if (!take_table(at, h.families, h.tables, false, 0, &r.families)) return false;
    at += static_cast<size_t>(h.families) * LIVES_TABLE_ENTRY;
    if (!take_table(at, h.shared, h.tables, true, h.key_bytes, &r.shared)) return false;
    at += static_cast<size_t>(h.shared) * LIVES_TABLE_ENTRY;
    r.keys.assign(reinterpret_cast<const char*>(at), h.key_bytes);
    return keys_in_order();
}

// The record of the entry read into buffer: its items' bytes, or null
// when it cannot be read or is not whole and of its kind.
const uint8_t* read_record(const read_entry& t, int kind, uint32_t id, std::vector<uint8_t>* buffer, uint32_t* items) {
    buffer->resize(t.size);
    if (!lv_read_at(r.fd, t.offset, buffer->data(), t.size)) return nullptr;
    const uint8_t* head = buffer->data();
    *items = lv_get32(head);
    if (*items != t.size - LIVES_RECORD_HEAD || lv_get32(head + 4) != id || head[8] != kind || head[9] || head[10] ||
        head[11] || lv_get32(head + 12) != lv_record_check(head, head + LIVES_RECORD_HEAD, *items))
        return nullptr;
    return head + LIVES_RECORD_HEAD;
}

int lookup_shared(const char* key, size_t len, lives_shared* out) {
    std::string_view want(key, len);
    auto it = std::lower_bound(r.shared.begin(), r.shared.end(), want,
                               [](const read_entry& t, std::string_view k) { return key_of(t) < k; });
    if (it == r.shared.end() || key_of(*it) != want) return 0;
    uint32_t items;
    const uint8_t* p = read_record(*it, LIVES_KIND_SHARED, 0, &r.shared_record, &items);
    return p && lv_decode_shared(p, items, out) && out->key == want ? 1 : -1;
}

bool read_numbered(const std::vector<read_entry>& table, int kind, uint32_t id, lives_record* out) {
    *out = lives_record{};
    if (r.fd < 0) return false;
    auto it =
        std::lower_bound(table.begin(), table.end(), id, [](const read_entry& t, uint32_t n) { return t.id < n; });
    if (it == table.end() || it->id != id) return false;
    uint32_t items;
    const uint8_t* p = read_record(*it, kind, id, &r.record, &items);
    if (!p || !lv_decode_record(p, items, lookup_shared, out)) {
        *out = lives_record{};
        return false;
    }
    out->id = id;
    return true;
}

}  // namespace

bool lives_open(const char* host_dir) {
    lives_close();
    if (open_checked(host_dir)) return true;
    lives_close();
    return false;
}

void lives_close() {
    if (r.fd >= 0) close(r.fd);
    r = reader_state{};
}

bool lives_is_open() { return r.fd >= 0; }

bool lives_read_person(uint32_t id, lives_record* out) { return read_numbered(r.persons, LIVES_KIND_PERSON, id, out); }

bool lives_read_family(uint32_t id, lives_record* out) { return read_numbered(r.families, LIVES_KIND_FAMILY, id, out); }
