// The checker of a whole store: reads the file on its own, record by
// record, and checks every rule of its layout.
#include "lives/lives_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "lives/lives_internal.h"

namespace {

// A record as the walk from the header to the tables found it.
struct walked_record {
    // Offsets only grow along the walk, so the list is sorted by this field, and check_table's
    // binary search depends on that.
    uint64_t offset;
    // The head's 16 bytes and the items together, the same measure a table entry gives.
    uint32_t size;
    int kind;
    uint32_t id;
    std::string key;  // a shared record's identifier
};

std::string at_offset(const char* what, uint64_t offset) {
    char line[160];
    std::snprintf(line, sizeof line, "%s at offset %llu", what, static_cast<unsigned long long>(offset));
    return line;
}

// The records one after another from the header to the tables.
std::string walk_records(int fd, uint64_t end, std::vector<walked_record>* found) {
    std::vector<uint8_t> bytes;
    uint64_t at = LIVES_HEADER_SIZE;
    while (at < end) {
        uint8_t head[LIVES_RECORD_HEAD];
        // Since at is below end, end - at cannot wrap. A remainder of 1 to 15 bytes before the
        // tables is reported here.
        if (end - at < LIVES_RECORD_HEAD || !lv_read_at(fd, at, head, sizeof head))
            return at_offset("record head cut short", at);
        uint32_t n = lv_get32(head);
        int kind = head[8];
        uint32_t id = lv_get32(head + 4);
        // The head is known to fit by now, so this subtraction cannot wrap either: with end at 100
        // and at 64, 36 bytes remain and n may be at most 20.
        if (n > end - at - LIVES_RECORD_HEAD) return at_offset("record runs into the tables", at);
        if (kind < LIVES_KIND_PERSON || kind > LIVES_KIND_SHARED || head[9] || head[10] || head[11])
            return at_offset("record of no known kind", at);
        // Zero is kept for shared records, so a person or family numbered 0 is refused, and so is
        // a shared record with a number.
        if ((kind == LIVES_KIND_SHARED) != (id == 0)) return at_offset("record number does not fit its kind", at);
        bytes.resize(n);
        if (!lv_read_at(fd, at + LIVES_RECORD_HEAD, bytes.data(), n)) return at_offset("record cannot be read", at);
        if (lv_get32(head + 12) != lv_record_check(head, bytes.data(), n)) return at_offset("record check wrong", at);
        walked_record r{at, LIVES_RECORD_HEAD + n, kind, id, {}};
        lives_shared shared;
        lives_record record;
        // The null lookup means references are accepted without being followed; an identifier that
        // no shared record has is not an error here.
        bool items_ok = kind == LIVES_KIND_SHARED ? lv_decode_shared(bytes.data(), n, &shared)
                                                  : lv_decode_record(bytes.data(), n, nullptr, &record);
        if (!items_ok) return at_offset("record items malformed", at);
        r.key = std::move(shared.key);
        found->push_back(std::move(r));
        // The next head must start right where this record ends, so a gap between records would
        // itself be read as a head. The loop ends without a fault only when the last record stops
        // exactly at the tables.
        at += LIVES_RECORD_HEAD + n;
    }
    return "";
}

// Every entry of a table names a record the walk found, of the table's kind
// and of the entry's number or identifier, in the table's order.
std::string check_table(const uint8_t* entries, uint32_t count, int kind, const std::string& keys, size_t* key_at,
                        const std::vector<walked_record>& found) {
    const char* table = kind == LIVES_KIND_PERSON ? "person" : kind == LIVES_KIND_FAMILY ? "family" : "shared";
    std::string last_key;
    uint32_t last_id = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = entries + static_cast<size_t>(i) * LIVES_TABLE_ENTRY;
        uint32_t first = lv_get32(e), size = lv_get32(e + 4);
        uint64_t offset = lv_get64(e + 8);
        // Offset and size must both match exactly, so an entry cannot point into the middle of a
        // record or cover two of them.
        auto it = std::lower_bound(found.begin(), found.end(), offset,
                                   [](const walked_record& r, uint64_t o) { return r.offset < o; });
        std::string where = std::string(table) + " table entry " + std::to_string(i);
        if (it == found.end() || it->offset != offset || it->size != size) return where + " names no record";
        if (it->kind != kind) return where + " names a record of another kind";
        if (kind == LIVES_KIND_SHARED) {
            // *key_at never passes keys.size(), so the subtraction cannot wrap: with 10 key bytes
            // and 7 taken, an identifier of 4 is refused.
            if (first > keys.size() - *key_at) return where + ": its identifier runs past the keys";
            std::string key = keys.substr(*key_at, first);
            *key_at += first;
            // Strict order also refuses the same identifier twice. A record that repeats an
            // earlier identifier is in found without an entry, which is why nothing here asks that
            // all the records found be named.
            if (i > 0 && !(last_key < key)) return where + ": identifiers out of order";
            if (key != it->key) return where + ": its identifier is not its record's";
            last_key = std::move(key);
        } else {
            if (i > 0 && first <= last_id) return where + ": numbers out of order";
            if (first != it->id) return where + ": its number is not its record's";
            last_id = first;
        }
    }
    return "";
}

// Each step relies on the one before: the sizes are proved before the tables are allocated, their
// CRC before their entries are used, and the records are walked before the entries are matched
// with them.
std::string check_open(int fd, long* records) {
    struct stat st;
    uint8_t head[LIVES_HEADER_SIZE];
    lives_header h;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return "is not a regular file";
    if (!lv_read_at(fd, 0, head, sizeof head)) return "header cut short";
    if (!lv_header_get(head, &h)) return "header damaged";
    if (h.version != LIVES_VERSION) return "version " + std::to_string(h.version) + " is not known";
    uint64_t size = static_cast<uint64_t>(st.st_size);
    if (h.file_size != size) return "size " + std::to_string(size) + ", the header says " + std::to_string(h.file_size);
    uint64_t entries = static_cast<uint64_t>(h.persons) + h.families + h.shared;
    // The sum is done in 64 bits, where three 32-bit counts times 16 cannot overflow, and h.tables
    // is compared with size before it is subtracted. Three entries and 5 key bytes need exactly 53
    // bytes.
    if (h.tables < LIVES_HEADER_SIZE || h.tables > size || entries * LIVES_TABLE_ENTRY + h.key_bytes != size - h.tables)
        return "tables do not fit the file";
    std::vector<uint8_t> tables(static_cast<size_t>(size - h.tables));
    if (!lv_read_at(fd, h.tables, tables.data(), tables.size())) return "tables cannot be read";
    if (lv_crc(0, tables.data(), tables.size()) != h.tables_crc) return "tables CRC-32 wrong";
    std::vector<walked_record> found;
    std::string why = walk_records(fd, h.tables, &found);
    if (!why.empty()) return why;
    const uint8_t* at = tables.data();
    std::string keys(reinterpret_cast<const char*>(tables.data() + entries * LIVES_TABLE_ENTRY), h.key_bytes);
    // Kept across the three calls of check_table, though only the shared table moves it.
    size_t key_at = 0;
    const struct {
        uint32_t count;
        int kind;
    } kinds[] = {{h.persons, LIVES_KIND_PERSON}, {h.families, LIVES_KIND_FAMILY}, {h.shared, LIVES_KIND_SHARED}};
    // This order is the order of the tables in the file; at moves past one table to reach the
    // next.
    for (const auto& k : kinds) {
        why = check_table(at, k.count, k.kind, keys, &key_at, found);
        if (!why.empty()) return why;
        at += static_cast<size_t>(k.count) * LIVES_TABLE_ENTRY;
    }
    if (key_at != keys.size()) return "identifiers left over after the shared table";
    // Set only when the whole file passed, and it counts table entries, not the records walked.
    if (records) *records = static_cast<long>(entries);
    return "";
}

}  // namespace

// The descriptor is closed here whatever check_open found. A path whose last part is a symbolic
// link is not followed and counts as one that cannot be opened.
std::string lives_check_file(const char* path, long* records) {
    int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return "cannot be opened";
    std::string why = check_open(fd, records);
    close(fd);
    return why;
}
