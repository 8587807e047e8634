// Fuzz target: any bytes as a GEDCOM file. Looks for its header as the reader
// does before it reads a file, then previews and converts it whatever the
// answer; the database made must then pass the tree checker in each of its
// three indexes, and its record files must hold whole records.
#include <cstdlib>
#include <filesystem>

#include "db/database.h"
#include "fuzz_support.h"
#include "gedcom/gedcom.h"
#include "index/index_check.h"

static void read_as(int mode, const std::string& ged) {
    FILE* f = dos_fopen(ged.c_str(), "rb");
    if (!f) return;
    ged_starts_with_head(f);
    preview_mode = mode;
    if (mode) preview_names_begin();
    ged_read_file(f);
    std::fclose(f);
    if (mode) preview_names_end();
}

// A fault the checker finds is a finding: the run stops with it.
static void expect_sound(const std::string& host, int dups) {
    const std::string fault = index_check_file(host.c_str(), dups);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s: %s\n", host.c_str(), fault.c_str());
        std::abort();
    }
}

static void expect_whole(const std::string& host, std::uintmax_t record) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(host, ec);
    if (!ec && size % record != 0) {
        std::fprintf(stderr, "%s: %ju bytes, not whole records\n", host.c_str(), size);
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_drive();
    fuzz::write_file(fuzz::drive_c() + "/T.GED", data, size);
    fuzz::run_headless([] { read_as(1, "C:\\T.GED"); });
    dos_mkdir("T0");
    preview_mode = 0;
    if (database_create_files("T0")) fuzz::run_headless([] { read_as(0, "C:\\T.GED"); });
    database_finish();
    const std::string dir = fuzz::drive_c() + "/T0/";
    expect_sound(dir + "ind.idx", 1);
    expect_sound(dir + "fam.idx", 1);
    expect_sound(dir + "lnames.idx", 0);
    expect_whole(dir + "indiv.dta", INDIV_REC_SIZE);
    expect_whole(dir + "families.dta", FAM_REC_SIZE);
    return 0;
}
