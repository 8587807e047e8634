// The GEDCOM reader on a generated file of 30,000 persons and 10,000
// families: a full conversion into a new database, a preview, and the floor,
// which reads the same lines and does nothing else; and a subject search over
// the converted database. A smaller file of a tenth the
// size shows whether the peak memory grows with the file. The conversion as a
// user starts it, one cold process of the program each time, is the figure to
// quote: a conversion repeated in one process keeps tables warm that a single
// one never sees.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "db/database.h"
#include "gedcom/gedcom.h"
#include "gedcom_generate.h"
#include "search/match_list.h"
#include "search/metaphone.h"
#include "search/name_match.h"
#include "search/search_filters.h"
#include "search/subject_search.h"

namespace {

struct bench_files {
    std::string dir;
    std::string large, small;
    std::string wide;  // the large file in UTF-16
};

// The file's bytes, ASCII, as UTF-16 LE behind a byte order mark.
int write_utf16_copy(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    FILE* out = std::fopen(to.c_str(), "wb");
    int result = in && out ? 0 : -1;
    if (out) std::fputs("\xFF\xFE", out);
    for (int c; in && out && (c = std::fgetc(in)) != EOF;) {
        std::fputc(c, out);
        std::fputc(0, out);
    }
    if (in) std::fclose(in);
    if (out && std::fclose(out) != 0) result = -1;
    return result;
}

const bench_files& files() {
    static bench_files f = [] {
        bench_files b;
        b.dir = (std::filesystem::temp_directory_path() / ("ks_bench_gedcom_" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(b.dir);
        b.large = b.dir + "/LARGE.GED";
        b.small = b.dir + "/SMALL.GED";
        b.wide = b.dir + "/WIDE.GED";
        if (generate_gedcom(b.large.c_str(), 30000, 10000) != 0 || generate_gedcom(b.small.c_str(), 3000, 1000) != 0 ||
            write_utf16_copy(b.large, b.wide) != 0)
            std::fprintf(stderr, "cannot write the benchmark files in %s\n", b.dir.c_str());
        static std::string doomed = b.dir;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(doomed, ec);
        });
        return b;
    }();
    return f;
}

long peak_rss_kb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void mount_bench_drive() {
    dos_reset();
    dos_mount(2, files().dir.c_str());
    dos_set_drive(2);
}

ged_input floor_input;

void BM_gedcom_floor(benchmark::State& state) {
    const char* path = state.range(0) ? files().large.c_str() : files().small.c_str();
    long lines = 0;
    for (auto _ : state) {
        FILE* f = std::fopen(path, "rb");
        ged_input_open(&floor_input, f);
        char line[GED_TEXT_MAX + 1];
        lines = 0;
        while (ged_read_line(&floor_input, line) >= 0) ++lines;
        benchmark::DoNotOptimize(line[0]);
        std::fclose(f);
    }
    state.counters["lines"] = static_cast<double>(lines);
}

// Removes the database directory of the previous iteration, outside the
// timing: a user's conversion always makes a new directory.
void remove_bench_dir(benchmark::State& state, const char* dir) {
    state.PauseTiming();
    char host[4096];
    if (dos_host_path(dir, false, host, sizeof host) == 0) {
        std::error_code ec;
        std::filesystem::remove_all(host, ec);
    }
    state.ResumeTiming();
}

// Converts the small or the large file into BENCH0 at each iteration; with
// committed, as the reader makes it: built in a temporary directory, every
// file synced, the manifest (each file's CRC-32) written and the directory
// renamed into place, so that the difference is the cost of all or nothing.
void convert_each_time(benchmark::State& state, bool committed) {
    mount_bench_drive();
    const char* ged = state.range(0) ? "LARGE.GED" : "SMALL.GED";
    const char* dir = "BENCH0";
    preview_mode = 0;
    for (auto _ : state) {
        remove_bench_dir(state, dir);
        bool made = committed ? database_stage_begin(dir, ged, false) && database_create_files_at(database_stage_dir())
                              : dos_mkdir(dir) == 0 && database_create_files(dir);
        if (!made) {
            state.SkipWithError("cannot create the database files");
            break;
        }
        FILE* f = dos_fopen(ged, "rb");
        ged_read_file(f);
        std::fclose(f);
        if (!committed) {
            close_database(0);
        } else if (database_finish() != 0) {
            state.SkipWithError("the database was not made");
            break;
        }
    }
    state.counters["persons"] = count_individuals;
    state.counters["families"] = count_families;
    state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb());
}

void BM_gedcom_convert(benchmark::State& state) { convert_each_time(state, false); }
void BM_gedcom_convert_committed(benchmark::State& state) { convert_each_time(state, true); }

// The same conversion in the reader's thread alone: the records stored at once.
void BM_gedcom_convert_one_thread(benchmark::State& state) {
    database_store_in_thread = false;
    BM_gedcom_convert(state);
    database_store_in_thread = true;
}

// Runs the program with the arguments, its output thrown away; its exit status, -1 when it cannot run.
int run_program(const char* const* args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int started = posix_spawn(&pid, args[0], &actions, nullptr, const_cast<char* const*>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started != 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One cold conversion, as a user starts it: a process of the program for
// each, into a new directory; the large file in ASCII (0) or UTF-16 (1).
void BM_gedcom_convert_process(benchmark::State& state) {
    const std::string& ged = state.range(0) ? files().wide : files().large;
    const std::string into = files().dir + "/PROCESS";
    const char* args[] = {KS_BINARY, "--convert", ged.c_str(), "--into", into.c_str(), nullptr};
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        std::filesystem::remove_all(into, ec);
        std::filesystem::create_directories(into, ec);
        state.ResumeTiming();
        if (run_program(args) != 0) {
            state.SkipWithError("the conversion failed");
            break;
        }
    }
}

// The program's start and end alone: --version.
void BM_start_up_process(benchmark::State& state) {
    const char* args[] = {KS_BINARY, "--version", nullptr};
    for (auto _ : state)
        if (run_program(args) != 0) {
            state.SkipWithError("kinscribe --version failed");
            break;
        }
}

void BM_gedcom_preview(benchmark::State& state) {
    mount_bench_drive();
    preview_mode = 1;
    for (auto _ : state) {
        preview_names_begin();
        FILE* f = dos_fopen("LARGE.GED", "rb");
        ged_read_file(f);
        std::fclose(f);
        preview_names_end();
    }
    preview_mode = 0;
    state.counters["last_names"] = count_last_names;
    state.counters["peak_rss_kb"] = static_cast<double>(peak_rss_kb());
}

// Converts the large file once into the directory SEARCH, for the search.
bool search_database_made() {
    static bool made = [] {
        mount_bench_drive();
        preview_mode = 0;
        if (dos_mkdir("SEARCH") != 0 || !database_create_files("SEARCH")) return false;
        FILE* f = dos_fopen("LARGE.GED", "rb");
        if (!f) return false;
        ged_read_file(f);
        std::fclose(f);
        close_database(0);
        return true;
    }();
    return made;
}

// A name search that no person matches: every one of the 30,000 persons is
// read from indiv.dta in id order and compared, the whole cost of a search
// before the first offer.
void BM_subject_search_no_match(benchmark::State& state) {
    if (!search_database_made() || dos_chdir("SEARCH") != 0 || database_open_files() != 0) {
        state.SkipWithError("cannot open the converted database");
        return;
    }
    split_words("Zzyzx");
    const int typed_words = word_count;
    metaphone(name_words[0], surname_key, METAPH_GENERATE);
    // The other keys, as the search makes them: Soundex and compound surnames.
    begin_name_match();
    make_other_keys(name_words[0]);
    int found = 0;
    for (auto _ : state) {
        records_read = 0;
        index_first(&ind_index);
        found = next_candidate(index_next(&person_entry, &ind_index), false, typed_words);
    }
    if (found != 0 || records_read != 30000)
        state.SkipWithError("the search did not read every person without a match");
    state.counters["records"] = records_read;
    close_database(0);
    dos_chdir("\\");
}

// The commonest last name of the open database, found by a walk of its own.
std::string commonest_surname() {
    std::map<std::string, int> counts;
    index_first(&ind_index);
    while (index_next(&person_entry, &ind_index) == 1)
        if (read_person_at(person_entry.data) == 1) ++counts[cur_person.surname];
    std::string best;
    for (const auto& [name, n] : counts)
        if (best.empty() || n > counts[best]) best = name;
    return best;
}

// Times the list of every match of the search set up, its entries built and
// freed; skipped when nobody matched.
void time_match_list(benchmark::State& state, int typed_words) {
    static int ids[MATCH_LIST_MAX];
    int listed = 0;
    for (auto _ : state) {
        char** entries = match_entries(typed_words, ids, &listed);
        if (!entries) {
            state.SkipWithError("no memory for the list");
            return;
        }
        free_match_entries(entries, listed);
    }
    if (listed == 0) state.SkipWithError("the search matched nobody");
    state.counters["listed"] = listed;
}

// L at the question on the commonest last name of 30,000 persons: the walk
// that finds every match and the list's entries, name, years and birth place.
void BM_match_list_commonest_surname(benchmark::State& state) {
    if (!search_database_made() || dos_chdir("SEARCH") != 0 || database_open_files() != 0) {
        state.SkipWithError("cannot open the converted database");
        return;
    }
    std::string surname = commonest_surname();
    split_words(surname.c_str());
    begin_name_match();
    const int typed_words = word_count;
    metaphone(name_words[0], surname_key, METAPH_GENERATE);
    make_other_keys(name_words[0]);
    time_match_list(state, typed_words);
    close_database(0);
    dos_chdir("\\");
}

// The large file converted as the program converts it, with the store of
// whole lives, into the directory PLACES, for the place search.
bool places_database_made() {
    static bool made = [] {
        mount_bench_drive();
        preview_mode = 0;
        if (!database_stage_begin("PLACES", "LARGE.GED", false) || !database_create_files_at(database_stage_dir()))
            return false;
        FILE* f = dos_fopen("LARGE.GED", "rb");
        if (!f) return false;
        ged_read_file(f);
        std::fclose(f);
        return database_finish() == 0;
    }();
    return made;
}

// A place search of 30,000 persons, "in County 7": every person's events read
// from the store, and the list of those with one at such a place.
void BM_place_search(benchmark::State& state) {
    if (!places_database_made() || dos_chdir("PLACES") != 0 || database_open_files() != 0) {
        state.SkipWithError("cannot open the converted database");
        return;
    }
    char name[NAME_LINE_SIZE];
    take_search_filters("in County 7", name, sizeof name);
    split_words(name);
    begin_name_match();
    name_match_by = NAME_BY_NOTHING;
    time_match_list(state, 0);
    close_database(0);
    dos_chdir("\\");
}

}  // namespace

// Small before large, so that the peak memory after each tells whether it grows.
BENCHMARK(BM_gedcom_floor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_gedcom_convert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_gedcom_convert_committed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_gedcom_convert_one_thread)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_gedcom_convert_process)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_start_up_process)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_gedcom_preview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_subject_search_no_match)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_match_list_commonest_surname)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_place_search)->Unit(benchmark::kMillisecond);
