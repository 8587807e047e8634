// Romanising a name, as the name prompt does for each typed letter and a
// conversion for each name in another script: the transliterator is opened
// with the first and kept, so each after it costs microseconds.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/romanise.h"

namespace {

const char* const NAMES[] = {"Παπαδόπουλος", "Щербакова", "王小明", "やまだ", "כהן", "محمد", "สมชาย"};

void BM_RomaniseName(benchmark::State& state) {
    const char* name = NAMES[state.range(0)];
    int len = static_cast<int>(std::strlen(name));
    char out[128];
    romanise_cp437(name, len, out, sizeof out);  // the first opens the transliterator
    for (auto _ : state) benchmark::DoNotOptimize(romanise_cp437(name, len, out, sizeof out));
    state.SetLabel(name);
}
BENCHMARK(BM_RomaniseName)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace
