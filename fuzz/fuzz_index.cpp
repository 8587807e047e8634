// Fuzz target: any bytes as an index file. Opens it, walks it both ways,
// searches it, and tries an add and a delete; none of this may read or write
// outside a buffer, hang, or crash, whatever the file holds.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "index/index.h"

static const std::string& fuzz_path() {
    static const std::string path = "/tmp/ks_fuzz_index_" + std::to_string(getpid()) + ".idx";
    return path;
}

// A key taken from the input, so that searches meet the keys the file holds.
static void key_from(index_entry* e, const uint8_t* data, size_t size, size_t at) {
    std::memset(e, 0, sizeof *e);
    size_t n = 0;
    for (size_t i = at; i < size && n < 20 && data[i] != 0; i++) e->key[n++] = static_cast<char>(data[i]);
    e->data = static_cast<int32_t>(at);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(fuzz_path().c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    index_handle h;
    const int dups = size > 0 ? data[0] & 1 : 1;
    if (index_open(fuzz_path().c_str(), &h, dups) != 1) {
        std::remove(fuzz_path().c_str());
        return 0;
    }
    index_entry e;
    std::memset(&e, 0, sizeof e);
    // A damaged file may hold a tree that shares blocks; walks are bounded.
    index_first(&h);
    for (int i = 0; i < 5000 && index_next(&e, &h) == 1; i++) {}
    index_last(&h);
    for (int i = 0; i < 5000 && index_prev(&e, &h) == 1; i++) {}
    for (size_t at = 18; at < size && at < 18 + 8 * 97; at += 97) {
        key_from(&e, data, size, at);
        index_find(&e, &h);
        key_from(&e, data, size, at);
        index_find_ge(&e, &h);
        key_from(&e, data, size, at);
        index_find_exact(&e, &h);
    }
    for (int i = 0; i < 40; i++) {
        key_from(&e, data, size, static_cast<size_t>(i) * 31 % (size + 1));
        std::snprintf(e.key + std::strlen(e.key), 8, "%d", i);
        index_add(&e, &h);
    }
    for (size_t at = 18; at < size && at < 18 + 20 * 53; at += 53) {
        key_from(&e, data, size, at);
        index_delete(&e, &h);
    }
    index_close(&h);
    std::remove(fuzz_path().c_str());
    return 0;
}
