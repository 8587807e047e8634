// The store read from its first record to its tables in large blocks.
#include "lives/lives_scan.h"

#include <unistd.h>

#include <cstring>
#include <vector>

#include "lives/lives_internal.h"

namespace {

constexpr size_t SCAN_BLOCK = 1 << 20;

void scan_items(const uint8_t* items, size_t n, uint32_t id, int code,
                void (*each)(uint32_t, const char*, size_t, void*), void* context) {
    const uint8_t* p = items;
    const uint8_t* end = items + n;
    int item;
    const char* text;
    uint32_t len;
    while (lv_next_item(&p, end, &item, &text, &len))
        if (item == code) each(id, text, len, context);
}

}  // namespace

bool lives_scan_person_items(const char* host_dir, int code,
                             void (*each)(uint32_t id, const char* text, size_t len, void* context), void* context) {
    lives_header h;
    int fd = lv_open_store(host_dir, &h);
    if (fd < 0) return false;
    // The records lie between the header and the tables, one after another.
    std::vector<uint8_t> block(SCAN_BLOCK);
    uint64_t at = LIVES_HEADER_SIZE;  // the file offset of block[0]
    size_t held = 0, used = 0;
    for (;;) {
        if (held - used < LIVES_RECORD_HEAD ||
            held - used < static_cast<uint64_t>(LIVES_RECORD_HEAD) + lv_get32(block.data() + used)) {
            // Too little is held for the next record: what is left moves to
            // the front, and the block is filled again (grown for a large one).
            std::memmove(block.data(), block.data() + used, held - used);
            at += used;
            held -= used;
            used = 0;
            if (held >= LIVES_RECORD_HEAD) {
                uint64_t need = LIVES_RECORD_HEAD + static_cast<uint64_t>(lv_get32(block.data()));
                if (need > h.tables - at) break;  // a record that runs past the records: damaged
                if (need > block.size()) block.resize(static_cast<size_t>(need));
            }
            uint64_t left = h.tables - at - held;
            size_t want = block.size() - held < left ? block.size() - held : static_cast<size_t>(left);
            if (want == 0 || !lv_read_at(fd, at + held, block.data() + held, want)) break;
            held += want;
            continue;
        }
        const uint8_t* record = block.data() + used;
        uint32_t n = lv_get32(record);
        bool sound = record[9] == 0 && record[10] == 0 && record[11] == 0 &&
                     lv_get32(record + 12) == lv_record_check(record, record + LIVES_RECORD_HEAD, n);
        if (sound && record[8] == LIVES_KIND_PERSON)
            scan_items(record + LIVES_RECORD_HEAD, n, lv_get32(record + 4), code, each, context);
        used += LIVES_RECORD_HEAD + n;
    }
    close(fd);
    return true;
}
