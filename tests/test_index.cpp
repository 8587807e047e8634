// Index engine: file format, key order, cursor ends and searches, the shared
// block cache, and the changes of add and delete seen on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "index/index.h"
#include "index_test_support.h"
#include "index/index_check.h"
#include "index/index_internal.h"

namespace {

std::string temp_path(const std::string& name) { return index_test::temp_path("ks_index_", name); }
index_entry make_entry(const std::string& key, int32_t data = 0) { return index_test::make_entry(key, data, 12345); }
using index_test::file_bytes;
using index_test::file_size;

// No bounds check is made here, so off plus four must lie within b; the tests compare the file's
// size or know its layout before they read.
int32_t le32_at(const std::vector<uint8_t>& b, size_t off) { return ix_get32(b.data() + off); }
int le16_at(const std::vector<uint8_t>& b, size_t off) { return ix_get16(b.data() + off); }

// A long key that sorts by its number n as text: a letter, then the number
// padded, then filler to the asked length.
std::string long_key(int n, int length = 60) {
    // Six padded digits make text order equal number order up to 999999, so long_key(9) sorts
    // before long_key(10). The leading letter keeps the key from being compared as a number. The
    // seven characters and their terminator fit the buffer.
    char buf[16];
    std::snprintf(buf, sizeof buf, "K%06d", n);
    std::string k = buf;
    // Fills up to length, or cuts when length is shorter, so a length under 7 would lose digits.
    // At the default 60 the number is followed by 53 fillers.
    k.resize(length, 'x');
    return k;
}

// Collects key and data in index order by stepping from before the first entry until index_next no
// longer gives 1. The walk uses the handle's own cursor, so a position held before the call is
// lost.
std::vector<std::pair<std::string, int32_t>> walk_forward(index_handle* h) {
    std::vector<std::pair<std::string, int32_t>> out;
    index_entry e = make_entry("");
    index_first(h);
    while (index_next(&e, h) == 1) out.emplace_back(e.key, e.data);
    return out;
}

}  // namespace

// ---- file format ----

TEST(IndexFormat, NewIndexIsHeaderOnly) {
    // The last argument of index_create is 1 where a test may hold equal keys and 0 where a second
    // equal key is to be refused.
    const std::string path = temp_path("new.idx");
    index_handle h;
    ASSERT_EQ(index_create(path.c_str(), &h, 1), 1);
    const auto b = file_bytes(path);
    // The header is the root block of 1024 bytes, then four bytes for the head of the free list
    // and two for the height: 1030.
    ASSERT_EQ(b.size(), 1030u);
    EXPECT_EQ(le32_at(b, 0), 0);      // root self
    EXPECT_EQ(le16_at(b, 4), 0);      // used
    EXPECT_EQ(le32_at(b, 6), -1);     // left
    EXPECT_EQ(le32_at(b, 1024), -1);  // free_head
    EXPECT_EQ(le16_at(b, 1028), 1);   // height
    EXPECT_EQ(index_close(&h), 1);
    EXPECT_EQ(file_size(path), 1030);
    EXPECT_EQ(index_check_file(path.c_str()), "");
}

// Fills the root until it splits, then reads the raw bytes to pin where each half goes. The root
// stays at offset 0, so both halves need new blocks and the file grows by two at once.
TEST(IndexFormat, FirstRootSplitPlacesBothHalves) {
    const std::string path = temp_path("split.idx");
    index_handle h;
    ASSERT_EQ(index_create(path.c_str(), &h, 1), 1);
    int n = 0;
    // The file stays at its header until the root no longer holds the next entry.
    while (file_size(path) == 1030) {
        index_entry e = make_entry(long_key(n), n);
        ASSERT_EQ(index_add(&e, &h), 1);
        EXPECT_EQ(e.link, -1);
        n++;
        // Bounds the loop, so that a file that does not grow fails the test instead of running on.
        ASSERT_LT(n, 100);
    }
    // An entry takes 69 bytes and a block has 1014 after its ten leading bytes, so the root can
    // hold at most 14 of them.
    EXPECT_GT(n, 10);
    EXPECT_EQ(file_size(path), 1030 + 2 * 1024);
    ASSERT_EQ(index_close(&h), 1);
    const auto b = file_bytes(path);
    // Four bytes of link, four of data, the 60 of the key and its terminator: 69.
    const int entry = 9 + 60;
    EXPECT_EQ(le16_at(b, 4), entry);  // the root holds one entry
    EXPECT_EQ(le32_at(b, 6), 2054);   // left: the old root's left half
    EXPECT_EQ(le32_at(b, 10), 1030);  // the entry's link: the right half
    EXPECT_EQ(le32_at(b, 1024), -1);
    EXPECT_EQ(le16_at(b, 1028), 2);
    for (size_t off : {size_t{1030}, size_t{2054}}) {
        // A block's first four bytes repeat its own file offset. The left link at offset 6 is -1
        // because nothing lies below a leaf.
        EXPECT_EQ(le32_at(b, off), static_cast<int32_t>(off));
        EXPECT_EQ(le32_at(b, off + 6), -1);
    }
    // Right half keys follow the separator; left half keys precede it.
    const std::string sep(reinterpret_cast<const char*>(b.data() + 18));
    // The first key of a block starts at 18: ten bytes of block head, then the entry's link and
    // data of four bytes each. Keys are stored with their terminator, so they can be read as C
    // strings.
    EXPECT_LT(std::string(reinterpret_cast<const char*>(b.data() + 2054 + 18)), sep);
    EXPECT_GT(std::string(reinterpret_cast<const char*>(b.data() + 1030 + 18)), sep);
    EXPECT_EQ(index_check_file(path.c_str()), "");
    ASSERT_EQ(index_open(path.c_str(), &h, 1), 1);
    auto all = walk_forward(&h);
    ASSERT_EQ(all.size(), static_cast<size_t>(n));
    // Keys were added in rising order with their number as data, so the walk must give 0, 1, 2 and
    // so on. The separator moved up into the root has to turn up once, between the two halves.
    for (int i = 0; i < n; i++) EXPECT_EQ(all[i].second, i);
    index_close(&h);
}

TEST(IndexFormat, FreedBlocksReusedLastFreedFirstTaken) {
    const std::string path = temp_path("free.idx");
    index_handle h;
    ASSERT_EQ(index_create(path.c_str(), &h, 0), 1);
    // With 69 bytes an entry, 400 entries need dozens of blocks, so that deleting all but the last
    // 20 frees a good number of them.
    const int count = 400;
    for (int i = 0; i < count; i++) {
        index_entry e = make_entry(long_key(i), i);
        ASSERT_EQ(index_add(&e, &h), 1);
    }
    // Deleting most entries merges blocks; note every block in the order freed
    // (a freed block is written at once, its self naming the next one).
    auto next_free = [&](int32_t off) { return le32_at(file_bytes(path), off); };
    std::vector<int32_t> freed;
    for (int i = 0; i < count - 20; i++) {
        index_entry e = make_entry(long_key(i), i);
        // The head before the delete marks where the older part of the chain begins, so the blocks
        // ahead of it afterwards are those this delete freed.
        const int32_t before = h.free_head;
        ASSERT_EQ(index_delete(&e, &h), 1);
        std::vector<int32_t> now;
        // Walks from the new head down to the old one, which gives the newest block first. If one
        // delete frees A and then B, the chain reads B, A, old head; appending it reversed records
        // A, B, the order of freeing.
        for (int32_t f = h.free_head; f != before; f = next_free(f)) now.push_back(f);
        freed.insert(freed.end(), now.rbegin(), now.rend());
    }
    // With too few freed blocks the comparison of the two orders would show little.
    ASSERT_GE(freed.size(), 5u);
    ASSERT_EQ(index_close(&h), 1);
    EXPECT_EQ(index_check_file(path.c_str(), 0), "");
    const long size = file_size(path);
    const std::vector<int32_t> chain(freed.rbegin(), freed.rend());  // last freed first
    std::vector<int32_t> on_disk;
    // The index is closed here, so the chain is read purely from the file: its head at 1024, then
    // each block's self field, until -1.
    for (int32_t f = le32_at(file_bytes(path), 1024); f != -1; f = next_free(f)) on_disk.push_back(f);
    EXPECT_EQ(on_disk, chain);

    // Splits now take the blocks from the head of that chain, one after another.
    ASSERT_EQ(index_open(path.c_str(), &h, 0), 1);
    size_t taken = 0;
    // Keys 0 to 379 were deleted above, so they can be added again although this index refuses
    // equal keys. The loop ends when the last free block has been taken.
    for (int i = 0; h.free_head != -1; i++) {
        index_entry e = make_entry(long_key(i), i);
        ASSERT_EQ(index_add(&e, &h), 1);
        while (taken < chain.size() && chain[taken] != h.free_head) taken++;
        // As long as a free block is there, a split must take it instead of lengthening the file.
        ASSERT_EQ(file_size(path), size);
        ASSERT_LT(i, count);
    }
    // The position taken only moves forward, to where the current head stands in the chain. Once
    // the head is -1 no block matches and it comes to rest at the chain's size.
    EXPECT_EQ(taken, chain.size());
    ASSERT_EQ(index_close(&h), 1);
    EXPECT_EQ(file_size(path), size);
    EXPECT_EQ(index_check_file(path.c_str(), 0), "");
}

TEST(IndexFormat, HeaderWrittenAtCloseIsReadAtOpen) {
    const std::string path = temp_path("header.idx");
    index_handle h;
    ASSERT_EQ(index_create(path.c_str(), &h, 1), 1);
    // Keys of 90 make entries of 99 bytes, at most ten to a block, so 300 of them give several
    // levels.
    for (int i = 0; i < 300; i++) {
        index_entry e = make_entry(long_key(i, 90), i);
        index_add(&e, &h);
    }
    // Removes the even numbers from 0 to 248, which is 125 entries, thinning neighbouring blocks
    // so that some merge and the free list is filled.
    for (int i = 0; i < 250; i += 2) {
        index_entry e = make_entry(long_key(i, 90), i);
        ASSERT_EQ(index_delete(&e, &h), 1);
    }
    // The three header parts are copied out before the close, because the same handle is filled
    // again by the open.
    const index_block root = h.root;
    const int32_t free_head = h.free_head;
    const int16_t height = h.height;
    // A new index has -1 and 1 in these two fields. Other values are needed here, or the
    // comparison after reopening could pass without the header having been read.
    ASSERT_NE(free_head, -1);
    ASSERT_GE(height, 2);
    ASSERT_EQ(index_close(&h), 1);
    ASSERT_EQ(index_open(path.c_str(), &h, 1), 1);
    EXPECT_EQ(std::memcmp(&h.root, &root, sizeof root), 0);
    EXPECT_EQ(h.free_head, free_head);
    EXPECT_EQ(h.height, height);
    EXPECT_EQ(walk_forward(&h).size(), 300u - 125u);
    index_close(&h);
    EXPECT_EQ(index_check_file(path.c_str()), "");
}

TEST(IndexFormat, CreateAndOpenFailures) {
    index_handle h;
    // The directory in this path is not made, so the file cannot be created. A failed create
    // prints an error line, while a failed open returns 0 in silence and leaves it to the caller
    // to report.
    const std::string missing = temp_path("no_such_dir") + "/x.idx";
    testing::internal::CaptureStdout();
    EXPECT_EQ(index_create(missing.c_str(), &h, 1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n  ERROR - CANNOT OPEN/CLOSE FILE - Record Number 0\n");
    const std::string absent = temp_path("absent.idx");
    testing::internal::CaptureStdout();
    EXPECT_EQ(index_open(absent.c_str(), &h, 1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(file_size(absent), -1);  // nothing created
}

// ---- key order ----

TEST(IndexKeyCompare, Table) {
    // Two keys that both start with a number other than 0 compare by that number, and what follows
    // it is ignored, so 12TH equals 12 and 7 equals 007. Otherwise they compare as text, which
    // puts 5 before ADAMS and SMITH before Smith. Numbers wrap at 16 bits: 70000 - 65536 = 4464,
    // hence the equal pair at the end.
    struct row {
        const char* a;
        const char* b;
        int sign;
    } rows[] = {
        {"9", "10", -1},     {"10", "100", -1},    {"100", "9", 1},        {"9", "9", 0},
        {"0", " 3", 1},  // 0 is not a number: compared as text, blank first
        {"00", "0", 1},      {"0", "0", 0},        {"SMITH", "Smith", -1}, {"Smith", "SMITH", 1},
        {"3RD", "12TH", -1}, {"12TH", "3RD", 1},   {"7", "007", 0},        {"12TH", "12", 0},
        {"-3", "2", -1},     {" 42", "5", 1},      {"5", "ADAMS", -1},     {"ADAMS", "ADAM", 1},
        {"", "A", -1},       {"70000", "4464", 0},  // read as 16-bit numbers
    };
    for (const row& r : rows) {
        const int c = key_compare(r.a, r.b);
        // Reduces the result to -1, 0 or 1, since only its sign counts and not its size.
        EXPECT_EQ((c > 0) - (c < 0), r.sign) << '"' << r.a << "\" vs \"" << r.b << '"';
    }
}

// The number of a search key read eight bytes at once is the one read byte by
// byte, whatever follows the key in its buffer.
TEST(IndexKeyCompare, SearchKeyOfAnEntryReadsItsNumber) {
    // The keys sit on the edges of such a read: lengths of seven, eight and nine digits, values on
    // both sides of 32768 and 65536, signs and blanks, the characters next to the digits (the
    // slash and the colon), and bytes above 127. One literal is written in two pieces because the
    // hex escape would otherwise take the 3 after it as a further digit.
    const char* const keys[] = {"",
                                "0",
                                "7",
                                "07",
                                "12",
                                "32767",
                                "32768",
                                "65535",
                                "65536",
                                "99999",
                                "123456",
                                "1234567",
                                "12345678",
                                "123456789",
                                "0000001",
                                "9999999x",
                                "12TH",
                                "7 ",
                                " 7",
                                "+7",
                                "-7",
                                "12\xFA",
                                ("12\xFF"
                                 "3"),
                                "\xFF",
                                "1/",
                                "1:",
                                "SMITH",
                                "2\x80"};
    for (const char* k : keys) {
        // Digits behind the terminator are the hard case: for key 7 the eight bytes are a 7, the
        // terminator and six 9s, and the number must still be 7.
        for (const char fill : {'\0', '9', '\xFF'}) {
            index_entry e;
            std::memset(&e, fill, sizeof e);
            // Copies the terminator too; the bytes after it keep the fill.
            std::memcpy(e.key, k, std::strlen(k) + 1);
            EXPECT_EQ(search_key_of(&e).number, key_number(k)) << '"' << k << "\" followed by " << int(fill);
        }
    }
}

// ---- cursor ends and searches ----

TEST(IndexWalk, EmptyIndexAtBothEnds) {
    const std::string path = temp_path("empty.idx");
    index_handle h;
    ASSERT_EQ(index_create(path.c_str(), &h, 1), 1);
    index_entry e = make_entry("ANY", 7);
    // Placing the cursor succeeds even on an empty index; it is the step after it that reports the
    // end with -2.
    EXPECT_EQ(index_first(&h), 1);
    EXPECT_EQ(index_next(&e, &h), -2);
    EXPECT_EQ(index_last(&h), 1);
    EXPECT_EQ(index_prev(&e, &h), -2);
    EXPECT_EQ(index_find(&e, &h), 0);
    EXPECT_EQ(index_find_ge(&e, &h), -2);
    // A search that finds nothing leaves the caller's entry as it was.
    EXPECT_STREQ(e.key, "ANY");
    EXPECT_EQ(index_find_exact(&e, &h), 0);
    EXPECT_EQ(index_delete(&e, &h), 0);
    index_close(&h);
    EXPECT_EQ(file_size(path), 1030);
}

TEST(IndexWalk, RepeatedStepsAtTheEnds) {
    const std::string path = temp_path("ends.idx");
    index_handle h;
    ASSERT_EQ(index_create(path.c_str(), &h, 0), 1);
    const int count = 500;  // several levels, so the ends lie in different blocks
    for (int i = 1; i <= count; i++) {
        // Keys of digits are ordered as numbers, so the walk meets 1, 2, 3 up to 500 and not 1,
        // 10, 100; the data, ten times the key, shows the order.
        index_entry e = make_entry(std::to_string(i), i * 10);
        ASSERT_EQ(index_add(&e, &h), 1);
    }
    ASSERT_GE(h.height, 2);
    index_entry e = make_entry("");
    index_first(&h);
    int n = 0;
    while (index_next(&e, &h) == 1) EXPECT_EQ(e.data, ++n * 10);
    EXPECT_EQ(n, count);
    for (int i = 0; i < 3; i++) EXPECT_EQ(index_next(&e, &h), -2);
    // Further steps past the end must not move the cursor on, so a single step back gives the last
    // entry again, with data 5000.
    ASSERT_EQ(index_prev(&e, &h), 1);
    EXPECT_EQ(e.data, count * 10);
    while (index_prev(&e, &h) == 1) EXPECT_EQ(e.data, --n * 10);
    // The entry 500 was read just before the backward loop, which then counts n down from 499 to
    // 1.
    EXPECT_EQ(n, 1);
    for (int i = 0; i < 3; i++) EXPECT_EQ(index_prev(&e, &h), -2);
    // The same holds at the front: after several failed steps back, one step forward gives the
    // first entry.
    ASSERT_EQ(index_next(&e, &h), 1);
    EXPECT_EQ(e.data, 10);
    index_last(&h);
    ASSERT_EQ(index_prev(&e, &h), 1);
    EXPECT_EQ(e.data, count * 10);
    index_close(&h);
}

TEST(IndexWalk, FindGeBetweenAndAboveKeys) {
    const std::string path = temp_path("ge.idx");
    index_handle h;
    ASSERT_EQ(index_create(path.c_str(), &h, 0), 1);
    for (int k : {10, 20, 30}) {
        index_entry e = make_entry(std::to_string(k), k);
        index_add(&e, &h);
    }
    index_entry e = make_entry("15");
    // The result tells how the entry was found: 1 for an equal key, 0 for the next larger one,
    // which is then copied into e, and -2 when there is none.
    EXPECT_EQ(index_find_ge(&e, &h), 0);
    EXPECT_STREQ(e.key, "20");
    EXPECT_EQ(e.data, 20);
    ASSERT_EQ(index_next(&e, &h), 1);  // the walk goes on from the entry found
    EXPECT_STREQ(e.key, "30");
    e = make_entry("20");
    EXPECT_EQ(index_find_ge(&e, &h), 1);
    EXPECT_EQ(e.data, 20);
    e = make_entry("5");
    // This depends on the order by number: as text, 5 would come after 30 and nothing would be
    // found.
    EXPECT_EQ(index_find_ge(&e, &h), 0);
    EXPECT_STREQ(e.key, "10");
    e = make_entry("40", 99);
    EXPECT_EQ(index_find_ge(&e, &h), -2);
    EXPECT_STREQ(e.key, "40");
    EXPECT_EQ(e.data, 99);
    EXPECT_EQ(index_next(&e, &h), -2);  // cursor after the last entry
    ASSERT_EQ(index_prev(&e, &h), 1);
    EXPECT_STREQ(e.key, "30");
    index_close(&h);
}

TEST(IndexWalk, DuplicatesNewestFirstAndFindExact) {
    const std::string path = temp_path("dups.idx");
    index_handle h;
    ASSERT_EQ(index_create(path.c_str(), &h, 1), 1);
    // A new entry goes ahead of those with the same key, so adding data 1, 2, 3 gives a walk of 3,
    // 2, 1.
    for (int d : {1, 2, 3}) {
        index_entry e = make_entry("JONES", d);
        ASSERT_EQ(index_add(&e, &h), 1);
    }
    index_entry other = make_entry("KING", 9);
    index_add(&other, &h);
    auto all = walk_forward(&h);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].second, 3);
    EXPECT_EQ(all[1].second, 2);
    EXPECT_EQ(all[2].second, 1);
    index_entry e = make_entry("JONES");
    ASSERT_EQ(index_find(&e, &h), 1);
    EXPECT_EQ(e.data, 3);
    // index_find would stop at the newest JONES, with data 3; index_find_exact matches key and
    // data together and so reaches the oldest.
    e = make_entry("JONES", 1);
    EXPECT_EQ(index_find_exact(&e, &h), 1);
    EXPECT_EQ(e.data, 1);
    ASSERT_EQ(index_next(&e, &h), 1);  // cursor rests on the entry found
    EXPECT_STREQ(e.key, "KING");
    e = make_entry("JONES", 9);  // KING has data 9 but another key
    EXPECT_EQ(index_find_exact(&e, &h), 0);
    // Delete matches the data as well. No JONES has 7, so it returns 0 and the four entries stay.
    e = make_entry("JONES", 7);
    EXPECT_EQ(index_delete(&e, &h), 0);
    EXPECT_EQ(walk_forward(&h).size(), 4u);
    e = make_entry("JONES", 2);
    EXPECT_EQ(index_delete(&e, &h), 1);
    all = walk_forward(&h);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].second, 3);
    EXPECT_EQ(all[1].second, 1);
    index_close(&h);
}

TEST(IndexWalk, DuplicatesAcrossBlocks) {
    // Equal keys fill several blocks, some in inner blocks: find returns the
    // newest and the walk visits the rest, newest first, then the next key.
    const std::string path = temp_path("dupblocks.idx");
    index_handle h;
    ASSERT_EQ(index_create(path.c_str(), &h, 1), 1);
    // At 80 characters an entry takes 89 bytes and a block holds at most 11, so 120 equal keys
    // need at least 11 blocks.
    const std::string same = long_key(5, 80);
    const int count = 120;
    for (int i = 0; i < count; i++) {
        // The other keys cycle through the numbers 0 to 10, with 5 left out because that is the
        // repeated key. Their negative data keeps them apart from the run, whose data counts up
        // from 0.
        index_entry a = make_entry(long_key(i % 11, 80), -i);
        if (i % 11 != 5) index_add(&a, &h);
        index_entry e = make_entry(same, i);
        ASSERT_EQ(index_add(&e, &h), 1);
    }
    ASSERT_GE(h.height, 3);
    index_entry e = make_entry(same);
    ASSERT_EQ(index_find(&e, &h), 1);
    EXPECT_EQ(e.data, count - 1);
    // Find gave the newest, data 119, so the walk must continue with 118 and go down to 0 without
    // a gap or a foreign key, crossing between leaves and inner blocks.
    for (int i = count - 2; i >= 0; i--) {
        ASSERT_EQ(index_next(&e, &h), 1);
        ASSERT_EQ(e.data, i);
        ASSERT_EQ(std::string(e.key), same);
    }
    ASSERT_EQ(index_next(&e, &h), 1);
    EXPECT_EQ(std::string(e.key), long_key(6, 80));
    // Data 0 is the oldest of the run, with 119 equal keys ahead of it, so the search has to carry
    // on through several blocks.
    e = make_entry(same, 0);
    EXPECT_EQ(index_find_exact(&e, &h), 1);
    index_close(&h);
    EXPECT_EQ(index_check_file(path.c_str()), "");
}

TEST(IndexWalk, LongCallerKeyIsCutTo99) {
    const std::string path = temp_path("longkey.idx");
    index_handle h;
    ASSERT_EQ(index_create(path.c_str(), &h, 0), 1);
    index_entry e;
    std::memset(&e, 'Q', sizeof e);  // no terminator anywhere in the key field
    e.data = 5;
    ASSERT_EQ(index_add(&e, &h), 1);
    // The key of 99 characters matches only if the add stored exactly that many; a longer stored
    // key would be a different one.
    index_entry f = make_entry(std::string(99, 'Q'));
    ASSERT_EQ(index_find(&f, &h), 1);
    EXPECT_EQ(f.data, 5);
    EXPECT_EQ(std::strlen(f.key), 99u);
    index_close(&h);
    EXPECT_EQ(index_check_file(path.c_str(), 0), "");
}

// ---- changes ----

TEST(IndexChange, RefusesEqualKeyWhereverItLies) {
    const std::string path = temp_path("nodups.idx");
    index_handle h;
    ASSERT_EQ(index_create(path.c_str(), &h, 0), 1);
    for (int i = 0; i < 300; i++) {
        index_entry e = make_entry(long_key(i), i);
        ASSERT_EQ(index_add(&e, &h), 1);
    }
    // Every key is refused again, those in inner blocks as well as leaves.
    const long splits = index_stats.splits;
    // The second round offers data from 1000 up, so an entry that was overwritten instead of
    // refused would show: key 17 must still hold 17 and not 1017.
    for (int i = 0; i < 300; i++) {
        index_entry e = make_entry(long_key(i), 1000 + i);
        ASSERT_EQ(index_add(&e, &h), 0) << i;
    }
    // A refused add must be recognised before room is made for it, so no block may have been split
    // on the way.
    EXPECT_EQ(index_stats.splits, splits);
    index_entry e = make_entry(long_key(17));
    ASSERT_EQ(index_find(&e, &h), 1);
    EXPECT_EQ(e.data, 17);
    index_close(&h);
    EXPECT_EQ(index_check_file(path.c_str(), 0), "");
}

TEST(IndexChange, DeleteOnlyEntryAndInnerEntry) {
    const std::string path = temp_path("del.idx");
    index_handle h;
    ASSERT_EQ(index_create(path.c_str(), &h, 1), 1);
    index_entry e = make_entry("ONLY", 1);
    index_add(&e, &h);
    ASSERT_EQ(index_delete(&e, &h), 1);
    // The root is part of the header and remains when its last entry goes: it is empty, and the
    // height stays 1.
    EXPECT_EQ(block_used(&h.root), 0);
    EXPECT_EQ(h.height, 1);
    for (int i = 0; i < 200; i++) {
        e = make_entry(long_key(i), i);
        index_add(&e, &h);
    }
    // The root's first entry lies in an inner block; its successor moves up.
    index_entry inner;
    entry_from_block(&inner, &h.root, 0);
    // The counters are not kept per index and run on from earlier work, so tests compare the
    // difference and not the value.
    const long moves = index_stats.successor_moves;
    e = make_entry(inner.key, inner.data);
    ASSERT_EQ(index_delete(&e, &h), 1);
    EXPECT_NE(e.link, -1);
    EXPECT_EQ(index_stats.successor_moves, moves + 1);
    auto all = walk_forward(&h);
    ASSERT_EQ(all.size(), 199u);
    // Counts through 0 to 199 and steps over the deleted number. If the root's first entry was 7,
    // the walk must give 0 to 6 and then 8 to 199.
    int expect = 0;
    for (const auto& [key, data] : all) {
        if (expect == inner.data) expect++;
        EXPECT_EQ(data, expect++);
    }
    index_close(&h);
    EXPECT_EQ(index_check_file(path.c_str()), "");
}

TEST(IndexChange, TwoLevelsCollapseIntoRoot) {
    const std::string path = temp_path("collapse.idx");
    index_handle h;
    ASSERT_EQ(index_create(path.c_str(), &h, 0), 1);
    int n = 0;
    // Stops right after the first split, with the root holding one entry above two leaves.
    while (h.height < 2) {
        index_entry e = make_entry(long_key(n), n);
        index_add(&e, &h);
        n++;
    }
    const long collapses = index_stats.root_collapses;
    for (int i = 0; i < n && h.height == 2; i++) {
        index_entry e = make_entry(long_key(i), i);
        ASSERT_EQ(index_delete(&e, &h), 1);
    }
    EXPECT_EQ(h.height, 1);
    EXPECT_EQ(index_stats.root_collapses, collapses + 1);
    // With its left link back at -1 the root is a leaf again and holds the remaining entries
    // itself.
    EXPECT_EQ(block_left(&h.root), -1);
    ASSERT_NE(h.free_head, -1);
    const long size = file_size(path);
    index_close(&h);
    EXPECT_EQ(index_check_file(path.c_str(), 0), "");
    // The next split takes its blocks from the free list.
    ASSERT_EQ(index_open(path.c_str(), &h, 0), 1);
    // Numbers from 1000 up lie above the few keys left, so none is refused as equal.
    for (int i = 1000; h.height < 2; i++) {
        index_entry e = make_entry(long_key(i), i);
        index_add(&e, &h);
    }
    // A first root split needs two blocks, the same two that the collapse gave back, so the list
    // is empty again and the file keeps its size.
    EXPECT_EQ(h.free_head, -1);
    index_close(&h);
    EXPECT_EQ(file_size(path), size);
    EXPECT_EQ(index_check_file(path.c_str(), 0), "");
}

// ---- the shared cache ----

TEST(IndexCache, NinthReadReusesSlotAfterEighthAndWritesDirtyBack) {
    const std::string path = temp_path("cache.idx");
    index_handle h;
    ASSERT_EQ(index_create(path.c_str(), &h, 0), 1);
    for (int i = 0; i < 400; i++) {
        index_entry e = make_entry(long_key(i, 90), i);
        index_add(&e, &h);
    }
    ASSERT_EQ(index_close(&h), 1);
    // Nine blocks are read in turn below, one more than the cache has slots. The 400 entries of 99
    // bytes need at least 40 blocks, so there is also a tenth for the last read.
    ASSERT_GE(file_size(path), 1030 + 9 * 1024);
    ASSERT_EQ(index_open(path.c_str(), &h, 0), 1);
    cache_init();
    // A miss takes the slot after the current one, so starting from 3 the first block read must
    // land in slot 4.
    cache_current = 3;
    // cache_get is given only an offset; the index it reads from is the one in cur_index.
    cur_index = &h;
    // The data of the first entry of the block at 1030, as the file holds it.
    auto data_on_disk = [&] { return le32_at(file_bytes(path), 1030 + 10 + 4); };
    const int32_t old_data = data_on_disk();
    int slots[9];
    for (int i = 0; i < 9; i++) {
        if (i == 8) {
            EXPECT_EQ(data_on_disk(), old_data);  // changed in the cache only
        }
        ASSERT_EQ(cache_get(1030 + i * 1024), 1);
        slots[i] = cache_current;
        EXPECT_EQ(block_self(cur_block), 1030 + i * 1024);
        if (i == 0) {
            // Skips the first entry's link of four bytes to change its data. The mark on the next
            // line is what gets the block written when its slot is reused.
            ix_put32(cur_block->entries + 4, old_data + 5000);
            mark_dirty();
        }
    }
    EXPECT_EQ(slots[0], 4);
    // The slots run 4, 5, 6, 7, 0, 1, 2, 3 and then 4 again, so the ninth read replaces the block
    // changed at the start.
    for (int i = 1; i < 9; i++) EXPECT_EQ(slots[i], (slots[i - 1] + 1) % 8);
    EXPECT_EQ(slots[8], slots[0]);
    EXPECT_EQ(block_self(&block_cache[slots[8]].block), 1030 + 8 * 1024);
    EXPECT_EQ(data_on_disk(), old_data + 5000);  // written back before the slot was reused
    // A hit makes its slot the current one: the next miss goes behind it.
    ASSERT_EQ(cache_get(1030 + 2 * 1024), 1);
    EXPECT_EQ(cache_current, slots[2]);
    ASSERT_EQ(cache_get(1030 + 9 * 1024), 1);
    // The third block sits in slot 6. Reading it again makes 6 current, so the tenth block goes
    // into slot 7 and not into slot 5, after the ninth.
    EXPECT_EQ(cache_current, (slots[2] + 1) % 8);
    index_close(&h);
    EXPECT_EQ(index_check_file(path.c_str(), 0), "");
}

TEST(IndexCache, EvictedDirtyBlockKeepsItsChange) {
    // An add that fits changes a leaf in the cache only; reading eight other
    // blocks evicts it, and the file then holds the change.
    const std::string path = temp_path("evict.idx");
    index_handle h;
    ASSERT_EQ(index_create(path.c_str(), &h, 0), 1);
    // Only even numbers are stored, which leaves room for 301 between 300 and 302.
    for (int i = 0; i < 600; i += 2) {
        index_entry e = make_entry(long_key(i, 40), i);
        index_add(&e, &h);
    }
    index_close(&h);
    ASSERT_EQ(index_open(path.c_str(), &h, 0), 1);
    index_entry e = make_entry(long_key(301, 40), 301);
    const long splits = index_stats.splits;
    ASSERT_EQ(index_add(&e, &h), 1);
    // The test needs an add that fits into its leaf; a split would change other blocks as well.
    ASSERT_EQ(index_stats.splits, splits);
    // After an add, the handle's path at its current level names the block that took the entry.
    // The level must be above 0, because the root is held in the handle and not in the cache.
    const int32_t leaf = h.path[h.level].block;
    ASSERT_GT(h.level, 0);
    auto leaf_holds = [&](const std::vector<uint8_t>& b) {
        const std::string k = long_key(301, 40);
        // Looks for the key's bytes within the 1024 bytes of that one block, so a copy elsewhere
        // in the file does not count.
        return std::search(b.begin() + leaf, b.begin() + leaf + 1024, k.begin(), k.end()) != b.begin() + leaf + 1024;
    };
    EXPECT_FALSE(leaf_holds(file_bytes(path)));
    int loaded = 0;
    for (int32_t off = 1030; loaded < 8 && off + 1024 <= file_size(path); off += 1024) {
        // Reading the leaf itself would be a hit and keep it in the cache.
        if (off == leaf) continue;
        cur_index = &h;
        ASSERT_EQ(cache_get(off), 1);
        loaded++;
    }
    ASSERT_EQ(loaded, 8);
    EXPECT_TRUE(leaf_holds(file_bytes(path)));
    index_close(&h);
    EXPECT_EQ(index_check_file(path.c_str(), 0), "");
}

TEST(IndexCache, ClosingOneOfTwoKeepsTheOther) {
    const std::string pa = temp_path("two_a.idx");
    const std::string pb = temp_path("two_b.idx");
    index_handle a, b;
    ASSERT_EQ(index_create(pa.c_str(), &a, 1), 1);
    ASSERT_EQ(index_create(pb.c_str(), &b, 1), 1);
    for (int i = 0; i < 200; i++) {
        index_entry e = make_entry(long_key(i), i);
        index_add(&e, &a);
        // The keys of the second index are numbers one above their negated data, so key 77 carries
        // -76, as checked further down. Adding to both indexes in turn makes their blocks share
        // the cache.
        e = make_entry(std::to_string(i + 1), -i);
        index_add(&e, &b);
    }
    int b_slots = 0, a_slots = 0;
    for (const cache_slot& s : block_cache) {
        // A self of -1 marks a slot without a block; its owner says nothing and must not be
        // counted.
        if (block_self(&s.block) == -1) continue;
        b_slots += s.owner == b.fd;
        a_slots += s.owner == a.fd;
    }
    ASSERT_GT(a_slots, 0);
    ASSERT_GT(b_slots, 0);
    // Taken before the close, so that the count afterwards does not depend on what closing leaves
    // in the handle.
    const int a_fd = a.fd;
    ASSERT_EQ(index_close(&a), 1);
    int a_left = 0, b_kept = 0;
    for (const cache_slot& s : block_cache) {
        if (block_self(&s.block) == -1) continue;
        a_left += s.owner == a_fd;
        b_kept += s.owner == b.fd;
    }
    EXPECT_EQ(a_left, 0);
    // Closing one index must empty its own slots alone, recognised by their owner; dropping a
    // block of the other could lose a change not yet written.
    EXPECT_EQ(b_kept, b_slots);
    EXPECT_EQ(index_check_file(pa.c_str()), "");
    // The other index goes on with its cached blocks and writes them at close.
    index_entry e = make_entry("77");
    ASSERT_EQ(index_find(&e, &b), 1);
    EXPECT_EQ(e.data, -76);
    EXPECT_EQ(walk_forward(&b).size(), 200u);
    ASSERT_EQ(index_close(&b), 1);
    EXPECT_EQ(index_check_file(pb.c_str()), "");
    ASSERT_EQ(index_open(pb.c_str(), &b, 1), 1);
    EXPECT_EQ(walk_forward(&b).size(), 200u);
    index_close(&b);
}
