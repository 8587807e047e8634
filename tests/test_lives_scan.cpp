// The scan of the store of whole lives in file order: every place of every
// person once, a damaged record passed over, a length that runs past the
// records stopping the scan, and no store at all.
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "lives/lives.h"
#include "lives/lives_scan.h"
#include "test_gedcom_support.h"

namespace {

using places = std::vector<std::pair<uint32_t, std::string>>;

void note(uint32_t id, const char* text, size_t len, void* context) {
    static_cast<places*>(context)->emplace_back(id, std::string(text, len));
}

class LivesScan : public GedcomDrive {
protected:
    std::string store;
    void SetUp() override {
        GedcomDrive::SetUp();
        write_host("S.GED",
                   "0 HEAD\n1 CHAR UTF-8\n"
                   "0 @I1@ INDI\n1 NAME Ann /Ames/\n1 BIRT\n2 PLAC D\xc3\xban Laoghaire\n1 RESI\n2 PLAC Cork\n"
                   "0 @I2@ INDI\n1 NAME Bob /Ames/\n1 DEAT\n2 DATE 1900\n"
                   "0 @I3@ INDI\n1 NAME Cy /Ames/\n1 BURI\n2 PLAC Derry\n"
                   "0 @F1@ FAM\n1 MARR\n2 PLAC Sligo\n"
                   "0 TRLR\n");
        ASSERT_EQ(dos_chdir("C:\\"), 0);
        ASSERT_TRUE(convert_staged("C:\\S.GED", "S0"));
        store = (root / "S0" / LIVES_FILE_NAME).string();
    }
    places scan() {
        places found;
        EXPECT_TRUE(lives_scan_person_items((root / "S0").c_str(), LIVES_EVENT_PLACE, note, &found));
        return found;
    }
    // The file offset of the first record that holds text.
    long offset_of(const std::string& text) {
        std::ifstream in(store, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return static_cast<long>(bytes.find(text));
    }
    void poke(long offset, const std::string& bytes) {
        std::fstream f(store, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(offset);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};

}  // namespace

TEST_F(LivesScan, EveryPlaceOfEveryPersonInFileOrder) {
    EXPECT_EQ(scan(), (places{{1, "D\xc3\xban Laoghaire"}, {1, "Cork"}, {3, "Derry"}})) << "no family's place";
}

TEST_F(LivesScan, DamagedRecordPassedOverAndALengthPastTheRecordsStops) {
    // A byte of Cork's text changed: the CRC no longer fits its record.
    poke(offset_of("Cork"), "X");
    EXPECT_EQ(scan(), (places{{3, "Derry"}}));
    // The first record's length made larger than the file: nothing is read past it.
    poke(LIVES_HEADER_SIZE, std::string("\xff\xff\xff\x7f", 4));
    EXPECT_EQ(scan(), places{});
}

TEST_F(LivesScan, NoStoreIsSaid) {
    places found;
    EXPECT_FALSE(lives_scan_person_items(root.c_str(), LIVES_EVENT_PLACE, note, &found));
    EXPECT_TRUE(found.empty());
}
