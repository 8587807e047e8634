// Reading date texts and turning them into day numbers, as every life-span
// line and detail report does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "dates/dates.h"

namespace {

constexpr int TEXT_COUNT = 100000;

// Date texts in the forms found in files: day month year, month day year,
// bare years, numeric dates, qualified and unreadable dates.
std::vector<std::string> generated_texts() {
    std::mt19937 rng(7);
    std::vector<std::string> texts;
    texts.reserve(TEXT_COUNT);
    char buf[64];
    for (int i = 0; i < TEXT_COUNT; ++i) {
        int d = 1 + static_cast<int>(rng() % 31), m = static_cast<int>(rng() % 12),
            y = 1500 + static_cast<int>(rng() % 520);
        switch (rng() % 6) {
        case 0:
        case 1: snprintf(buf, sizeof buf, "%d %s %d", d, month_abbrevs[m], y); break;
        case 2: snprintf(buf, sizeof buf, "%s %d %d", month_abbrevs[m], d, y); break;
        case 3: snprintf(buf, sizeof buf, "%d", y); break;
        case 4: snprintf(buf, sizeof buf, "d.y. %d/%d/%d", m + 1, d, y); break;
        default: snprintf(buf, sizeof buf, "ABT %d", y); break;
        }
        texts.emplace_back(buf);
    }
    return texts;
}

void parse_date_and_day_number_100k(benchmark::State& state) {
    const std::vector<std::string> texts = generated_texts();
    int64_t sum = 0;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            int month, day, year;
            if (parse_date(text.c_str(), &month, &day, &year) == 1 && date_year_usable(year))
                sum += day_number(day, month, year);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * TEXT_COUNT);
    state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * TEXT_COUNT,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(parse_date_and_day_number_100k)->Unit(benchmark::kMillisecond);

}  // namespace
