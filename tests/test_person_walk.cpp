// The subject search's reads of indiv.dta through a window that follows its
// walk give exactly what a fetch at the same offset gives, in any order and
// at the damaged end of a file, and a database opened anew is read anew.
#include <cstring>
#include <string>
#include <vector>

#include "gedcom_generate.h"
#include "gedcom_text.h"
#include "test_gedcom_support.h"

namespace {

// The record at offset as read_person_at and as read_person_walking give it.
struct both_reads {
    int at_result, walk_result;
    std::string at_bytes, walk_bytes;
};

both_reads read_both(long offset) {
    both_reads r;
    r.at_result = read_person_at(offset);
    r.at_bytes.assign(reinterpret_cast<const char*>(&cur_person), sizeof cur_person);
    r.walk_result = read_person_walking(offset);
    r.walk_bytes.assign(reinterpret_cast<const char*>(&cur_person), sizeof cur_person);
    return r;
}

}  // namespace

TEST_F(GedcomDrive, WalkingReadsGiveWhatFetchesGive) {
    // 3,000 persons: indiv.dta is several times the window.
    ASSERT_EQ(generate_gedcom((root / "W.GED").c_str(), 3000, 1000), 0);
    convert_path("C:\\W.GED");
    const long records = 3000;
    std::vector<long> order;
    for (long i = 0; i < records; ++i) order.push_back(i);                          // the walk of a search
    for (long i = records - 1; i >= 0; i -= 7) order.push_back(i);                  // backwards, in steps
    for (long i = 0; i < records; i += 577) order.push_back((i * 1009) % records);  // jumps
    for (long i : order) {
        both_reads r = read_both(i * INDIV_REC_SIZE);
        ASSERT_EQ(r.walk_result, 1) << "record " << i;
        ASSERT_EQ(r.walk_bytes, r.at_bytes) << "record " << i;
    }
    // Offsets that are no record's start read the same bytes too.
    for (long offset : {1L, 113L, 65535L, 65536L - 57, records * INDIV_REC_SIZE - INDIV_REC_SIZE - 3}) {
        both_reads r = read_both(offset);
        EXPECT_EQ(r.walk_result, r.at_result) << "offset " << offset;
        EXPECT_EQ(r.walk_bytes, r.at_bytes) << "offset " << offset;
    }
    // Past the end, and a negative offset: no record, an empty one.
    for (long offset : {records * INDIV_REC_SIZE, records * INDIV_REC_SIZE - 1, -1L}) {
        EXPECT_EQ(read_person_walking(offset), -1) << "offset " << offset;
        EXPECT_STREQ(cur_person.given_names, "");
        EXPECT_STREQ(cur_person.surname, "");
    }
}

TEST_F(GedcomDrive, WalkingReadsOfADamagedOrReopenedFile) {
    using namespace gedcom_text;
    convert(gedcom(indi(1, "Ann /Hart/", 'F') + indi(2, "Tom /Hart/", 'M')));
    ASSERT_EQ(read_person_walking(0), 1);
    const std::string first = cur_person.given_names;
    database_close_files();
    // The same offsets in a file written since: the window holds none of the old bytes.
    std::string junk(INDIV_REC_SIZE, 'Q');
    // Damaged after the check on open has passed.
    ASSERT_EQ(database_open_files(), 0);
    write_host("T0/indiv.dta", junk + junk.substr(0, 50));
    ASSERT_EQ(read_person_walking(0), 1);
    EXPECT_NE(cur_person.given_names, first);
    EXPECT_EQ(std::strlen(cur_person.given_names), 30u) << "the field ends inside itself";
    EXPECT_EQ(read_person_walking(INDIV_REC_SIZE), -1) << "a record cut by the end of the file";
    EXPECT_STREQ(cur_person.given_names, "");
}

// cur_person after reads of the walk at the offsets, or after peeks at them
// and a settle; from the same record read before.
std::string after_walk(const std::vector<long>& walk, bool peek) {
    forget_person_walk();
    read_person_at(0);
    for (long offset : walk) {
        if (peek)
            peek_person_walking(offset);
        else
            read_person_walking(offset);
    }
    settle_person_walking();
    return std::string(reinterpret_cast<const char*>(&cur_person), sizeof cur_person);
}

// Records peeked at and then settled leave in cur_person, byte for byte, what
// reading them leaves, also when the last read fails after a peek (past the
// end, where the buffer must move, or at an offset that is no record's start).
TEST_F(GedcomDrive, PeekedRecordsSettleAsReadOnes) {
    ASSERT_EQ(generate_gedcom((root / "W.GED").c_str(), 3000, 1000), 0);
    convert_path("C:\\W.GED");
    const long size = INDIV_REC_SIZE, end = 3000 * INDIV_REC_SIZE;
    const std::vector<std::vector<long>> walks = {
        {0, size, 2 * size},      {0, 1000 * size},  // onward past the buffer
        {2000 * size, 3 * size},                     // back, out of file order
        {9 * size, end},                             // past the end
        {5 * size, 5 * size + 1},                    // no record's start
        {7 * size, -size},        {end - size, end, 4 * size},
    };
    for (const std::vector<long>& walk : walks) {
        SCOPED_TRACE(::testing::PrintToString(walk));
        EXPECT_EQ(after_walk(walk, true), after_walk(walk, false));
    }
    // A record cut by the end of the file: the buffer is read anew over the
    // peeked record before the read fails.
    database_close_files();
    std::string junk(INDIV_REC_SIZE, 'Q');
    // Damaged after the check on open has passed.
    ASSERT_EQ(database_open_files(), 0);
    write_host("T0/indiv.dta", junk + std::string(INDIV_REC_SIZE, 'R') + junk.substr(0, 50));
    EXPECT_EQ(after_walk({size, 2 * size}, true), after_walk({size, 2 * size}, false));
}
