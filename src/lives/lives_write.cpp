// Writing the store while a conversion reads its file: each record is built
// in a buffer of its own and copied into a block; a full block is handed to a
// thread of its own that takes its records' checks and writes it to the file,
// so that the reading waits for neither (a conversion of 30,000 persons took
// 0.92 times as long as with the writes on the reading's path). The tables are kept in
// memory (16 bytes a record) and written after the records, the header last.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "lives/lives_internal.h"

namespace {

constexpr size_t BLOCK_BYTES = 1 << 20;
// Blocks handed and not yet written at most: the reading waits beyond them.
constexpr size_t BLOCKS_AHEAD = 4;

struct table_entry {
    uint32_t id;  // a person's or family's number; for a shared record the offset of its key in keys
    uint32_t size;
    uint64_t offset;
    uint32_t key_len;
};

// Bytes that grow by appending: a vector's resize zero-fills what is then
// copied over, and took a quarter of the store's writing.
struct byte_run {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0, room = 0;
    // In a block: the records it holds lie from records_from to records_end,
    // whole, their checks still to be taken (the writing thread takes them).
    size_t records_from = 0, records_end = 0;
};

void run_reserve(byte_run& r, size_t room) {
    if (room <= r.room) return;
    std::unique_ptr<uint8_t[]> grown(new uint8_t[room]);
    if (r.size) std::memcpy(grown.get(), r.bytes.get(), r.size);
    r.bytes = std::move(grown);
    r.room = room;
}

void run_append(byte_run& r, const void* bytes, size_t n) {
    if (r.size + n > r.room) run_reserve(r, std::max(r.room * 2, r.size + n));
    if (n) std::memcpy(r.bytes.get() + r.size, bytes, n);
    r.size += n;
}

struct writer_state {
    int fd = -1;
    std::string path;
    int error;         // errno of the first write that failed, 0 when none
    uint64_t written;  // bytes of the file so far, the block's included
    byte_run block;
    byte_run record;        // the record being built, from its head on
    size_t last_item;       // where the last item of the record starts
    bool last_item_padded;  // its length takes all the bytes a length may
    std::vector<table_entry> persons, families, shared;
    std::string keys;
    bool taking_crc;  // the tables are being put: their CRC is taken as they pass
    uint32_t crc;
};
writer_state w;

void note_error(int err) {
    if (!w.error) w.error = err ? err : EIO;
}

// errno of the first write that failed, 0 when none.
int write_all(int fd, const uint8_t* bytes, size_t n) {
    while (n > 0) {
        ssize_t done = write(fd, bytes, n);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return errno ? errno : EIO;
        bytes += done;
        n -= static_cast<size_t>(done);
    }
    return 0;
}

// The blocks between the reading and the writing thread, under lock.
struct block_queue {
    std::thread writer;
    std::mutex lock;
    std::condition_variable handed_more, freed_one;
    std::deque<byte_run> handed;  // the oldest first
    std::vector<byte_run> spare;  // written, kept for their room
    bool ending;
    int error;  // the writing thread's first failure
};
block_queue q;

// Each record's check, taken by the writing thread off the reading's path:
// bytes 12 to 15 of its head, over bytes 0 to 11 and its items.
void take_checks(byte_run& block) {
    for (size_t at = block.records_from; at + LIVES_RECORD_HEAD <= block.records_end;) {
        uint8_t* head = block.bytes.get() + at;
        const size_t items = lv_get32(head);
        lv_put32(head + 12, lv_record_check(head, head + LIVES_RECORD_HEAD, items));
        at += LIVES_RECORD_HEAD + items;
    }
}

void writing_thread(int fd) {
    for (;;) {
        byte_run block;
        {
            std::unique_lock<std::mutex> hold(q.lock);
            q.handed_more.wait(hold, [] { return !q.handed.empty() || q.ending; });
            if (q.handed.empty()) return;
            block = std::move(q.handed.front());
            q.handed.pop_front();
        }
        take_checks(block);
        int err = write_all(fd, block.bytes.get(), block.size);
        block.size = block.records_from = block.records_end = 0;
        std::lock_guard<std::mutex> hold(q.lock);
        if (err && !q.error) q.error = err;
        q.spare.push_back(std::move(block));
        q.freed_one.notify_one();
    }
}

// Hands the block to the writing thread and takes an empty one, waiting
// while BLOCKS_AHEAD are still to be written.
void flush_block() {
    if (w.block.size == 0) return;
    std::unique_lock<std::mutex> hold(q.lock);
    q.freed_one.wait(hold, [] { return q.handed.size() < BLOCKS_AHEAD; });
    q.handed.push_back(std::move(w.block));
    q.handed_more.notify_one();
    if (!q.spare.empty()) {
        w.block = std::move(q.spare.back());
        q.spare.pop_back();
    } else {
        w.block = {};
        run_reserve(w.block, BLOCK_BYTES);
    }
}

// Every block handed is written (or failed) and the thread has ended; its
// failure, if any, is the writer's.
void finish_writing() {
    if (!q.writer.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(q.lock);
        q.ending = true;
        q.handed_more.notify_one();
    }
    q.writer.join();
    if (q.error) note_error(q.error);
    q.handed.clear();
}

void put(const uint8_t* bytes, size_t n) {
    w.written += n;
    if (w.taking_crc) w.crc = lv_crc(w.crc, bytes, n);
    // A record larger than a block makes a block of its own.
    if (w.block.size + n > BLOCK_BYTES) flush_block();
    run_append(w.block, bytes, n);
}

void start_record() {
    static const uint8_t no_head[LIVES_RECORD_HEAD] = {};
    w.record.size = 0;
    run_append(w.record, no_head, sizeof no_head);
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
    const auto by_id = [](const table_entry& a, const table_entry& b) { return a.id < b.id; };
    // Most files list their records in the order of their numbers: a sort
    // then only spends time.
    if (!std::is_sorted(table->begin(), table->end(), by_id)) std::stable_sort(table->begin(), table->end(), by_id);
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
    finish_writing();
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
    w.block.size = w.block.records_from = w.block.records_end = 0;
    run_reserve(w.block, BLOCK_BYTES);
    run_reserve(w.record, BLOCK_BYTES);
    w.persons.clear();
    w.families.clear();
    w.shared.clear();
    w.keys.clear();
    w.taking_crc = false;
    q.ending = false;
    q.error = 0;
    q.writer = std::thread(writing_thread, w.fd);
    // The header's place: it is written last, once the tables are.
    uint8_t zeros[LIVES_HEADER_SIZE] = {};
    put(zeros, sizeof zeros);
    start_record();
    return true;
}

bool lives_writing() { return w.fd >= 0; }

void lives_item(int code, const char* text, size_t len) {
    byte_run& r = w.record;
    w.last_item = r.size;
    w.last_item_padded = false;
    if (r.size + LIVES_ITEM_HEAD_MAX + len > r.room)
        run_reserve(r, std::max(r.room * 2, r.size + LIVES_ITEM_HEAD_MAX + len));
    uint8_t* at = r.bytes.get() + r.size;
    at[0] = static_cast<uint8_t>(code);
    const int head = 1 + lv_put_length(at + 1, static_cast<uint32_t>(len));
    if (len) std::memcpy(at + head, text, len);
    r.size += static_cast<size_t>(head) + len;
}

void lives_item_extend(const char* text, size_t len) {
    if (w.last_item == 0) return;
    byte_run& r = w.record;
    // The first time, the length takes all the bytes it may, so that it can
    // grow in place: the item's text moves up by the bytes it gains.
    const uint8_t* length_at = r.bytes.get() + w.last_item + 1;
    const uint8_t* p = length_at;
    uint32_t old_len = 0;
    lv_get_length(&p, r.bytes.get() + r.size, &old_len);
    const size_t written = static_cast<size_t>(p - length_at);
    if (!w.last_item_padded) {
        const size_t gain = LIVES_LENGTH_BYTES - written;
        run_reserve(r, std::max(r.room, r.size + gain + len));
        uint8_t* text_at = r.bytes.get() + w.last_item + 1 + written;
        std::memmove(text_at + gain, text_at, old_len);
        r.size += gain;
        w.last_item_padded = true;
    }
    lv_put_length(r.bytes.get() + w.last_item + 1, old_len + static_cast<uint32_t>(len), true);
    run_append(r, text, len);
}

size_t lives_record_size() { return w.record.size; }

void lives_record_cut(size_t size) {
    if (size < w.record.size) w.record.size = size;
    if (w.last_item >= size) w.last_item = 0;
}

void lives_record_drop() { start_record(); }

void lives_record_end(int kind, uint32_t id) {
    if (w.fd < 0) return;
    uint8_t* head = w.record.bytes.get();
    size_t items = w.record.size - LIVES_RECORD_HEAD;
    lv_put32(head, static_cast<uint32_t>(items));
    lv_put32(head + 4, kind == LIVES_KIND_SHARED ? 0 : id);
    head[8] = static_cast<uint8_t>(kind);
    table_entry entry{id, static_cast<uint32_t>(w.record.size), w.written, 0};
    if (kind == LIVES_KIND_SHARED) {
        // The key item's text starts right after the record's head and the item's own.
        const uint8_t* key = head + LIVES_RECORD_HEAD;
        const uint8_t* key_text = key + 1;
        lv_get_length(&key_text, head + w.record.size, &entry.key_len);
        entry.id = static_cast<uint32_t>(w.keys.size());
        w.keys.append(reinterpret_cast<const char*>(key_text), entry.key_len);
        w.shared.push_back(entry);
    } else {
        (kind == LIVES_KIND_PERSON ? w.persons : w.families).push_back(entry);
    }
    if (w.block.size + w.record.size > BLOCK_BYTES) flush_block();
    if (w.block.records_end == 0) w.block.records_from = w.block.size;
    put(head, w.record.size);
    w.block.records_end = w.block.size;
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
    finish_writing();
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
