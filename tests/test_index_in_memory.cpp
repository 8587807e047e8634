// Index engine, files built in memory: the same work on files held as an
// image and on files read and written directly gives the same results and
// the same bytes, with one write per file instead of one per block; a
// failed write at close is reported as any failed write is; an image that
// cannot grow goes on as direct writes; a discarded image is never written.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "gedcom_generate.h"
#include "index/index.h"
#include "index/index_internal.h"
#include "index_test_support.h"
#include "small_disk.h"

namespace {

std::string temp_path(const std::string& name) { return index_test::temp_path("ks_index_mem_", name); }
using index_test::file_bytes;
using index_test::file_size;
using index_test::make_entry;

std::vector<std::string> error_lines;
void keep_line(const char* line) { error_lines.emplace_back(line); }

struct error_capture {
    error_capture() {
        error_lines.clear();
        index_error_writer = keep_line;
    }
    ~error_capture() { index_error_writer = nullptr; }
};

// What a workload saw: every result and every entry read back.
using trace = std::vector<long>;

void note(trace& t, int result, const index_entry& e) {
    t.push_back(result);
    t.push_back(e.data);
    for (const char* k = e.key; *k; ++k) t.push_back(*k);
}

std::string id_key(int n) { return std::to_string(n); }
std::string name_key(std::mt19937& rng) {
    std::string s(1, static_cast<char>('A' + rng() % 26));
    for (unsigned len = 3 + rng() % 9; s.size() < len;) s += static_cast<char>('a' + rng() % 26);
    return s;
}

// Ids in rising order, as a conversion adds them, then a find of each.
void rising_ids(index_handle* h, trace& t) {
    for (int id = 1; id <= 6000; ++id) {
        index_entry e = make_entry(id_key(id), id * 114);
        t.push_back(index_add(&e, h));
    }
    for (int id = 1; id <= 6000; id += 7) {
        index_entry e = make_entry(id_key(id));
        note(t, index_find(&e, h), e);
    }
}

// Names in random order without duplicates, then every third deleted
// (merges, borrows and freed blocks) and more added into the freed blocks.
void names_with_deletes(index_handle* h, trace& t) {
    std::mt19937 rng(77);
    std::vector<std::string> added;
    for (int i = 0; i < 3000; ++i) {
        added.push_back(name_key(rng));
        index_entry e = make_entry(added.back(), i);
        t.push_back(index_add(&e, h));
    }
    for (size_t i = 0; i < added.size(); i += 3) {
        index_entry e = make_entry(added[i]);
        t.push_back(index_delete(&e, h));
    }
    for (int i = 0; i < 1500; ++i) {
        index_entry e = make_entry(name_key(rng) + "z", i);
        t.push_back(index_add(&e, h));
    }
    index_entry e = make_entry("");
    index_first(h);
    while (true) {
        const int r = index_next(&e, h);
        note(t, r, e);
        if (r != 1) break;
    }
}

// Long keys in falling order, so that every add lands in the first leaf.
void falling_long_keys(index_handle* h, trace& t) {
    for (int n = 2500; n > 0; --n) {
        index_entry e = make_entry("K" + std::to_string(100000 + n) + std::string(70, 'x'), n);
        t.push_back(index_add(&e, h));
    }
    index_entry e = make_entry("K1012");
    note(t, index_find_ge(&e, h), e);
}

using workload = void (*)(index_handle*, trace&);

// The three indexes of a conversion side by side through the shared cache:
// a slot reused for one file writes back a changed block of another.
trace run_side_by_side(const std::string& tag, bool in_memory, std::vector<std::vector<uint8_t>>* files) {
    trace t;
    index_handle h[3];
    std::string paths[3];
    for (int i = 0; i < 3; ++i) {
        paths[i] = temp_path(tag + std::to_string(i) + ".idx");
        EXPECT_EQ(index_create(paths[i].c_str(), &h[i], i < 2 ? 1 : 0), 1);
        if (in_memory) { EXPECT_EQ(index_build_in_memory(&h[i]), 1); }
    }
    std::mt19937 rng(3);
    for (int n = 1; n <= 5000; ++n) {
        index_entry p = make_entry(id_key(n), n);
        t.push_back(index_add(&p, &h[0]));
        if (n % 3 == 0) {
            index_entry f = make_entry(id_key(n / 3), n);
            t.push_back(index_add(&f, &h[1]));
        }
        index_entry l = make_entry(name_key(rng));
        t.push_back(index_add(&l, &h[2]));
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(index_close(&h[i]), 1);
        EXPECT_EQ(index_abandoned, 0);
        files->push_back(file_bytes(paths[i]));
        std::remove(paths[i].c_str());
    }
    return t;
}

struct one_file_run {
    trace seen;
    std::vector<uint8_t> bytes;
    long writes_after_create;
    long reads_after_create;
};

one_file_run run_one(workload w, int dups, bool in_memory, const std::string& tag) {
    one_file_run r;
    const std::string path = temp_path(tag);
    index_handle h;
    EXPECT_EQ(index_create(path.c_str(), &h, dups), 1);
    if (in_memory) { EXPECT_EQ(index_build_in_memory(&h), 1); }
    const index_file_calls before = index_calls;
    w(&h, r.seen);
    EXPECT_EQ(index_close(&h), 1);
    EXPECT_EQ(index_abandoned, 0);
    r.writes_after_create = index_calls.writes - before.writes;
    r.reads_after_create = index_calls.reads - before.reads;
    r.bytes = file_bytes(path);
    std::remove(path.c_str());
    return r;
}

struct image_max_guard {
    explicit image_max_guard(int32_t max) { index_image_max = max; }
    ~image_max_guard() { index_image_max = INT32_MAX; }
};

}  // namespace

TEST(IndexInMemory, SameResultsAndBytesWithOneWrite) {
    const struct {
        const char* name;
        workload work;
        int dups;
        int32_t image_max;  // below the file's size: the image gives way to direct writes
    } cases[] = {
        {"rising ids", rising_ids, 1, INT32_MAX},
        {"names with deletes", names_with_deletes, 0, INT32_MAX},
        {"falling long keys", falling_long_keys, 0, INT32_MAX},
        {"rising ids, image too small", rising_ids, 1, 40 * 1024},
        {"names, image too small", names_with_deletes, 0, 20 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const one_file_run direct = run_one(c.work, c.dups, false, "direct.idx");
        one_file_run held;
        {
            image_max_guard max(c.image_max);
            held = run_one(c.work, c.dups, true, "held.idx");
        }
        EXPECT_EQ(held.seen, direct.seen);
        ASSERT_GT(direct.bytes.size(), 40u * 1024);
        EXPECT_TRUE(held.bytes == direct.bytes) << held.bytes.size() << " bytes against " << direct.bytes.size();
        if (c.image_max == INT32_MAX) {
            EXPECT_EQ(held.writes_after_create, 1);
            EXPECT_EQ(held.reads_after_create, 0);
        } else {
            // The image up to its limit in one write, then each block as it goes.
            EXPECT_GT(held.writes_after_create, 1);
            EXPECT_LT(held.writes_after_create, direct.writes_after_create);
        }
        EXPECT_GT(direct.writes_after_create, static_cast<long>(direct.bytes.size() / INDEX_BLOCK_SIZE));
    }
}

TEST(IndexInMemory, SharedCacheWritesOtherFilesIntoTheirImages) {
    std::vector<std::vector<uint8_t>> direct_files, held_files;
    const trace direct = run_side_by_side("direct", false, &direct_files);
    const long writes_before = index_calls.writes;
    const trace held = run_side_by_side("held", true, &held_files);
    EXPECT_EQ(held, direct);
    ASSERT_EQ(held_files.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(held_files[i] == direct_files[i]) << "file " << i;
    EXPECT_EQ(index_calls.writes - writes_before, 3 + 3) << "a header at each create, an image at each close";
}

TEST(IndexInMemory, FailedWriteAtCloseIsReported) {
    error_capture capture;
    const std::string path = temp_path("badfd.idx");
    index_handle h;
    ASSERT_EQ(index_create(path.c_str(), &h, 1), 1);
    ASSERT_EQ(index_build_in_memory(&h), 1);
    trace seen;
    rising_ids(&h, seen);
    EXPECT_EQ(index_abandoned, 0);
    // The descriptor now names a file open for reading only.
    const int read_only = open("/dev/null", O_RDONLY);
    ASSERT_GE(read_only, 0);
    ASSERT_EQ(dup2(read_only, h.fd), h.fd);
    close(read_only);
    EXPECT_EQ(index_close(&h), 1);
    EXPECT_EQ(index_abandoned, 1);
    EXPECT_EQ(index_io_errno, EBADF);
    EXPECT_EQ(error_lines, std::vector<std::string>{"\n  ERROR WHILE WRITING FILE - Record Number 0\n"});
    EXPECT_EQ(file_size(path), INDEX_HEADER_SIZE) << "nothing but the header reached the file";
    std::remove(path.c_str());
}

TEST(IndexInMemory, FullDiskAtCloseNamesTheBlockWhereTheWriteStopped) {
    small_disk disk;
    if (!disk.mount_kib(64)) GTEST_SKIP() << disk.why_not;
    error_capture capture;
    const std::string path = (disk.dir / "ind.idx").string();
    index_handle h;
    ASSERT_EQ(index_create(path.c_str(), &h, 1), 1);
    ASSERT_EQ(index_build_in_memory(&h), 1);
    trace seen;
    rising_ids(&h, seen);
    EXPECT_EQ(index_abandoned, 0) << "nothing is written before the close";
    EXPECT_EQ(index_close(&h), 1);
    EXPECT_EQ(index_abandoned, 1);
    EXPECT_EQ(index_io_errno, ENOSPC);
    ASSERT_EQ(error_lines.size(), 1u);
    long offset = -1;
    ASSERT_EQ(std::sscanf(error_lines[0].c_str(), "\n  ERROR WHILE WRITING FILE - Record Number %ld", &offset), 1)
        << error_lines[0];
    const long on_disk = file_size(path);
    EXPECT_GE(offset, INDEX_HEADER_SIZE);
    EXPECT_EQ((offset - INDEX_HEADER_SIZE) % INDEX_BLOCK_SIZE, 0);
    EXPECT_LE(offset, on_disk) << "the block named is the one the disk could not hold";
    EXPECT_GT(offset + INDEX_BLOCK_SIZE, on_disk);
}

TEST(IndexInMemory, DiscardedImageIsNeverWrittenAndItsPlaceIsFreed) {
    const std::string path = temp_path("discard.idx");
    // More rounds than a conversion holds images at once.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        index_handle h;
        ASSERT_EQ(index_create(path.c_str(), &h, 1), 1);
        ASSERT_EQ(index_build_in_memory(&h), 1);
        trace seen;
        rising_ids(&h, seen);
        const long writes = index_calls.writes;
        EXPECT_EQ(index_discard(&h), 1);
        EXPECT_EQ(index_calls.writes, writes);
        EXPECT_EQ(file_size(path), INDEX_HEADER_SIZE);
    }
    std::remove(path.c_str());
}

TEST(IndexInMemory, OnlyAFileHoldingItsHeaderAloneIsTakenUp) {
    const std::string path = temp_path("grown.idx");
    index_handle h;
    ASSERT_EQ(index_create(path.c_str(), &h, 1), 1);
    trace seen;
    rising_ids(&h, seen);
    EXPECT_EQ(index_build_in_memory(&h), 0) << "blocks are already in the file";
    ASSERT_EQ(index_close(&h), 1);
    ASSERT_EQ(index_open(path.c_str(), &h, 1), 1);
    EXPECT_EQ(index_build_in_memory(&h), 0);
    index_entry e = make_entry("6001", 1);
    const long writes = index_calls.writes;
    EXPECT_EQ(index_add(&e, &h), 1);
    EXPECT_EQ(index_close(&h), 1);
    EXPECT_GT(index_calls.writes, writes);
    std::remove(path.c_str());
}

// A conversion builds its three indexes in memory: each index file gets its
// header when created and its whole image when closed, as strace counts the
// writes, where written directly they took hundreds.
TEST(IndexInMemory, ConversionWritesEachIndexTwice) {
    if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    const std::filesystem::path dir = temp_path("conversion");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "into");
    ASSERT_EQ(generate_gedcom((dir / "GEN.GED").c_str(), 3000, 1000), 0);
    const std::filesystem::path log = dir / "calls.log";
    // A sanitizer's leak check cannot run under strace: it is left out there.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 strace -f -e trace=openat,pwrite64 -o '" + log.string() +
                            "' " + KS_BINARY + " --convert '" + (dir / "GEN.GED").string() + "' --into '" +
                            (dir / "into").string() + "' >/dev/null 2>&1 </dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // Descriptor of each index file as opened, and the writes made through it.
    std::ifstream in(log);
    std::string line;
    std::map<std::string, std::string> index_of_fd;
    std::map<std::string, int> writes;
    while (std::getline(in, line)) {
        const size_t call = line.find("openat(");
        if (call != std::string::npos && line.find(".idx\"") != std::string::npos) {
            const size_t eq = line.rfind("= ");
            const size_t name_end = line.find(".idx\"");
            const size_t name_start = line.rfind('/', name_end) + 1;
            index_of_fd[line.substr(eq + 2)] = line.substr(name_start, name_end - name_start);
        }
        const size_t write = line.find("pwrite64(");
        if (write != std::string::npos) {
            const std::string fd = line.substr(write + 9, line.find(',', write) - write - 9);
            if (index_of_fd.count(fd)) writes[index_of_fd[fd]]++;
        }
    }
    EXPECT_EQ(writes, (std::map<std::string, int>{{"fam", 2}, {"ind", 2}, {"lnames", 2}}));
    std::filesystem::remove_all(dir);
}
