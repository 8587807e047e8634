// Index engine, the halving search in blocks of plain ids: which keys are
// plain ids and why their order is numeric order; the same mixed work done
// with and without the halving search gives the same results, cursors,
// cache use, error lines and file bytes; the facts kept beside each cached
// block match its bytes after every operation; and a block read from a file
// with plain ids out of order is searched entry by entry as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "index/index.h"
#include "index_test_support.h"
#include "index/index_internal.h"

namespace {

std::string temp_path(const std::string& name) { return index_test::temp_path("ks_index_fast_", name); }
using index_test::file_bytes;
using index_test::make_entry;

// ---- which keys are plain ids ----

TEST(IndexFast, PlainIdsAreTheKeysOfOneToFiveDigitsFromOneTo32767) {
    struct key_case {
        const char* key;
        int value;
    };
    const key_case cases[] = {
        {"1", 1},     {"9", 9},     {"10", 10},   {"12345", 12345}, {"32767", 32767}, {"32768", 0}, {"65535", 0},
        {"65536", 0}, {"65543", 0}, {"99999", 0}, {"123456", 0},    {"0", 0},         {"00", 0},    {"01", 0},
        {"007", 0},   {" 7", 0},    {"\t7", 0},   {"+7", 0},        {"-7", 0},        {"7 ", 0},    {"7x", 0},
        {"12TH", 0},  {"", 0},      {"SMITH", 0}, {"\xe9", 0},      {"3.5", 0},
    };
    for (const key_case& c : cases) EXPECT_EQ(plain_id_value(c.key), c.value) << '"' << c.key << '"';
}

// Plain ids: the boundaries of each length and of the value, and a random
// sample. Among them key_compare is exactly the difference of the values,
// and it is 0 only for the same text; and a search key that reads as a
// non-zero number, however odd, compares with each as its number minus the
// id's value, which falls as the ids rise: the two facts the halving needs.
TEST(IndexFast, AmongPlainIdsKeyOrderIsNumericOrder) {
    std::vector<int> ids = {1, 2, 9, 10, 11, 99, 100, 101, 999, 1000, 1001, 9999, 10000, 10001, 32766, 32767};
    std::mt19937 rng(41);
    for (int i = 0; i < 400; i++) ids.push_back(1 + static_cast<int>(rng() % 32767));
    for (int a : ids) {
        const std::string ka = std::to_string(a);
        ASSERT_EQ(plain_id_value(ka.c_str()), a);
        for (int b : ids) {
            const std::string kb = std::to_string(b);
            ASSERT_EQ(key_compare(ka.c_str(), kb.c_str()), a - b) << ka << " vs " << kb;
        }
    }
    const char* const searches[] = {"7",   "007",   " 7",    "\t12",  "+5",    "-7",    "7x",     "12TH",
                                    "3RD", "65543", "99999", "40000", "32768", "65535", "-32768", "+32767"};
    for (const char* s : searches) {
        const search_key k = search_key_of(s);
        ASSERT_NE(k.number, 0) << s;
        for (int b : ids) {
            const std::string kb = std::to_string(b);
            ASSERT_EQ(key_compare(s, kb.c_str()), k.number - b) << s << " vs " << kb;
        }
    }
}

// ---- the same work with and without the halving search ----

// The facts of a block worked out here from its bytes alone.
std::string facts_fault(const index_block* b, const index_block_facts* f) {
    const int used = block_used(b);
    int starts[INDEX_BLOCK_ENTRIES + 1];
    int values[INDEX_BLOCK_ENTRIES + 1];
    int count = 0;
    bool plain = true;
    int last = 0;
    for (int pos = 0; pos < used && count <= INDEX_BLOCK_ENTRIES;) {
        starts[count++] = pos;
        const char* key = reinterpret_cast<const char*>(b->entries + pos + 8);
        const int len = static_cast<int>(strnlen(key, used - pos - 8));
        int value = 0;
        bool id = len >= 1 && len <= 5 && key[0] != '0';
        for (int i = 0; id && i < len; i++) {
            id = key[i] >= '0' && key[i] <= '9';
            value = value * 10 + (key[i] - '0');
        }
        id = id && value <= 32767;
        values[count - 1] = value;
        plain = plain && id && value >= last;
        last = value;
        pos += 8 + len + 1;
    }
    char where[64];
    std::snprintf(where, sizeof where, "block %d: ", block_self(b));
    if (f->plain != plain) return where + std::string("plain");
    if (!plain) return "";  // no positions are kept
    if (f->count != count) return where + std::string("count");
    for (int i = 0; i < count; i++)
        if (f->start[i] != starts[i]) return where + std::string("start ") + std::to_string(i);
    for (int i = 0; i < count; i++)
        if (f->value[i] != values[i]) return where + std::string("value ") + std::to_string(i);
    return "";
}

// Every operation leaves a line: its result, the entry buffer, the cursor,
// the cache's slots and the structural counters. While the halving search is
// on, the facts of the handle's root and of its cached blocks, the only ones
// the operation may have changed, are compared with their bytes.
struct recorder {
    std::vector<std::string> lines;
    std::string fault;  // the first facts that did not match, empty when none
    index_counters before = {};

    void note(const char* op, int result, const index_entry* e, const index_handle* h) {
        char buf[320];
        int n = std::snprintf(buf, sizeof buf, "%s r=%d ab=%d", op, result, index_abandoned);
        if (e) n += std::snprintf(buf + n, sizeof buf - n, " [%d %d %s]", e->link, e->data, e->key);
        n += std::snprintf(buf + n, sizeof buf - n, " lv=%d h=%d free=%d dmg=%d cur=%d", h->level, h->height,
                           h->free_head, h->damaged, cache_current);
        for (int i = 0; i <= h->level && i < INDEX_PATH_STEPS; i++)
            n += std::snprintf(buf + n, sizeof buf - n, " %d:%d", h->path[i].block, h->path[i].pos);
        for (const cache_slot& s : block_cache)
            n += std::snprintf(buf + n, sizeof buf - n, " {%d %d %d}", s.owner == h->fd, s.dirty, block_self(&s.block));
        std::snprintf(buf + n, sizeof buf - n, " s%ld n%ld m%ld b%ld w%ld c%ld", index_stats.splits - before.splits,
                      index_stats.new_roots - before.new_roots, index_stats.merges - before.merges,
                      index_stats.borrows - before.borrows, index_stats.successor_moves - before.successor_moves,
                      index_stats.root_collapses - before.root_collapses);
        lines.push_back(buf);
        if (!index_fast_search || !fault.empty()) return;
        fault = facts_fault(&h->root, &h->root_facts);
        for (const cache_slot& s : block_cache) {
            if (!fault.empty()) return;
            if (s.owner == h->fd && block_self(&s.block) != -1) fault = facts_fault(&s.block, &s.facts);
        }
    }
};

struct run_result {
    std::vector<std::string> lines;
    std::vector<std::vector<uint8_t>> files;
    std::string printed;
    std::string fault;
    long plain_searches;
    index_counters changes;  // made during the run
};

using work = std::function<void(recorder&, index_handle*, const std::vector<std::string>&)>;

// Runs the work on fresh indexes (dups given per index) from an empty cache,
// the halving search on or off; files are taken after the last close. Odd
// keys make the key order inconsistent, so these trees need not pass the
// tree checker: what counts is that both runs build the same ones.
run_result run(const work& w, const std::vector<int>& dups, bool fast) {
    index_fast_search = fast;
    cache_init();
    cache_current = 0;
    recorder rec;
    rec.before = index_stats;
    std::vector<index_handle> hs(dups.size());
    std::vector<std::string> paths;
    for (size_t i = 0; i < dups.size(); i++) {
        paths.push_back(temp_path("w" + std::to_string(i) + ".idx"));
        EXPECT_EQ(index_create(paths[i].c_str(), &hs[i], dups[i]), 1);
    }
    testing::internal::CaptureStdout();
    w(rec, hs.data(), paths);
    for (index_handle& h : hs) index_close(&h);
    run_result r;
    r.printed = testing::internal::GetCapturedStdout();
    index_fast_search = 1;
    for (const std::string& p : paths) {
        r.files.push_back(file_bytes(p));
        unlink(p.c_str());
    }
    r.lines = rec.lines;
    r.fault = rec.fault;
    r.plain_searches = index_stats.plain_searches - rec.before.plain_searches;
    r.changes = index_counters{index_stats.splits - rec.before.splits,
                               index_stats.new_roots - rec.before.new_roots,
                               index_stats.merges - rec.before.merges,
                               index_stats.borrows - rec.before.borrows,
                               index_stats.successor_moves - rec.before.successor_moves,
                               index_stats.root_collapses - rec.before.root_collapses,
                               r.plain_searches};
    return r;
}

// The two runs agree line by line; the first difference is shown.
void expect_same(const run_result& fast, const run_result& walk) {
    EXPECT_EQ(fast.fault, "");
    EXPECT_EQ(walk.fault, "");
    ASSERT_EQ(fast.lines.size(), walk.lines.size());
    for (size_t i = 0; i < fast.lines.size(); i++) ASSERT_EQ(fast.lines[i], walk.lines[i]) << "operation " << i;
    ASSERT_EQ(fast.files.size(), walk.files.size());
    for (size_t i = 0; i < fast.files.size(); i++) EXPECT_TRUE(fast.files[i] == walk.files[i]) << "file " << i;
    EXPECT_EQ(fast.printed, walk.printed);
    EXPECT_EQ(walk.plain_searches, 0);
}

// Ids (plain_tenths of ten), keys that read as numbers in odd ways or as 0,
// and (one in ten) texts.
std::string mixed_key(std::mt19937& rng, unsigned plain_tenths) {
    static const char* const odd[] = {"007",   " 12",   "+5",    "65543", "99999", "40000", "12abc", "3RD",
                                      "-7",    "0",     "00",    "",      "-0",    "SMITH", "Smith", "10 ",
                                      "32768", "65536", "70000", "66000", "5x",    "50y",   "500z"};
    const unsigned kind = rng() % 10;
    if (kind < plain_tenths) return std::to_string(1 + rng() % 4000);
    if (kind < 9) return odd[rng() % (sizeof odd / sizeof odd[0])];
    std::string s = "K";
    const unsigned length = 2 + rng() % 60;
    while (s.size() < length) s += static_cast<char>('a' + rng() % 3);
    return s;
}

bool is_plain_text(const std::string& k) { return plain_id_value(k.c_str()) != 0; }

// Three indexes (with, without, with duplicates) that share the cache:
// ascending ids as a conversion adds them, then random adds, deletes,
// searches and steps with odd keys among the ids and a reopen now and then,
// then every odd key deleted so that blocks hold plain ids again, searches
// of ids, and two of every three entries deleted in a random order.
void mixed_work(unsigned seed, unsigned plain_tenths, recorder& rec, index_handle* hs,
                const std::vector<std::string>& paths) {
    std::mt19937 rng(seed);
    std::vector<index_entry> stored[3];
    for (int id = 1; id <= 2500; id++) {
        for (int i = 0; i < 3; i += 2) {
            index_entry e = make_entry(std::to_string(id), id * 7 + i);
            rec.note("add", index_add(&e, &hs[i]), &e, &hs[i]);
            stored[i].push_back(e);
        }
    }
    for (int n = 0; n < 15000; n++) {
        const int which = static_cast<int>(rng() % 3);
        index_handle* h = &hs[which];
        index_entry e = make_entry(mixed_key(rng, plain_tenths), static_cast<int32_t>(rng() % 40));
        if (rng() % 4 == 0 && !stored[which].empty()) e = stored[which][rng() % stored[which].size()];
        e.link = 555;
        const unsigned op = rng() % 20;
        int r = 0;
        const char* name = "";
        if (op < 8) {
            r = index_add(&e, h), name = "add";
            if (r == 1) stored[which].push_back(e);
        } else if (op < 12) {
            r = index_delete(&e, h), name = "delete";
        } else if (op < 14) {
            r = index_find(&e, h), name = "find";
        } else if (op < 16) {
            r = index_find_ge(&e, h), name = "find_ge";
        } else if (op < 17) {
            r = index_find_exact(&e, h), name = "find_exact";
        } else if (op < 18) {
            r = index_next(&e, h), name = "next";
        } else if (op < 19) {
            r = index_prev(&e, h), name = "prev";
        } else {
            r = rng() % 2 ? index_first(h) : index_last(h), name = "end";
        }
        rec.note(name, r, &e, h);
        if (rng() % 700 == 0) {
            index_close(h);
            index_open(paths[which].c_str(), h, which != 1);
            rec.note("reopen", 1, nullptr, h);
        }
    }
    for (int i = 0; i < 3; i++) {
        std::vector<index_entry> all;
        index_entry e = make_entry("");
        index_first(&hs[i]);
        while (index_next(&e, &hs[i]) == 1) all.push_back(e);
        for (index_entry& x : all) {
            if (is_plain_text(x.key)) continue;
            rec.note("drop odd", index_delete(&x, &hs[i]), &x, &hs[i]);
        }
        for (int n = 0; n < 2000; n++) {
            index_entry f = make_entry(std::to_string(1 + rng() % 4200));
            const int r = n % 2 ? index_find(&f, &hs[i]) : index_find_ge(&f, &hs[i]);
            rec.note("search", r, &f, &hs[i]);
        }
        std::shuffle(all.begin(), all.end(), rng);
        for (size_t j = 0; j < all.size(); j++) {
            if (j % 3 == 2 || !is_plain_text(all[j].key)) continue;
            rec.note("drain", index_delete(&all[j], &hs[i]), &all[j], &hs[i]);
        }
    }
}

// Three mixes, from eight ids in ten down to three. With the fewer ids the
// trees grow inconsistent enough that a split puts a separator out of order
// into a parent of plain ids, which must then lose its fact.
TEST(IndexFast, MixedWorkMatchesTheEntryByEntryWalk) {
    struct mix {
        unsigned seed;
        unsigned plain_tenths;
    };
    for (const mix m : {mix{2024, 8}, mix{2, 4}, mix{4, 3}}) {
        SCOPED_TRACE("seed " + std::to_string(m.seed));
        const work w = [m](recorder& rec, index_handle* hs, const std::vector<std::string>& paths) {
            mixed_work(m.seed, m.plain_tenths, rec, hs, paths);
        };
        const run_result fast = run(w, {1, 0, 1}, true);
        const run_result walk = run(w, {1, 0, 1}, false);
        expect_same(fast, walk);
        // The halving was used, and every kind of change the facts follow occurred.
        EXPECT_GT(fast.plain_searches, 25000);
        EXPECT_GT(fast.changes.splits, 0);
        EXPECT_GT(fast.changes.merges, 0);
        EXPECT_GT(fast.changes.borrows, 0);
        EXPECT_GT(fast.changes.successor_moves, 0);
        EXPECT_GT(fast.changes.root_collapses, 0);
    }
}

// A file whose root holds the ids 5, 3, 9 in that order: the load check
// takes it, but the keys are not in order, so halving would stop elsewhere
// than the walk (at 9 rather than 5 for the key 4). Once 5 is deleted the
// root holds ids in order again and the halving may be used.
void disordered_work(recorder& rec, index_handle* hs, const std::vector<std::string>& paths) {
    index_handle* h = &hs[0];
    for (const char* k : {"3", "5", "9"}) {
        index_entry e = make_entry(k, k[0]);
        index_add(&e, h);
    }
    index_close(h);
    std::vector<uint8_t> bytes = file_bytes(paths[0]);
    ASSERT_GE(bytes.size(), 40u);
    ASSERT_EQ(bytes[10 + 8], '3');
    ASSERT_EQ(bytes[20 + 8], '5');
    std::swap(bytes[10 + 8], bytes[20 + 8]);
    FILE* f = std::fopen(paths[0].c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    index_open(paths[0].c_str(), h, 1);
    const long halvings = index_stats.plain_searches;
    for (const char* k : {"4", "3", "5", "9", "1", "10"}) {
        index_entry e = make_entry(k);
        rec.note("find_ge", index_find_ge(&e, h), &e, h);
        e = make_entry(k);
        rec.note("find", index_find(&e, h), &e, h);
    }
    index_entry e = make_entry("4", 44);
    rec.note("add", index_add(&e, h), &e, h);
    EXPECT_EQ(index_stats.plain_searches, halvings);
    e = make_entry("4", 44);
    rec.note("delete", index_delete(&e, h), &e, h);
    EXPECT_EQ(index_stats.plain_searches, halvings);
    e = make_entry("5", '3');
    rec.note("delete", index_delete(&e, h), &e, h);
    for (const char* k : {"4", "7", "9", "10"}) {
        index_entry g = make_entry(k);
        rec.note("find_ge", index_find_ge(&g, h), &g, h);
    }
    if (index_fast_search) { EXPECT_GT(index_stats.plain_searches, halvings); }
}

TEST(IndexFast, PlainIdsOutOfOrderInAFileAreWalkedEntryByEntry) {
    const run_result fast = run(disordered_work, {1}, true);
    const run_result walk = run(disordered_work, {1}, false);
    expect_same(fast, walk);
    ASSERT_FALSE(fast.lines.empty());
    EXPECT_NE(fast.lines[0].find("[-1 51 5]"), std::string::npos) << fast.lines[0];  // 4 finds 5, the walk's answer
}

}  // namespace
