// The views over the whole tree on 30,000 persons: the tree's mistakes, the
// likely duplicates and a descendants register, each from a database that
// is open, as the browser's keys and the command line run them.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "db/database.h"
#include "gedcom/gedcom.h"
#include "gedcom_generate.h"
#include "platform/dos/dos.h"
#include "platform/headless/headless.h"
#include "reports/descendants.h"
#include "reports/duplicates.h"
#include "reports/mistakes.h"

namespace {

constexpr int PERSONS = 30000, FAMILIES = 10000;

// Converts a generated file of 30,000 persons into a fresh drive C: and
// leaves the database open; the drive's host directory, "" on failure.
std::string open_large_database() {
    char tmpl[] = "/tmp/ks_bench_views_XXXXXX";
    if (!mkdtemp(tmpl)) return "";
    std::filesystem::path root = tmpl;
    if (generate_gedcom((root / "LARGE.GED").c_str(), PERSONS, FAMILIES) != 0) return "";
    headless_start();
    dos_reset();
    dos_mount(2, root.c_str());
    dos_set_drive(2);
    preview_mode = 0;
    dos_mkdir("LARGE0");
    if (!database_create_files("LARGE0")) return "";
    FILE* f = dos_fopen("C:\\LARGE.GED", "rb");
    if (!f) return "";
    int read = ged_read_file(f);
    std::fclose(f);
    close_database(0);
    if (read != 0 || dos_chdir("LARGE0") != 0 || database_open_files() != 0) return "";
    return root.string();
}

template <typename Run>
void over_large_tree(benchmark::State& state, Run run) {
    std::string root = open_large_database();
    if (root.empty()) {
        state.SkipWithError("the generated file could not be converted");
        return;
    }
    std::size_t found = 0;
    for (auto _ : state) {
        found = run();
        benchmark::DoNotOptimize(found);
    }
    state.counters["rows"] = static_cast<double>(found);
    close_database(0);
    dos_reset();
    std::filesystem::remove_all(root);
}

void BM_views_mistakes_30000(benchmark::State& state) {
    over_large_tree(state, [] { return find_mistakes().size(); });
}
BENCHMARK(BM_views_mistakes_30000)->Unit(benchmark::kMillisecond);

void BM_views_duplicates_30000(benchmark::State& state) {
    over_large_tree(state, [] { return find_duplicates().size(); });
}
BENCHMARK(BM_views_duplicates_30000)->Unit(benchmark::kMillisecond);

// The register of the first person, whoever the generator made him.
void BM_views_descendants_30000(benchmark::State& state) {
    over_large_tree(state, [] { return descendants_register(1).size(); });
}
BENCHMARK(BM_views_descendants_30000)->Unit(benchmark::kMillisecond);

}  // namespace
