// Starting on a GEDCOM file named on the command line, headless: a file whose
// time lies ahead of the clock still opens the database just made from it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/dos/dos.h"
#include "platform/term/headless.h"
#include "platform/term/term.h"
#include "shell/shell.h"

namespace fs = std::filesystem;

namespace {

bool screen_has(const std::string& text) {
    for (int r = 0; r < 25; ++r)
        if (headless_row(r).find(text) != std::string::npos) return true;
    return false;
}

struct StartPath : ::testing::Test {
    fs::path root;
    void SetUp() override {
        char tmpl[] = "/tmp/ks_start_XXXXXX";
        root = mkdtemp(tmpl);
        dos_reset();
    }
    void TearDown() override {
        headless_start();
        start_up_first = nullptr;
        dos_reset();
        fs::remove_all(root);
    }
};

}  // namespace

TEST_F(StartPath, AFileFromTheFutureOpensWhatItsConversionMade) {
    fs::path file = root / "later.ged";
    std::ofstream(file, std::ios::binary) << "0 HEAD\r\n0 @I1@ INDI\r\n1 NAME Ann /Lee/\r\n0 TRLR\r\n";
    fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::hours(24));
    ASSERT_EQ(start_path_prepare(file.c_str()), 0);
    headless_start();
    headless_keys({'x'});  // the reader's last key; then the name prompt waits
    EXPECT_THROW(start_up(0, nullptr), headless_out_of_keys);
    EXPECT_TRUE(fs::is_regular_file(root / "LATER0" / "indiv.dta"));
    EXPECT_TRUE(screen_has("Enter subject's name:"));
}

TEST_F(StartPath, PathsThatCannotBeOpenedAreRefusedBeforeTheScreen) {
    EXPECT_EQ(start_path_prepare((root / "missing.ged").c_str()), 1);
    EXPECT_EQ(start_up_first, nullptr);
    EXPECT_EQ(start_path_prepare("/dev/null"), 1) << "not a regular file";
}
