// Metaphone compare mode as the name search uses it: one key, many stored names.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "search/metaphone.h"

namespace {

// Times metaphone in its two modes over one reproducible list of made-up names, built before the
// timing starts. The compare run makes a single key and holds every name against it, while the
// generate run writes a new key for each name into the same buffer.
constexpr int NAME_COUNT = 100000;

// Surnames put together from syllables, some close to the searched key.
std::vector<std::string> generated_names() {
    // Joined pieces can spell the searched name itself, as SM and ITH do, or come near it, as SCH
    // and MIDT do; the lower-case ones give names of mixed case.
    const char* const syllables[] = {"SM", "ITH", "SCH",  "MIDT", "JOHN", "SON", "PH",   "ILL", "IPS", "THOM",
                                     "P",  "WH",  "ITE",  "KN",   "UTH",  "MAX", "WELL", "O'",  "BRI", "EN",
                                     "ca", "mp",  "bell", "GH",   "TON",  "X",   "AV",   "IER", "d",   "ge"};
    std::mt19937 rng(42);
    std::vector<std::string> names;
    names.reserve(NAME_COUNT);
    for (int i = 0; i < NAME_COUNT; ++i) {
        std::string name;
        // The count is drawn once, as k is set, so a name has one to four syllables.
        for (int k = 1 + static_cast<int>(rng() % 4); k > 0; --k) name += syllables[rng() % std::size(syllables)];
        names.push_back(name);
    }
    return names;
}

void metaphone_compare_100k(benchmark::State& state) {
    const std::vector<std::string> names = generated_names();
    char key[METAPH_KEY_MAX + 1];
    // Made once outside the loop, so the timing holds comparisons alone.
    metaphone("SMITH", key, METAPH_GENERATE);
    int matches = 0;
    for (auto _ : state) {
        // A result of 0 means that the name matches the key.
        for (const std::string& name : names) matches += metaphone(name.c_str(), key, METAPH_COMPARE) == 0;
        benchmark::DoNotOptimize(matches);
    }
    state.SetItemsProcessed(state.iterations() * NAME_COUNT);
    // Rate and invert together give seconds divided by calls: 5 ms for 100,000 calls comes out as
    // 50n, which is 50 ns.
    state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * NAME_COUNT,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(metaphone_compare_100k)->Unit(benchmark::kMillisecond);

void metaphone_generate_100k(benchmark::State& state) {
    const std::vector<std::string> names = generated_names();
    char key[METAPH_KEY_MAX + 1];
    for (auto _ : state) {
        for (const std::string& name : names) metaphone(name.c_str(), key, METAPH_GENERATE);
        benchmark::DoNotOptimize(key);
    }
    state.SetItemsProcessed(state.iterations() * NAME_COUNT);
    state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * NAME_COUNT,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(metaphone_generate_100k)->Unit(benchmark::kMillisecond);

}  // namespace
