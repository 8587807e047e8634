// The store of whole lives: reading one person's whole life from the store
// that a conversion of the generated file of 30,000 persons wrote, persons
// taken in an order that jumps about the file, as a user going from one
// relative to another does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gedcom_generate.h"
#include "lives/lives.h"

namespace {

std::filesystem::path bench_base() {
    return std::filesystem::temp_directory_path() / ("ks_bench_lives_" + std::to_string(getpid()));
}

// The benchmark runs several times over one conversion, removed as the program ends.
void remove_conversion() {
    std::error_code ec;
    std::filesystem::remove_all(bench_base(), ec);
}

// The database directory that the program's conversion made, "" when none.
const std::string& converted_dir() {
    static std::string dir = [] {
        std::filesystem::path base = bench_base();
        std::filesystem::create_directories(base);
        std::atexit(remove_conversion);
        std::string ged = (base / "LIVES.GED").string();
        std::string command = std::string(KS_BINARY) + " --convert " + ged + " --into " + base.string() + " >/dev/null";
        if (generate_gedcom(ged.c_str(), 30000, 10000) != 0 || std::system(command.c_str()) != 0) return std::string();
        return (base / "LIVES0").string();
    }();
    return dir;
}

void BM_lives_read_person(benchmark::State& state) {
    if (converted_dir().empty() || !lives_open(converted_dir().c_str())) {
        state.SkipWithError("no store was converted");
        return;
    }
    lives_record life;
    uint32_t id = 1;
    for (auto _ : state) {
        id = (id * 7919 + 13) % 30000 + 1;
        if (!lives_read_person(id, &life)) {
            state.SkipWithError("a person is missing");
            break;
        }
        benchmark::DoNotOptimize(life);
    }
    lives_close();
}

}  // namespace

BENCHMARK(BM_lives_read_person)->Unit(benchmark::kMicrosecond);
