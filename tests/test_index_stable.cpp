// Index engine, characterization: a fixed mixed workload on three indexes
// that share the cache, folded into one digest of everything the engine
// returns and writes. The expected digests were taken from the engine before
// its searches and file accesses were made faster; a change to a result, a
// cursor, a cache slot's use, an error line or a byte of a file changes them.
// Also: file lengths kept across descriptors that are closed and reused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "index/index.h"
#include "index_test_support.h"
#include "index/index_check.h"
#include "index/index_internal.h"

namespace {

std::string temp_path(const std::string& name) { return index_test::temp_path("ks_index_stable_", name); }
using index_test::file_bytes;
using index_test::file_size;
using index_test::make_entry;

// FNV-1a over everything fed to it.
struct digest {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; i++) h = (h ^ b[i]) * 1099511628211ull;
    }
    void num(long v) { bytes(&v, sizeof v); }
    void text(const char* s) { bytes(s, std::strlen(s) + 1); }
};

// Counters at the start of a workload: only the workload's own changes count.
index_counters stats_before;

// What an operation left behind: its result, the entry buffer, the cursor,
// the abandonment flag and the cache's slots.
void fold(digest& d, const char* op, int result, const index_entry* e, const index_handle* h) {
    d.text(op);
    d.num(result);
    d.num(index_abandoned);
    if (e) {
        d.num(e->link);
        d.num(e->data);
        d.text(e->key);
    }
    d.num(h->level);
    d.num(h->damaged);
    d.num(h->free_head);
    d.num(h->height);
    for (int i = 0; i <= h->level && i < INDEX_PATH_STEPS; i++) {
        d.num(h->path[i].block);
        d.num(h->path[i].pos);
    }
    d.num(cache_current);
    for (const cache_slot& s : block_cache) {
        d.num(s.owner == h->fd);
        d.num(s.dirty);
        d.num(block_self(&s.block));
    }
    d.num(index_stats.splits - stats_before.splits);
    d.num(index_stats.merges - stats_before.merges);
    d.num(index_stats.borrows - stats_before.borrows);
    d.num(index_stats.root_collapses - stats_before.root_collapses);
}

// Ids, texts, long keys cut at 99 characters, and keys that read as numbers
// in odd ways (white space, signs, leading zeros, text after the digits,
// values beyond 16 bits). Some of these make the key order inconsistent,
// which is part of what this test pins down.
std::string workload_key(std::mt19937& rng, int mix) {
    static const char* const odd[] = {"0",     "00", "-3",    "+4",  " 5",    "\t6",   "65536",    "65537",
                                      "40000", "-0", "12abc", "3RD", "12TH",  "",      "-",        "+",
                                      "007",   "9",  "10",    "100", "SMITH", "Smith", "\xe9t\xe9"};
    const unsigned kind = mix == 0 ? 0 : rng() % 4;
    if (kind == 0) return std::to_string(1 + rng() % 3000);
    if (kind == 1) return odd[rng() % (sizeof odd / sizeof odd[0])];
    std::string s(1, static_cast<char>('A' + rng() % (kind == 2 ? 26 : 4)));
    const unsigned length = kind == 2 ? 1 + rng() % 12 : 40 + rng() % 80;
    while (s.size() < length) s += static_cast<char>('a' + rng() % (kind == 2 ? 26 : 3));
    return s;
}

// Keys K1000, K1001, ... (built without chained string additions, on which
// GCC 12 at -O2 warns wrongly).
std::string numbered_key(int n) {
    char key[16];
    std::snprintf(key, sizeof key, "K%d", 1000 + n);
    return key;
}

uint64_t run_workload(unsigned seed, int ops, int mix) {
    std::mt19937 rng(seed);
    digest d;
    // No index is open here: the cache starts empty at slot 0, as at program
    // start, so that the digest does not depend on the tests run before.
    cache_init();
    cache_current = 0;
    stats_before = index_stats;
    index_handle hs[3];
    std::string paths[3];
    for (int i = 0; i < 3; i++) {
        char name[16];
        std::snprintf(name, sizeof name, "w%d.idx", i);
        paths[i] = temp_path(name);
        EXPECT_EQ(index_create(paths[i].c_str(), &hs[i], i != 1), 1);
    }
    testing::internal::CaptureStdout();
    int next_id = 1;
    for (int n = 0; n < ops; n++) {
        const int which = static_cast<int>(rng() % 3);
        index_handle* h = &hs[which];
        std::string k = workload_key(rng, mix);
        if (mix == 0 && rng() % 2) k = std::to_string(next_id++);
        index_entry e = make_entry(k, static_cast<int32_t>(rng() % 50));
        e.link = 777;
        const unsigned op = rng() % 20;
        int r = 0;
        const char* name = "";
        if (op < 9) {
            r = index_add(&e, h), name = "add";
        } else if (op < 13) {
            r = index_delete(&e, h), name = "delete";
        } else if (op < 14) {
            r = index_find(&e, h), name = "find";
        } else if (op < 15) {
            r = index_find_ge(&e, h), name = "find_ge";
        } else if (op < 16) {
            r = index_find_exact(&e, h), name = "find_exact";
        } else if (op < 17) {
            r = index_next(&e, h), name = "next";
        } else if (op < 18) {
            r = index_prev(&e, h), name = "prev";
        } else if (op < 19) {
            r = index_first(h), name = "first";
        } else {
            r = index_last(h), name = "last";
        }
        fold(d, name, r, &e, h);
        if (rng() % 500 == 0) {
            index_close(h);
            index_open(paths[which].c_str(), h, which != 1);
            fold(d, "reopen", 1, nullptr, h);
        }
    }
    for (int i = 0; i < 3; i++) {
        // Walk both ways, then delete two entries of every three in a random
        // order, down through merges, borrows and root collapses.
        index_entry e = make_entry("");
        std::vector<index_entry> all;
        index_first(&hs[i]);
        while (index_next(&e, &hs[i]) == 1) {
            fold(d, "walk", 1, &e, &hs[i]);
            all.push_back(e);
        }
        index_last(&hs[i]);
        while (index_prev(&e, &hs[i]) == 1) fold(d, "back", 1, &e, &hs[i]);
        std::shuffle(all.begin(), all.end(), rng);
        for (size_t j = 0; j < all.size(); j++) {
            if (j % 3 == 2) continue;
            const int r = index_delete(&all[j], &hs[i]);
            fold(d, "drain", r, &all[j], &hs[i]);
        }
        index_close(&hs[i]);
        const std::vector<uint8_t> bytes = file_bytes(paths[i]);
        d.num(static_cast<long>(bytes.size()));
        d.bytes(bytes.data(), bytes.size());
        unlink(paths[i].c_str());
    }
    d.text(testing::internal::GetCapturedStdout().c_str());
    return d.h;
}

}  // namespace

TEST(IndexStable, MixedWorkloadGivesTheSameDigests) {
    struct workload {
        unsigned seed;
        int ops;
        int mix;  // 0 ids (half of them ascending), 1 every kind of key
        uint64_t expected;
    };
    const workload cases[] = {
        {1, 20000, 0, 0x95bf962197319f9eull},
        {2, 12000, 1, 0x62309068a8a5aa47ull},
        {3, 3000, 1, 0x0bc127c10485fe12ull},
    };
    for (const workload& w : cases) {
        SCOPED_TRACE("seed " + std::to_string(w.seed));
        char got[32];
        std::snprintf(got, sizeof got, "0x%016llxull",
                      static_cast<unsigned long long>(run_workload(w.seed, w.ops, w.mix)));
        char want[32];
        std::snprintf(want, sizeof want, "0x%016llxull", static_cast<unsigned long long>(w.expected));
        EXPECT_STREQ(got, want);
    }
}

// A descriptor closed and given to another file must not carry the old
// file's length: new blocks go to the new file's end.
TEST(IndexStable, ReusedDescriptorStartsFromItsOwnLength) {
    const std::string big = temp_path("big.idx");
    const std::string small = temp_path("small.idx");
    index_handle h;
    ASSERT_EQ(index_create(big.c_str(), &h, 1), 1);
    for (int i = 1; i <= 2000; i++) {
        index_entry e = make_entry(std::to_string(i), i);
        ASSERT_EQ(index_add(&e, &h), 1);
    }
    const int big_fd = h.fd;
    index_close(&h);
    ASSERT_GT(file_size(big), 20 * INDEX_BLOCK_SIZE);

    // A new file on the same descriptor: its first split makes blocks at
    // 1030 and 2054.
    ASSERT_EQ(index_create(small.c_str(), &h, 1), 1);
    ASSERT_EQ(h.fd, big_fd);
    int n = 0;
    while (h.height < 2) {
        index_entry e = make_entry(numbered_key(n), n);
        ASSERT_EQ(index_add(&e, &h), 1);
        n++;
    }
    index_close(&h);
    EXPECT_EQ(file_size(small), INDEX_HEADER_SIZE + 2 * INDEX_BLOCK_SIZE);
    EXPECT_EQ(index_check_file(small.c_str()), "");

    // Opened again after the big file was opened and closed on that
    // descriptor: the next new block lies at the small file's end.
    ASSERT_EQ(index_open(big.c_str(), &h, 1), 1);
    index_close(&h);
    ASSERT_EQ(index_open(small.c_str(), &h, 1), 1);
    ASSERT_EQ(h.fd, big_fd);
    const long before = file_size(small);
    const long splits = index_stats.splits;
    while (index_stats.splits == splits) {
        index_entry e = make_entry(numbered_key(n), n);
        ASSERT_EQ(index_add(&e, &h), 1);
        n++;
    }
    index_close(&h);
    EXPECT_EQ(file_size(small), before + INDEX_BLOCK_SIZE);
    EXPECT_EQ(index_check_file(small.c_str()), "");
    EXPECT_EQ(index_check_file(big.c_str()), "");
    unlink(big.c_str());
    unlink(small.c_str());
}

// Two files open at once, each growing while the other's blocks are written
// back from the shared cache: both stay whole and sound.
TEST(IndexStable, TwoGrowingFilesKeepTheirOwnLengths) {
    const std::string a = temp_path("a.idx");
    const std::string b = temp_path("b.idx");
    index_handle ha, hb;
    ASSERT_EQ(index_create(a.c_str(), &ha, 1), 1);
    ASSERT_EQ(index_create(b.c_str(), &hb, 0), 1);
    std::mt19937 rng(7);
    std::vector<std::string> names;
    for (int i = 1; i <= 6000; i++) {
        index_entry e = make_entry(std::to_string(i), i);
        ASSERT_EQ(index_add(&e, &ha), 1);
        std::string s(1, static_cast<char>('A' + rng() % 26));
        while (s.size() < 8) s += static_cast<char>('a' + rng() % 26);
        e = make_entry(s, i);
        if (index_add(&e, &hb) == 1) names.push_back(s);
    }
    index_close(&ha);
    index_close(&hb);
    EXPECT_EQ(index_check_file(a.c_str(), 1), "");
    EXPECT_EQ(index_check_file(b.c_str(), 0), "");
    ASSERT_EQ(index_open(b.c_str(), &hb, 0), 1);
    for (const std::string& s : names) {
        index_entry e = make_entry(s);
        ASSERT_EQ(index_find(&e, &hb), 1) << s;
    }
    index_close(&hb);
    unlink(a.c_str());
    unlink(b.c_str());
}

// The searches read the search key's number once; the order they see must be
// key_compare's for every pair, odd keys included. A key's number is the
// standard decimal conversion's, cut to 16 bits.
TEST(IndexStable, SearchKeyOrderIsKeyCompare) {
    const char* const keys[] = {"",      "0",     "00",    "7",     "07",    " 7",        "\t7",   "+7",    "-7",
                                "-0",    "-",     "+",     "7x",    "12",    "12TH",      "3RD",   "9",     "10",
                                "100",   "32767", "32768", "40000", "65535", "65536",     "65543", "99999", "A",
                                "SMITH", "Smith", ":",     "/",     "\x80",  "\xe9t\xe9", " ",     "  12"};
    for (const char* a : keys) {
        const search_key k = search_key_of(a);
        EXPECT_EQ(k.number, static_cast<int16_t>(std::strtol(a, nullptr, 10))) << a;
        for (const char* b : keys) EXPECT_EQ(key_compare_with(&k, b), key_compare(a, b)) << a << " vs " << b;
    }
}
