// Writing the store while a conversion reads its file: each record is built
// in a buffer of its own and copied into a block that goes to the file when
// full, so that a record costs no system call; the tables are kept in memory
// (16 bytes a record) and written after the records, and the header last.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "lives/lives_internal.h"

namespace {

constexpr size_t BLOCK_BYTES = 1 << 16;

struct table_entry {
    uint32_t id;  // a person's or family's number; for a shared record the offset of its key in keys
    uint32_t size;
    uint64_t offset;
    uint32_t key_len;
};

struct writer_state {
    int fd = -1;
    std::string path;
    int error;         // errno of the first write that failed, 0 when none
    uint64_t written;  // bytes of the file so far, the block's included
    std::vector<uint8_t> block;
    std::vector<uint8_t> record;  // the record being built, from its head on
    size_t last_item;             // where the last item of the record starts
    std::vector<table_entry> persons, families, shared;
    std::string keys;
    bool taking_crc;  // the tables are being put: their CRC is taken as they pass
    uint32_t crc;
};
writer_state w;

void note_error(int err) {
    if (!w.error) w.error = err ? err : EIO;
}

bool write_all(const uint8_t* bytes, size_t n) {
    while (n > 0) {
        ssize_t done = write(w.fd, bytes, n);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            note_error(errno);
            return false;
        }
        bytes += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}

void flush_block() {
    if (!w.block.empty() && !w.error) write_all(w.block.data(), w.block.size());
    w.block.clear();
}

void put(const uint8_t* bytes, size_t n) {
    w.written += n;
    if (w.taking_crc) w.crc = lv_crc(w.crc, bytes, n);
    if (w.block.size() + n > BLOCK_BYTES) {
        flush_block();
        // A record larger than the block goes to the file at once.
        if (n >= BLOCK_BYTES) {
            if (!w.error) write_all(bytes, n);
            return;
        }
    }
    w.block.insert(w.block.end(), bytes, bytes + n);
}

void start_record() {
    w.record.assign(LIVES_RECORD_HEAD, 0);
    w.last_item = 0;
}

void put_entries(const std::vector<table_entry>& table, bool shared) {
    uint8_t e[LIVES_TABLE_ENTRY];
    for (const table_entry& t : table) {
        lv_put32(e, shared ? t.key_len : t.id);
        lv_put32(e + 4, t.size);
        lv_put64(e + 8, t.offset);
        put(e, sizeof e);
    }
}

// Of equal numbers the record written last is the one kept, as for the
// record files; of equal identifiers the first, the one a file means.
void sort_by_id(std::vector<table_entry>* table) {
    std::stable_sort(table->begin(), table->end(),
                     [](const table_entry& a, const table_entry& b) { return a.id < b.id; });
    auto last = std::unique(table->rbegin(), table->rend(),
                            [](const table_entry& a, const table_entry& b) { return a.id == b.id; });
    table->erase(table->begin(), last.base());
}

std::string_view key_of(const table_entry& t) { return std::string_view(w.keys).substr(t.id, t.key_len); }

void sort_by_key(std::vector<table_entry>* table) {
    std::stable_sort(table->begin(), table->end(),
                     [](const table_entry& a, const table_entry& b) { return key_of(a) < key_of(b); });
    table->erase(std::unique(table->begin(), table->end(),
                             [](const table_entry& a, const table_entry& b) { return key_of(a) == key_of(b); }),
                 table->end());
}

void close_file() {
    if (w.fd >= 0) close(w.fd);
    w.fd = -1;
}

}  // namespace

bool lives_write_begin(const char* host_dir) {
    lives_write_abandon();
    w.path = std::string(host_dir) + "/" + LIVES_FILE_NAME;
    w.fd = open(w.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (w.fd < 0) return false;
    w.error = 0;
    w.written = 0;
    w.block.clear();
    w.block.reserve(BLOCK_BYTES);
    w.record.reserve(BLOCK_BYTES);
    w.persons.clear();
    w.families.clear();
    w.shared.clear();
    w.keys.clear();
    w.taking_crc = false;
    // The header's place: it is written last, once the tables are.
    uint8_t zeros[LIVES_HEADER_SIZE] = {};
    put(zeros, sizeof zeros);
    start_record();
    return true;
}

bool lives_writing() { return w.fd >= 0; }

void lives_item(int code, const char* text, size_t len) {
    w.last_item = w.record.size();
    uint8_t head[LIVES_ITEM_HEAD] = {static_cast<uint8_t>(code)};
    lv_put32(head + 1, static_cast<uint32_t>(len));
    w.record.insert(w.record.end(), head, head + LIVES_ITEM_HEAD);
    w.record.insert(w.record.end(), text, text + len);
}

void lives_item_extend(const char* text, size_t len) {
    if (w.last_item == 0) return;
    uint8_t* head = w.record.data() + w.last_item;
    lv_put32(head + 1, lv_get32(head + 1) + static_cast<uint32_t>(len));
    w.record.insert(w.record.end(), text, text + len);
}

size_t lives_record_size() { return w.record.size(); }

void lives_record_cut(size_t size) {
    if (size < w.record.size()) w.record.resize(size);
    if (w.last_item >= size) w.last_item = 0;
}

void lives_record_drop() { start_record(); }

void lives_record_end(int kind, uint32_t id) {
    if (w.fd < 0) return;
    uint8_t* head = w.record.data();
    size_t items = w.record.size() - LIVES_RECORD_HEAD;
    lv_put32(head, static_cast<uint32_t>(items));
    lv_put32(head + 4, kind == LIVES_KIND_SHARED ? 0 : id);
    head[8] = static_cast<uint8_t>(kind);
    lv_put32(head + 12, lv_record_check(head, head + LIVES_RECORD_HEAD, items));
    table_entry entry{id, static_cast<uint32_t>(w.record.size()), w.written, 0};
    if (kind == LIVES_KIND_SHARED) {
        // The key item's text starts right after the record's head and the item's own.
        const uint8_t* key = head + LIVES_RECORD_HEAD;
        entry.key_len = lv_get32(key + 1);
        entry.id = static_cast<uint32_t>(w.keys.size());
        w.keys.append(reinterpret_cast<const char*>(key + LIVES_ITEM_HEAD), entry.key_len);
        w.shared.push_back(entry);
    } else {
        (kind == LIVES_KIND_PERSON ? w.persons : w.families).push_back(entry);
    }
    put(head, w.record.size());
    start_record();
}

bool lives_write_end() {
    if (w.fd < 0) return false;
    sort_by_id(&w.persons);
    sort_by_id(&w.families);
    sort_by_key(&w.shared);
    lives_header h{};
    h.version = LIVES_VERSION;
    h.persons = static_cast<uint32_t>(w.persons.size());
    h.families = static_cast<uint32_t>(w.families.size());
    h.shared = static_cast<uint32_t>(w.shared.size());
    h.tables = w.written;
    w.taking_crc = true;
    w.crc = 0;
    put_entries(w.persons, false);
    put_entries(w.families, false);
    put_entries(w.shared, true);
    for (const table_entry& t : w.shared) {
        std::string_view key = key_of(t);
        put(reinterpret_cast<const uint8_t*>(key.data()), key.size());
        h.key_bytes += t.key_len;
    }
    w.taking_crc = false;
    h.tables_crc = w.crc;
    flush_block();
    h.file_size = w.written;
    uint8_t header[LIVES_HEADER_SIZE];
    lv_header_put(header, h);
    if (!w.error && pwrite(w.fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) note_error(errno);
    if (close(w.fd) != 0) note_error(errno);
    w.fd = -1;
    w.persons = {};
    w.families = {};
    w.shared = {};
    w.keys = {};
    if (w.error) errno = w.error;
    return !w.error;
}

void lives_write_abandon() {
    if (w.fd < 0) return;
    close_file();
    unlink(w.path.c_str());
}
