// Index engine speeds: the conversion's pattern (30,000 ascending numeric
// ids with duplicates allowed, then a find_ge of each and a full walk), the
// last-name index (5,000 distinct surnames in random order, no duplicates),
// and the three indexes of a conversion filled side by side through the
// shared cache.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "index/index.h"

namespace {

// Each benchmark here works on index files under /tmp that it unlinks at its end, after the handle
// on them is closed. build_ids supplies the numeric index twice over: as the timed work of the
// first benchmark, and as untimed preparation for the search and walk ones, which reopen the file.
// Apart from the plain id run, the benchmarks count successful index calls and turn a wrong total
// into an error, so that an index that loses entries cannot pass for a fast one.
constexpr int ID_COUNT = 30000;
constexpr int SURNAME_COUNT = 5000;

// The process id keeps two runs at the same time off each other's files.
std::string bench_path(const char* name) { return "/tmp/ks_bench_" + std::to_string(getpid()) + "_" + name; }

// Clears the whole entry first, so that the bytes behind a short key are zero and not stack
// leftovers; snprintf cuts a key too long for the field and still ends it with a zero.
index_entry make_entry(const char* key, int32_t data) {
    index_entry e;
    std::memset(&e, 0, sizeof e);
    std::snprintf(e.key, sizeof e.key, "%s", key);
    e.data = data;
    return e;
}

void build_ids(const std::string& path) {
    index_handle h;
    index_create(path.c_str(), &h, 1);
    // Room for seven digits and the terminator, so ID_COUNT may grow to 9,999,999 before keys are
    // cut.
    char key[8];
    for (int id = 1; id <= ID_COUNT; id++) {
        std::snprintf(key, sizeof key, "%d", id);
        index_entry e = make_entry(key, id * 114);
        index_add(&e, &h);
    }
    index_close(&h);
}

std::vector<std::string> surnames() {
    // The fixed seed gives the same names in the same order on every run, which keeps timings
    // comparable.
    std::mt19937 rng(5000);
    std::set<std::string> seen;
    std::vector<std::string> out;
    while (out.size() < SURNAME_COUNT) {
        std::string s(1, static_cast<char>('A' + rng() % 26));
        // The length counts the capital already placed, so names have 3 to 11 letters.
        const unsigned len = 3 + rng() % 9;
        while (s.size() < len) s += static_cast<char>('a' + rng() % 26);
        // The set only tells whether a name is new; the vector keeps the order of generation,
        // which walking the sorted set would lose.
        if (seen.insert(s).second) out.push_back(s);
    }
    return out;  // generated in random order
}

void BM_IndexAddAscendingIds(benchmark::State& state) {
    const std::string path = bench_path("ids.idx");
    // Creating and closing the file are inside the timing, along with the 30,000 adds.
    for (auto _ : state) build_ids(path);
    state.SetItemsProcessed(state.iterations() * ID_COUNT);
    unlink(path.c_str());
}
BENCHMARK(BM_IndexAddAscendingIds)->Unit(benchmark::kMillisecond);

void BM_IndexFindGeEachId(benchmark::State& state) {
    const std::string path = bench_path("ids_find.idx");
    build_ids(path);
    index_handle h;
    index_open(path.c_str(), &h, 1);
    char key[8];
    long found = 0;
    for (auto _ : state) {
        for (int id = 1; id <= ID_COUNT; id++) {
            std::snprintf(key, sizeof key, "%d", id);
            index_entry e = make_entry(key, 0);
            found += index_find_ge(&e, &h) == 1;
        }
    }
    // The count runs over all iterations, so the expected total is multiplied by them too: 3
    // iterations must give 90,000.
    if (found != static_cast<long>(state.iterations()) * ID_COUNT) state.SkipWithError("an id was not found");
    state.SetItemsProcessed(state.iterations() * ID_COUNT);
    index_close(&h);
    unlink(path.c_str());
}
BENCHMARK(BM_IndexFindGeEachId)->Unit(benchmark::kMillisecond);

void BM_IndexWalkAllIds(benchmark::State& state) {
    const std::string path = bench_path("ids_walk.idx");
    build_ids(path);
    index_handle h;
    index_open(path.c_str(), &h, 1);
    long seen = 0;
    for (auto _ : state) {
        index_entry e = make_entry("", 0);
        // Goes back to the start for each iteration; without it a second walk would carry on from
        // the end of the first.
        index_first(&h);
        while (index_next(&e, &h) == 1) seen++;
    }
    if (seen != static_cast<long>(state.iterations()) * ID_COUNT) state.SkipWithError("walk missed entries");
    state.SetItemsProcessed(state.iterations() * ID_COUNT);
    index_close(&h);
    unlink(path.c_str());
}
BENCHMARK(BM_IndexWalkAllIds)->Unit(benchmark::kMillisecond);

void BM_IndexAddSurnamesNoDups(benchmark::State& state) {
    const std::vector<std::string> names = surnames();
    const std::string path = bench_path("lnames.idx");
    long added = 0;
    for (auto _ : state) {
        index_handle h;
        index_create(path.c_str(), &h, 0);
        for (size_t i = 0; i < names.size(); i++) {
            index_entry e = make_entry(names[i].c_str(), static_cast<int32_t>(i));
            added += index_add(&e, &h);
        }
        index_close(&h);
    }
    if (added != static_cast<long>(state.iterations()) * SURNAME_COUNT) state.SkipWithError("a surname was refused");
    state.SetItemsProcessed(state.iterations() * SURNAME_COUNT);
    unlink(path.c_str());
}
BENCHMARK(BM_IndexAddSurnamesNoDups)->Unit(benchmark::kMillisecond);

// As a conversion fills ind.idx, lnames.idx and fam.idx: 30,000 person ids,
// each followed by its surname (256 distinct, so most adds are refused), then
// 10,000 family ids. The indexes evict each other's blocks from the cache.
void BM_IndexConversionPattern(benchmark::State& state) {
    const std::string ind = bench_path("conv_ind.idx");
    const std::string lnames = bench_path("conv_lnames.idx");
    const std::string fam = bench_path("conv_fam.idx");
    char key[24];
    long names = 0;
    for (auto _ : state) {
        index_handle hi, hl, hf;
        index_create(ind.c_str(), &hi, 1);
        index_create(lnames.c_str(), &hl, 0);
        index_create(fam.c_str(), &hf, 1);
        // Starts again with each new set of files, so the check after the loop sees the last
        // iteration alone.
        names = 0;
        for (int id = 1; id <= ID_COUNT; id++) {
            std::snprintf(key, sizeof key, "%d", id);
            index_entry e = make_entry(key, (id - 1) * 114);
            index_add(&e, &hi);
            // Three persons in a row share a surname: ids 1 to 3 give Surname1, ids 4 to 6
            // Surname2, and ids 766 to 768 wrap round to Surname0.
            std::snprintf(key, sizeof key, "Surname%d", (id + 2) / 3 % 256);
            e = make_entry(key, 0);
            names += index_add(&e, &hl);
        }
        for (int id = 1; id <= ID_COUNT / 3; id++) {
            std::snprintf(key, sizeof key, "%d", id);
            index_entry e = make_entry(key, (id - 1) * 50);
            index_add(&e, &hf);
        }
        index_close(&hi);
        index_close(&hl);
        index_close(&hf);
    }
    if (names != 256) state.SkipWithError("the last-name index did not hold each surname once");
    // Refused surnames count as items too: 30,000 ids, 30,000 surnames and 10,000 families make
    // 70,000 an iteration.
    state.SetItemsProcessed(state.iterations() * (ID_COUNT * 2 + ID_COUNT / 3));
    unlink(ind.c_str());
    unlink(lnames.c_str());
    unlink(fam.c_str());
}
BENCHMARK(BM_IndexConversionPattern)->Unit(benchmark::kMillisecond);

}  // namespace
