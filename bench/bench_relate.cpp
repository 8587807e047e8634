// Naming how two persons of the demo family are related, in the detail
// report's short form, and printing the ancestor list, over a converted database.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "db/database.h"
#include "gedcom/gedcom.h"
#include "platform/dos/dos.h"
#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/printer/printer.h"
#include "relate/relate.h"
#include "ui/output.h"

namespace {

constexpr int DEMO_PERSONS = 62;

// Converts demo/DEMO.GED into a fresh drive C: and leaves the database open,
// with a window for the words; the drive's host directory, "" on failure.
std::string open_demo_database() {
    char tmpl[] = "/tmp/ks_bench_relate_XXXXXX";
    if (!mkdtemp(tmpl)) return "";
    std::filesystem::path root = tmpl;
    std::filesystem::copy_file(KS_SOURCE_DIR "/demo/DEMO.GED", root / "DEMO.GED");
    headless_start();
    dos_reset();
    dos_mount(2, root.c_str());
    dos_set_drive(2);
    preview_mode = 0;
    dos_mkdir("DEMO0");
    if (!database_create_files("DEMO0")) return "";
    FILE* f = dos_fopen("C:\\DEMO.GED", "rb");
    if (!f) return "";
    int read = ged_read_file(f);
    std::fclose(f);
    close_database(0);
    if (read != 0 || dos_chdir("DEMO0") != 0 || database_open_files() != 0) return "";
    win_open(6, 0, 23, 79, 0, 23, 30);
    output_route = 0;
    return root.string();
}

void close_demo_database(const std::string& root) {
    close_database(0);
    dos_reset();
    std::filesystem::remove_all(root);
}

// Every ordered pair of the demo's persons, one pair per iteration.
void BM_relate_demo_pairs_detail_form(benchmark::State& state) {
    std::string root = open_demo_database();
    if (root.empty()) {
        state.SkipWithError("the demo family could not be converted");
        return;
    }
    int first = 1, second = 1;
    for (auto _ : state) {
        relate_persons(first, second, RELATE_DETAIL);
        if (++second > DEMO_PERSONS) {
            second = 1;
            first = first % DEMO_PERSONS + 1;
        }
        win_clear(30);
    }
    close_demo_database(root);
}

// The ancestor list of each person in turn, printed to /dev/null.
void BM_relate_demo_ancestor_list(benchmark::State& state) {
    std::string root = open_demo_database();
    if (root.empty()) {
        state.SkipWithError("the demo family could not be converted");
        return;
    }
    setenv("KINSCRIBE_PRINTER", "/dev/null", 1);
    output_route = 2;
    int person = 1;
    for (auto _ : state) {
        trace_ancestors(person, RELATE_ANCESTORS);
        person = person % DEMO_PERSONS + 1;
    }
    output_route = 0;
    printer_close();
    unsetenv("KINSCRIBE_PRINTER");
    close_demo_database(root);
}

}  // namespace

BENCHMARK(BM_relate_demo_pairs_detail_form)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_relate_demo_ancestor_list)->Unit(benchmark::kMicrosecond);
