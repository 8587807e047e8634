// Index engine on damaged files: every damage gives the read error line with
// the block's offset, the operation is abandoned, nothing crashes and nothing
// is written to the file. Also the limit of 8 levels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "index/index.h"
#include "index_test_support.h"
#include "index/index_check.h"
#include "index/index_internal.h"

namespace {

// Builds index files as byte images, changes chosen bytes and runs the engine on the result. The
// damage tests share one sound image, made once through the engine itself; each takes a copy,
// spoils it, writes it to a temporary path and opens that. The depth tests need no engine to build
// their trees: deep_file lays out blocks by hand. Standard output is captured around the engine
// calls because error lines are printed there, and files are compared after index_close, so a
// write made as late as the close would still show.
std::string temp_path(const std::string& name) { return index_test::temp_path("ks_index_damage_", name); }
using index_test::make_entry;

using bytes = std::vector<uint8_t>;

bytes read_file(const std::string& path) { return index_test::file_bytes(path); }

// Mode wb truncates, which matters because the damage cases reuse one path with images of
// different lengths.
void write_file(const std::string& path, const bytes& b) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!b.empty()) { ASSERT_EQ(std::fwrite(b.data(), 1, b.size(), f), b.size()); }
    std::fclose(f);
}

// Zero padding makes text order equal numeric order. Each key is 60 characters, so an entry takes
// 4 + 4 + 60 + 1 = 69 bytes and 14 of them (966 bytes) fit in the 1014 a block offers; a few adds
// are enough for a second level.
std::string key_of(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "K%06d", i);
    std::string k = buf;
    k.resize(60, 'x');
    return k;
}

// A sound two-level index: the root with one entry, its left leaf at 2054
// and the right leaf at 1030.
const bytes& two_level_file(int* count) {
    // Built on the first call and kept for later ones. Callers get a const reference and must copy
    // it before damaging anything.
    static bytes image;
    static int n = 0;
    if (image.empty()) {
        const std::string path = temp_path("base.idx");
        index_handle h;
        EXPECT_EQ(index_create(path.c_str(), &h, 1), 1);
        // Keys go in ascending with data equal to their number, so on return the file holds
        // key_of(0) to key_of(n - 1) and n itself is unused.
        while (h.height < 2) {
            index_entry e = make_entry(key_of(n), n);
            index_add(&e, &h);
            n++;
        }
        index_close(&h);
        image = read_file(path);
    }
    *count = n;
    return image;
}

void put32(bytes& b, size_t off, int32_t v) { ix_put32(b.data() + off, v); }
void put16(bytes& b, size_t off, int v) { ix_put16(b.data() + off, v); }

// Makes the leaf at off an inner block whose every child is child.
void point_children(bytes& b, size_t off, int32_t child) {
    // The link at offset 6 precedes the first entry; the loop then overwrites the link that opens
    // each entry. Keys are untouched, so their lengths still lead to the next entry: 8 bytes of
    // link and data, the text, and its terminator.
    put32(b, off + 6, child);
    const int used = ix_get16(b.data() + off + 4);
    for (int pos = 0; pos < used;) {
        put32(b, off + 10 + pos, child);
        pos += static_cast<int>(std::strlen(reinterpret_cast<const char*>(b.data() + off + 10 + pos + 8))) + 9;
    }
}

struct damage_case {
    const char* name;
    std::function<void(bytes&)> damage;
    long offset;  // the offset the error line names
};

std::string read_error(long offset) {
    return "\n  ERROR WHILE READING FILE - Record Number " + std::to_string(offset) + "\n";
}

}  // namespace

TEST(IndexDamage, EachDamageGivesTheErrorLineAndWritesNothing) {
    int count = 0;
    const bytes& base = two_level_file(&count);
    // 1030 bytes of header, which contain the root, plus two blocks of 1024. The fixed offsets in
    // the cases below rely on this layout.
    ASSERT_EQ(base.size(), 3078u);
    // The expected offset is not always where the bytes were changed. A child link that leads
    // nowhere valid is reported against the block holding it (0, the root), while a bad free list
    // is reported with the offset it points to.
    const damage_case cases[] = {
        {"empty file", [](bytes& b) { b.clear(); }, 0},
        {"truncated header", [](bytes& b) { b.resize(700); }, 0},
        {"truncated: left leaf missing", [](bytes& b) { b.resize(2054 + 300); }, 0},
        {"used above 1014 in a leaf", [](bytes& b) { put16(b, 1030 + 4, 1015); }, 1030},
        {"used above 1014 in the root", [](bytes& b) { put16(b, 4, 2000); }, 0},
        {"negative used", [](bytes& b) { put16(b, 2054 + 4, -4); }, 2054},
        {"key without terminator in a leaf",
         [](bytes& b) {
             const int used = ix_get16(b.data() + 2054 + 4);
             // The last used byte is the final key's terminator; replacing it makes that key run
             // past the used area.
             b[2054 + 10 + used - 1] = 'Z';
         },
         2054},
        {"key without terminator in the root", [](bytes& b) { b[10 + ix_get16(b.data() + 4) - 1] = 'Z'; }, 0},
        {"key longer than 99 characters",
         [](bytes& b) {
             // One leaf entry whose key runs 120 characters up to used.
             std::memset(b.data() + 1030 + 10 + 8, 'Q', 120);
             b[1030 + 10 + 8 + 120] = 0;
             put32(b, 1030 + 10, -1);
             // 8 + 120 + 1 = 129, so the entry ends exactly at used and only the key's length is
             // wrong.
             put16(b, 1030 + 4, 129);
         },
         1030},
        {"child offset beyond the end", [](bytes& b) { put32(b, 10, 1030 + 40 * 1024); }, 0},
        {"child offset off a block boundary", [](bytes& b) { put32(b, 6, 2055); }, 0},
        {"self is not the block's offset", [](bytes& b) { put32(b, 1030, 2054); }, 1030},
        {"freed block in the tree", [](bytes& b) { put32(b, 1030 + 6, -2); }, 1030},
        {"cycle of one block", [](bytes& b) { point_children(b, 1030, 1030); }, 1030},
        {"cycle of two blocks",
         [](bytes& b) {
             // Going down the left side visits 0, 2054, 1030 and then 2054 again, the offset
             // expected here.
             point_children(b, 1030, 2054);
             point_children(b, 2054, 1030);
         },
         2054},
        {"leaf and inner links mixed", [](bytes& b) { put32(b, 2054 + 10, 1030); }, 2054},
        {"free list through a live block", [](bytes& b) { put32(b, 1024, 1030); }, 1030},
        {"free list beyond the end", [](bytes& b) { put32(b, 1024, 1030 + 7 * 1024); }, 1030 + 7 * 1024},
    };
    for (const damage_case& c : cases) {
        SCOPED_TRACE(c.name);
        bytes image = base;
        c.damage(image);
        const std::string path = temp_path("case.idx");
        write_file(path, image);
        index_handle h;
        // Capture starts before the open because some damage may already be reported there.
        testing::internal::CaptureStdout();
        ASSERT_EQ(index_open(path.c_str(), &h, 1), 1);
        // The flag is sampled after several calls and the results are combined, since different
        // damage is met by different operations.
        bool abandoned = index_abandoned == 1;
        // Walk both ways, search, then try to change the file.
        index_entry e = make_entry("");
        int steps = 0;
        index_first(&h);
        while (index_next(&e, &h) == 1) steps++;
        abandoned |= index_abandoned == 1;
        // Bounds the forward walk: going round a cycle must not yield more entries than the sound
        // file had.
        EXPECT_LE(steps, count);
        index_last(&h);
        while (index_prev(&e, &h) == 1) steps++;
        for (int i = 0; i < count; i += 5) {
            e = make_entry(key_of(i));
            const int r = index_find(&e, &h);
            EXPECT_TRUE(r == 0 || r == 1);
            abandoned |= index_abandoned == 1;
            // One more character gives a key that is absent and sorts just after key_of(i).
            e = make_entry(key_of(i) + "y");
            const int g = index_find_ge(&e, &h);
            EXPECT_TRUE(g == 0 || g == 1 || g == -2);
        }
        e = make_entry(key_of(count + 1), 1);
        // Expected in every case, even when the damaged block is not on this key's path: by now
        // damage has been met, and the handle refuses changes. The delete below is refused too,
        // although its key was in the sound file.
        EXPECT_EQ(index_add(&e, &h), 0);
        EXPECT_EQ(index_abandoned, 1);
        e = make_entry(key_of(1), 1);
        EXPECT_EQ(index_delete(&e, &h), 0);
        EXPECT_EQ(h.damaged, 1);
        index_close(&h);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(abandoned);
        EXPECT_NE(out.find(read_error(c.offset)), std::string::npos) << out;
        EXPECT_EQ(out.find("WRITING"), std::string::npos) << out;
        EXPECT_EQ(read_file(path), image);
        EXPECT_NE(index_check_file(path.c_str()), "");
    }
}

TEST(IndexDamage, SoundPartsStayReadable) {
    // With the right leaf damaged, the left leaf and the root still read.
    int count = 0;
    bytes image = two_level_file(&count);
    put16(image, 1030 + 4, 1015);
    const std::string path = temp_path("partial.idx");
    write_file(path, image);
    index_handle h;
    ASSERT_EQ(index_open(path.c_str(), &h, 1), 1);
    // The open succeeds without complaint; the bad leaf is noticed only when a search reads it.
    EXPECT_EQ(index_abandoned, 0);
    index_entry e = make_entry(key_of(0));
    ASSERT_EQ(index_find(&e, &h), 1);
    EXPECT_EQ(e.data, 0);
    testing::internal::CaptureStdout();
    e = make_entry(key_of(count - 1));
    EXPECT_EQ(index_find(&e, &h), 0);
    EXPECT_EQ(index_abandoned, 1);
    // Exact equality, so the line appears once and nothing else is printed.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), read_error(1030));
    index_close(&h);
}

// ---- the limit of 8 levels ----

namespace {

// A hand-made tree of the given number of levels along one path: every block
// holds `entries` entries with keys of 99 characters, and every child link of
// a level leads to the one block of the next level.
bytes deep_file(int levels, int entries, int leaf_entries) {
    bytes b(INDEX_HEADER_SIZE + static_cast<size_t>(levels - 1) * INDEX_BLOCK_SIZE, 0);
    for (int level = 0; level < levels; level++) {
        // The root sits at 0 inside the header, level 1 at 1030, level 2 at 2054 and so on. A
        // level's child is therefore at 1030 + level * 1024.
        const size_t off = level == 0 ? 0 : INDEX_HEADER_SIZE + static_cast<size_t>(level - 1) * INDEX_BLOCK_SIZE;
        const bool leaf = level == levels - 1;
        const int32_t child = leaf ? -1 : INDEX_HEADER_SIZE + level * INDEX_BLOCK_SIZE;
        const int n = leaf ? leaf_entries : entries;
        put32(b, off, static_cast<int32_t>(off));
        // An entry is 4 + 4 + 99 + 1 = 108 bytes. Nine take 972 of 1014, leaving 42, so a block
        // with nine has no room for another such key.
        put16(b, off + 4, n * 108);
        put32(b, off + 6, child);
        for (int i = 0; i < n; i++) {
            const size_t e = off + 10 + static_cast<size_t>(i) * 108;
            put32(b, e, child);
            put32(b, e + 4, level * 100 + i);
            // First letters go B, D, F and so on, ascending with gaps, so a key starting with C
            // falls between the first two entries. The other 98 letters name the level, which
            // keeps keys of different levels distinct.
            std::string key =
                std::string(1, static_cast<char>('B' + 2 * i)) + std::string(98, static_cast<char>('a' + level));
            std::memcpy(b.data() + e + 8, key.c_str(), 100);
        }
    }
    // The root block ends at 1024; the free list head (-1, empty) and the height follow it.
    put32(b, 1024, -1);
    put16(b, 1028, levels);
    return b;
}

}  // namespace

TEST(IndexDepth, AddNeedingNinthLevelIsRefused) {
    const std::string path = temp_path("deep.idx");
    const bytes full = deep_file(8, 9, 9);
    write_file(path, full);
    index_handle h;
    testing::internal::CaptureStdout();
    ASSERT_EQ(index_open(path.c_str(), &h, 1), 1);
    index_entry e = make_entry(std::string(99, 'C'), 1);
    EXPECT_EQ(index_add(&e, &h), 0);  // every block up to the root would split
    // Refusal for lack of levels is not damage, so the flag stays clear and the handle remains
    // usable for the search below.
    EXPECT_EQ(index_abandoned, 0);
    e = make_entry(std::string(1, 'D') + std::string(98, 'h'));
    EXPECT_EQ(index_find(&e, &h), 1);  // eight levels read fine
    // The second entry (i = 1) of the leaf, level 7: 7 * 100 + 1.
    EXPECT_EQ(e.data, 701);
    index_close(&h);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Unchanged bytes show that no split on the way up was left half done in the file.
    EXPECT_EQ(read_file(path), full);

    // With room in the leaf the same add goes through.
    write_file(path, deep_file(8, 9, 1));
    ASSERT_EQ(index_open(path.c_str(), &h, 1), 1);
    e = make_entry(std::string(99, 'C'), 1);
    EXPECT_EQ(index_add(&e, &h), 1);
    e = make_entry(std::string(99, 'C'));
    EXPECT_EQ(index_find(&e, &h), 1);
    index_close(&h);
}

TEST(IndexDepth, NinthLevelInFileIsDamage) {
    const std::string path = temp_path("nine.idx");
    const bytes nine = deep_file(9, 1, 1);
    write_file(path, nine);
    index_handle h;
    testing::internal::CaptureStdout();
    ASSERT_EQ(index_open(path.c_str(), &h, 1), 1);
    index_entry e = make_entry("Z");
    EXPECT_EQ(index_find(&e, &h), 0);
    EXPECT_EQ(index_abandoned, 1);
    index_first(&h);
    // The same damage reads as -2 when stepping, where the search gave 0.
    EXPECT_EQ(index_next(&e, &h), -2);
    index_close(&h);
    const std::string out = testing::internal::GetCapturedStdout();
    // 1030 + 7 * 1024 = 8198 is the block of the ninth level, so the error names the first block
    // beyond the limit.
    EXPECT_NE(out.find(read_error(INDEX_HEADER_SIZE + 7 * INDEX_BLOCK_SIZE)), std::string::npos) << out;
    EXPECT_EQ(read_file(path), nine);
}
