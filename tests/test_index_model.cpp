// Index engine against a plain in-memory model: thousands of random adds and
// deletes in two indexes open at once (one with duplicates, one without),
// every step compared for the searches and regularly for whole walks, and the
// files checked by the tree checker after each close.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "index/index.h"
#include "index_test_support.h"
#include "index/index_check.h"
#include "index/index_internal.h"

namespace {

using entry_list = std::vector<std::pair<std::string, int32_t>>;

// The model: entries in key order, a new entry before every equal key.
struct model {
    // Kept in key_compare order with the newest of equal keys first, so a position in this list is
    // also the entry's place in a forward walk of the index.
    entry_list v;
    int dups;

    // Binary search for the first entry whose key is not less than k, or v.size() when there is
    // none. With keys A, B, B, C a search for B narrows hi to 2, then to 1, then raises lo to 1
    // and returns 1, the first of the two; a search for D returns 4.
    size_t lower(const std::string& k) const {
        size_t lo = 0, hi = v.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (key_compare(v[mid].first.c_str(), k.c_str()) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
    // Accepts i equal to v.size(), so a result of lower() can be passed in unchecked.
    bool equal_at(size_t i, const std::string& k) const {
        return i < v.size() && key_compare(v[i].first.c_str(), k.c_str()) == 0;
    }
    // Inserting at the lower bound puts a new duplicate in front of the older ones: A/1 followed
    // by A/2 is held as A/2, A/1. Without duplicates a key already present returns 0 and keeps its
    // old data.
    int add(const std::string& k, int32_t d) {
        const size_t i = lower(k);
        if (!dups && equal_at(i, k)) return 0;
        v.insert(v.begin() + static_cast<long>(i), {k, d});
        return 1;
    }
    // Position of the entry find_exact stops on, or -1.
    long exact(const std::string& k, int32_t d) const {
        size_t i = lower(k);
        if (!equal_at(i, k)) return -1;
        // Without duplicates the key alone decides and d is ignored; with them the run of equal
        // keys is scanned for the first entry that also has d.
        if (!dups) return static_cast<long>(i);
        for (; equal_at(i, k); i++)
            if (v[i].second == d) return static_cast<long>(i);
        return -1;
    }
    int del(const std::string& k, int32_t d) {
        const long i = exact(k, d);
        if (i < 0) return 0;
        v.erase(v.begin() + i);
        return 1;
    }
};

using index_test::make_entry;

struct tested_index {
    std::string path;
    index_handle h;
    model m;
    // Also holds keys that were only searched for or failed to delete, so a reused key may be
    // absent from the index.
    std::vector<std::string> used_keys;
};

// Keys: plain numbers, numbers with text after them, and texts from one
// letter to 99 characters over a small alphabet so that prefixes and equal
// keys occur. Texts start with a letter, so the mixed order stays consistent.
std::string random_key(std::mt19937& rng, tested_index& t) {
    const unsigned kind = rng() % 10;
    // Three draws in ten repeat an earlier key, which gives duplicates and hits; while the list is
    // still empty they fall through to a plain number.
    if (kind < 3 && !t.used_keys.empty()) return t.used_keys[rng() % t.used_keys.size()];
    std::string k;
    if (kind < 5) {
        k = std::to_string(1 + rng() % 3000);
    } else if (kind < 6) {
        k = std::to_string(1 + rng() % 300) + (rng() % 2 ? "TH" : "RD");
    } else {
        k = static_cast<char>((rng() % 2 ? 'A' : 'a') + rng() % 4);
        // A third of the texts get 60 to 99 characters, the others up to 11. A length of 0 or 1
        // leaves just the first letter, so a key is never empty.
        const unsigned len = rng() % 3 == 0 ? 60 + rng() % 40 : rng() % 12;
        while (k.size() < len) k += static_cast<char>('A' + rng() % 3);
    }
    t.used_keys.push_back(k);
    return k;
}

void expect_walks(tested_index& t, const char* where) {
    entry_list fwd, back;
    index_entry e = make_entry("");
    index_first(&t.h);
    while (index_next(&e, &t.h) == 1) {
        fwd.emplace_back(e.key, e.data);
        // Ends a walk that runs in a circle or returns entries twice, instead of letting it fill
        // memory.
        ASSERT_LE(fwd.size(), t.m.v.size()) << where;
    }
    index_last(&t.h);
    while (index_prev(&e, &t.h) == 1) {
        back.emplace_back(e.key, e.data);
        ASSERT_LE(back.size(), t.m.v.size()) << where;
    }
    ASSERT_EQ(fwd, t.m.v) << where;
    ASSERT_EQ(entry_list(back.rbegin(), back.rend()), t.m.v) << where;
}

void expect_searches(std::mt19937& rng, tested_index& t, const char* where) {
    const model& m = t.m;
    const std::string k = !m.v.empty() && rng() % 2 ? m.v[rng() % m.v.size()].first : random_key(rng, t);
    const size_t lb = m.lower(k);
    // Stored data starts at 0, so -777 still in the entry shows that a search left it untouched.
    index_entry e = make_entry(k, -777);
    const int found = index_find(&e, &t.h);
    ASSERT_EQ(found, m.equal_at(lb, k) ? 1 : 0) << where << " find " << k;
    if (found == 1) {
        ASSERT_EQ(std::string(e.key), m.v[lb].first) << where;
        ASSERT_EQ(e.data, m.v[lb].second) << where;
        // The walk goes on from the entry found.
        if (lb + 1 < m.v.size()) {
            ASSERT_EQ(index_next(&e, &t.h), 1);
            ASSERT_EQ(e.data, m.v[lb + 1].second) << where;
        }
    }
    // The find and the step after it may have overwritten the entry, so it is built afresh.
    e = make_entry(k, -777);
    const int ge = index_find_ge(&e, &t.h);
    // 1 for an equal key, 0 when the entry is the next greater one, -2 when every key is smaller;
    // in that last case the entry must stay as it was passed in.
    const int want = m.equal_at(lb, k) ? 1 : (lb < m.v.size() ? 0 : -2);
    ASSERT_EQ(ge, want) << where << " find_ge " << k;
    if (want >= 0) {
        ASSERT_EQ(std::string(e.key), m.v[lb].first) << where;
        ASSERT_EQ(e.data, m.v[lb].second) << where;
    } else {
        ASSERT_EQ(std::string(e.key), k) << where;
        ASSERT_EQ(e.data, -777) << where;
    }
    if (!m.v.empty()) {
        const auto& [ek, ed] = m.v[rng() % m.v.size()];
        // With duplicates, ed + 1 is found only if another entry of that key happens to hold it.
        // Without them both values find the entry, and the stored data must come back in place of
        // ed + 1.
        for (int32_t d : {ed, ed + 1}) {
            e = make_entry(ek, d);
            const long i = m.exact(ek, d);
            ASSERT_EQ(index_find_exact(&e, &t.h), i >= 0 ? 1 : 0) << where << " find_exact " << ek << "/" << d;
            if (i >= 0) {
                ASSERT_EQ(std::string(e.key), m.v[i].first) << where;
                ASSERT_EQ(e.data, m.v[i].second) << where;
            }
        }
    }
}

void reopen_and_check(tested_index& t, const char* where) {
    // Closing comes first so that the checker reads a file with all changes written; the walks
    // after reopening then show that the entries survived on disk.
    ASSERT_EQ(index_close(&t.h), 1);
    ASSERT_EQ(index_check_file(t.path.c_str(), t.m.dups), "") << where;
    ASSERT_EQ(index_open(t.path.c_str(), &t.h, t.m.dups), 1);
    ASSERT_EQ(index_abandoned, 0);
    expect_walks(t, where);
}

}  // namespace

TEST(IndexModel, RandomAddsAndDeletesInTwoIndexes) {
    const unsigned seed = 20240611;
    std::mt19937 rng(seed);
    tested_index ix[2];
    for (int i = 0; i < 2; i++) {
        ix[i].path = testing::TempDir() + "ks_index_model_" + std::to_string(getpid()) + "_" + std::to_string(i);
        ix[i].m.dups = i == 0 ? 1 : 0;
        ASSERT_EQ(index_create(ix[i].path.c_str(), &ix[i].h, ix[i].m.dups), 1);
    }
    // The counters are shared by the whole program, so the test compares growth since this point.
    const index_counters before = index_stats;
    // Grow, shrink to almost nothing (root collapses), grow again, mixed.
    const struct {
        // The first phase makes about 4000 adds and 1000 deletes over both indexes, the second
        // about the reverse.
        int steps;
        unsigned add_percent;
    } phases[] = {{5000, 80}, {5000, 20}, {3000, 70}, {4000, 45}};
    int step = 0;
    for (const auto& phase : phases) {
        for (int s = 0; s < phase.steps; s++, step++) {
            tested_index& t = ix[rng() % 2];
            char where[80];
            std::snprintf(where, sizeof where, "seed %u step %d (%s)", seed, step, t.m.dups ? "dups" : "no dups");
            if (rng() % 100 < phase.add_percent) {
                const std::string k = random_key(rng, t);
                const int32_t d = static_cast<int32_t>(rng() % 100000);
                index_entry e = make_entry(k, d);
                const int added = t.m.add(k, d);
                ASSERT_EQ(index_add(&e, &t.h), added) << where << " add " << k;
                if (added) { ASSERT_EQ(e.link, -1); }
            } else {
                std::string k;
                int32_t d;
                // Seven deletes in eight aim at an entry that exists; the others use a random key
                // and mostly test a delete that finds nothing.
                if (!t.m.v.empty() && rng() % 8 != 0) {
                    const auto& pick = t.m.v[rng() % t.m.v.size()];
                    // Copied, because del() erases the entry that pick refers to.
                    k = pick.first;
                    d = pick.second;
                } else {
                    k = random_key(rng, t);
                    d = static_cast<int32_t>(rng() % 100000);
                }
                index_entry e = make_entry(k, d);
                ASSERT_EQ(index_delete(&e, &t.h), t.m.del(k, d)) << where << " delete " << k;
            }
            ASSERT_EQ(index_abandoned, 0) << where;
            expect_searches(rng, t, where);
            // Full walks cost time in proportion to the entries, so large indexes get one only
            // every 25 steps.
            if (t.m.v.size() < 150 || step % 25 == 0) expect_walks(t, where);
            // A failed ASSERT in a helper returns from that helper alone; without this check the
            // loop would go on with an index and model that no longer agree.
            if (::testing::Test::HasFatalFailure()) return;
        }
        for (tested_index& t : ix) {
            reopen_and_check(t, "after a phase");
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
    for (tested_index& t : ix) {
        ASSERT_EQ(index_close(&t.h), 1);
        EXPECT_EQ(index_check_file(t.path.c_str(), t.m.dups), "");
    }
    // Every structural path of the engine was taken.
    EXPECT_GT(index_stats.splits - before.splits, 100);
    EXPECT_GT(index_stats.new_roots - before.new_roots, 2);
    EXPECT_GT(index_stats.merges - before.merges, 20);
    EXPECT_GT(index_stats.borrows - before.borrows, 20);
    EXPECT_GT(index_stats.successor_moves - before.successor_moves, 20);
    EXPECT_GT(index_stats.root_collapses - before.root_collapses, 0);
}
