// The store of whole lives: what a conversion keeps of each person and
// family and gives back when read, the capture's bytes as the lines hold
// them, a reading that starts again, the corpus's stores checked whole, and
// damage found by the checker, by the reader and by the database's checks.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "db/check_database.h"
#include "db/manifest.h"
#include "gedcom/line_words.h"
#include "lives/lives.h"
#include "lives/lives_check.h"
#include "test_gedcom_support.h"

namespace {

namespace fs = std::filesystem;
const fs::path shared_corpus = fs::path(KS_SOURCE_DIR) / ".." / "shared" / "corpus";

std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A record as lines, one a field that is not empty, so that a table can say
// what is expected in file order (a line break of a text as "|").
std::string lines_of(const lives_record& r) {
    std::string out;
    auto add = [&](const std::string& what, std::string text) {
        std::replace(text.begin(), text.end(), '\n', '|');
        if (!text.empty()) out += what + ": " + text + "\n";
    };
    for (const lives_name& n : r.names) {
        add("name", n.full);
        add(" given", n.given);
        add(" surname", n.surname);
        add(" prefix", n.prefix);
        add(" suffix", n.suffix);
        add(" nickname", n.nickname);
        add(" surname prefix", n.surname_prefix);
        add(" type", n.type);
    }
    for (const lives_event& e : r.events) {
        add("event", e.tag);
        add(" value", e.value);
        add(" type", e.type);
        add(" date", e.date);
        add(" place", e.place);
        add(" age", e.age);
        add(" cause", e.cause);
        for (const std::string& n : e.notes) add(" note", n);
        for (const std::string& s : e.sources) add(" source", s);
    }
    for (const std::string& n : r.notes) add("note", n);
    for (const std::string& s : r.sources) add("source", s);
    for (const lives_media& m : r.media) {
        add("media", m.file);
        add(" form", m.format);
        add(" title", m.title);
    }
    return out;
}

class Lives : public GedcomDrive {
protected:
    void TearDown() override {
        lives_close();
        GedcomDrive::TearDown();
    }
    // Converts the text staged into DIR0 and opens it, its directory current.
    void convert_and_open(const std::string& text, const char* dir = "W0") {
        write_host("W.GED", text);
        ASSERT_EQ(dos_chdir("C:\\"), 0);
        ASSERT_TRUE(convert_staged("C:\\W.GED", dir));
        ASSERT_EQ(dos_chdir(dir), 0);
        ASSERT_EQ(database_open_files(), 0);
    }
    fs::path store(const char* dir = "W0") { return root / dir / LIVES_FILE_NAME; }
};

const std::string whole_lives = file_text(fs::path(KS_SOURCE_DIR) / "tests" / "fixtures" / "whole_lives.ged");

TEST_F(Lives, EveryKindOfLineComesBackAsTheFileWroteIt) {
    convert_and_open(whole_lives);
    ASSERT_TRUE(lives_is_open());
    const struct {
        bool family;
        uint32_t id;
        const char* lines;
    } rows[] = {
        {false, 1,
         "name: John Quincy /Adams/ Jr.\n"
         " given: John Quincy\n"
         " surname: Adams\n"
         " prefix: Hon.\n"
         " suffix: Jr.\n"
         " nickname: Johnny\n"
         " surname prefix: van\n"
         " type: birth\n"
         "name: Jack /Adams/\n"
         " type: aka\n"
         "event: BIRT\n"
         " date: 11 JUL 1767\n"
         " place: Braintree, Norfolk, Massachusetts\n"
         " note: Born at the family farm\n"
         " source: Massachusetts vital records\n"
         "event: OCCU\n"
         " value: Lawyer\n"
         " date: FROM 1790 TO 1794\n"
         " place: Boston\n"
         "event: RESI\n"
         " date: @#DJULIAN@ 1 MAR 1700\n"
         " place: Quincy\n"
         " age: 30y\n"
         "event: EVEN\n"
         " type: Duel\n"
         " date: 1800\n"
         "event: _MILT\n"
         " date: 1812\n"
         " place: Fort Niagara\n"
         "event: DEAT\n"
         " value: Y\n"
         " date: 23 FEB 1848\n"
         " age: 80\n"
         " cause: Stroke\n"
         " note: Died in the Capitol\n"
         "note:   He said: \"Posterity!  |  you will never know how much it cost.\"  \n"
         "note: A shared note|on two lines, joined.\n"
         "source: Massachusetts vital records\n"
         "source: Family bible of the Adams|household\n"
         "media: adams.pcx\n"
         " form: pcx\n"
         " title: Portrait of John\n"
         "media: house.pcx\n"
         " form: pcx\n"
         " title: The old house\n"},
        {false, 2, "name: Louisa /Johnson/\n"},
        {true, 1,
         "event: MARR\n"
         " date: 26 JUL 1797\n"
         " place: London, England\n"
         " source: The parish register\n"
         "event: DIV\n"
         " date: 1830\n"
         "note: Married at All Hallows\n"
         "note: A shared note|on two lines, joined.\n"
         "source: Massachusetts vital records\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE((row.family ? "family " : "person ") + std::to_string(row.id));
        lives_record r;
        ASSERT_TRUE(row.family ? lives_read_family(row.id, &r) : lives_read_person(row.id, &r));
        EXPECT_EQ(r.id, row.id);
        EXPECT_EQ(lines_of(r), row.lines);
    }
    lives_record r;
    EXPECT_FALSE(lives_read_person(3, &r)) << "no such person";
    EXPECT_FALSE(lives_read_family(2, &r));
    EXPECT_TRUE(r.names.empty() && r.events.empty() && r.id == 0) << "cleared";
    database_close_files();
    EXPECT_FALSE(lives_is_open()) << "closed with the five files";
    EXPECT_FALSE(lives_read_person(1, &r));
}

// The capture copies the bytes the line input gives; a UTF-8 name stays UTF-8.
TEST_F(Lives, TheCaptureKeepsTheBytesOfALine) {
    ASSERT_EQ(dos_chdir("C:\\"), 0);
    ASSERT_TRUE(database_stage_begin("U0", nullptr, false));
    preview_mode = 0;
    lives_capture_begin();
    ASSERT_TRUE(lives_capturing);
    auto feed = [](const char* text) {
        ged_line l;
        ged_parse_line(text, &l);
        uint32_t tag = ged_tag_code(l.tag, l.tag_len);
        if (l.level == 0)
            lives_capture_header(l, tag);
        else
            lives_capture_line(l, tag);
    };
    cur_person_id = 7;
    feed("0 @I7@ INDI");
    feed(
        "1 NAME Zo\xc3\xab /\xc5\xbb"
        "eromski/");
    feed(
        "2 SURN \xc5\xbb"
        "eromski");
    feed("1 BIRT");
    feed(
        "2 PLAC Kie\xc5\x82"
        "ce");
    feed("0 TRLR");
    ASSERT_TRUE(lives_capture_end(true));
    ASSERT_TRUE(lives_open(database_stage_dir()));
    lives_record r;
    ASSERT_TRUE(lives_read_person(7, &r));
    ASSERT_EQ(r.names.size(), 1u);
    EXPECT_EQ(r.names[0].full,
              "Zo\xc3\xab /\xc5\xbb"
              "eromski/");
    EXPECT_EQ(r.names[0].surname,
              "\xc5\xbb"
              "eromski");
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.events[0].place,
              "Kie\xc5\x82"
              "ce");
    lives_close();
    database_stage_abandon();
}

// Through the whole reading: a name outside the PC set and a line longer than
// the records read reach the store as the file wrote them, while the record
// file holds their PC text.
TEST_F(Lives, AConversionKeepsLettersAndLongLinesTheRecordsCannot) {
    const std::string long_note(200, 'n');
    convert_and_open(
        "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME \xce\x93\xce\xb9\xcf\x8e\xcf\x81\xce\xb3\xce\xbf\xcf\x82 "
        "/Zo\xc3\xab/\n"
        "1 NOTE " +
        long_note + "\n0 TRLR\n");
    lives_record r;
    ASSERT_TRUE(lives_read_person(1, &r));
    ASSERT_EQ(r.names.size(), 1u);
    EXPECT_EQ(r.names[0].full, "\xce\x93\xce\xb9\xcf\x8e\xcf\x81\xce\xb3\xce\xbf\xcf\x82 /Zo\xc3\xab/");
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_EQ(r.notes[0], long_note);
    ASSERT_EQ(get_person(1), 1);
    EXPECT_STREQ(cur_person.surname, "Zo\x89") << "the PC set's e with diaeresis";
}

// A text that CONT and CONC lines make longer than one byte of length, and
// than two, holds: its length grows where it was written.
TEST_F(Lives, ATextGrownByItsContinuationsComesBackWhole) {
    std::string gedcom = "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 NOTE start";
    std::string expected = "start";
    for (int i = 0; i < 400; ++i) {
        const std::string part(60, static_cast<char>('a' + i % 26));
        gedcom += i % 2 ? "\n2 CONC " + part : "\n2 CONT " + part;
        expected += (i % 2 ? "" : "\n") + part;
    }
    convert_and_open(gedcom + "\n1 OCCU Weaver\n0 TRLR\n");
    EXPECT_EQ(lives_check_file(store().c_str()), "");
    lives_record r;
    ASSERT_TRUE(lives_read_person(1, &r));
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_EQ(r.notes[0].size(), expected.size());
    EXPECT_EQ(r.notes[0], expected);
    ASSERT_EQ(r.events.size(), 1u) << "the item after it is read where it starts";
    EXPECT_EQ(r.events[0].value, "Weaver");
}

// Two identifiers of one number: the single pass stops at the second and the
// reading starts again; the store is that of the second reading, whole.
TEST_F(Lives, AReadingThatStartsAgainWritesOneWholeStore) {
    convert_and_open(
        "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 OCCU Weaver\n0 @P1@ INDI\n1 NAME Bea /Lee/\n1 OCCU Miller\n"
        "0 @I2@ INDI\n1 NAME Cy /Lee/\n0 TRLR\n");
    ASSERT_EQ(count_renumbered, 1);
    EXPECT_EQ(lives_check_file(store().c_str()), "");
    for (int id = 1; id <= 3; ++id) {
        SCOPED_TRACE(id);
        lives_record r;
        ASSERT_EQ(get_person(id), 1);
        ASSERT_TRUE(lives_read_person(static_cast<uint32_t>(id), &r));
        ASSERT_EQ(r.names.size(), 1u);
        EXPECT_EQ(r.names[0].full, std::string(cur_person.given_names) + " /Lee/") << "the record file's person";
    }
}

TEST_F(Lives, ADatabaseMadeBeforeTheStoreOpensAndItsReadsFindNothing) {
    convert_and_open(whole_lives);
    database_close_files();
    // As it was before the store: no file, and the manifest without its line.
    manifest m;
    ASSERT_EQ(manifest_read((root / "W0").c_str(), &m), 1);
    int at = manifest_find(&m, LIVES_FILE_NAME);
    ASSERT_GE(at, 0);
    m.file[at] = m.file[--m.files];
    ASSERT_TRUE(manifest_write((root / "W0").c_str(), &m));
    fs::remove(store());
    ASSERT_EQ(database_open_files(), 0);
    EXPECT_FALSE(lives_is_open());
    lives_record r;
    EXPECT_FALSE(lives_read_person(1, &r));
    EXPECT_EQ(get_person(1), 1) << "the five files work";
    std::vector<std::string> report;
    EXPECT_EQ(database_check_full((root / "W0").c_str(), &report), 0);
}

// Every byte of the store damaged in turn: the checker names a fault each
// time, and the reader refuses what it cannot trust and never reads outside
// a buffer (the sanitizers' build watches that).
TEST_F(Lives, EveryDamagedByteIsFoundAndNothingDamagedIsBelieved) {
    convert_and_open(whole_lives);
    database_close_files();
    const std::string good = file_text(store());
    ASSERT_EQ(lives_check_file(store().c_str()), "");
    lives_record whole;
    ASSERT_TRUE(lives_open((root / "W0").c_str()));
    ASSERT_TRUE(lives_read_person(1, &whole));
    lives_close();
    for (size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        bad[i] = static_cast<char>(bad[i] ^ 0x5A);
        write_host("W0/lives.dat", bad);
        SCOPED_TRACE("byte " + std::to_string(i));
        EXPECT_NE(lives_check_file(store().c_str()), "");
        if (!lives_open((root / "W0").c_str())) continue;
        lives_record r;
        for (uint32_t id = 1; id <= 2; ++id) {
            if (lives_read_person(id, &r) && id == 1) { EXPECT_EQ(lines_of(r), lines_of(whole)) << "read as it was"; }
            lives_read_family(id, &r);
        }
        lives_close();
    }
    for (size_t cut : {size_t{0}, size_t{10}, good.size() / 2, good.size() - 1}) {
        write_host("W0/lives.dat", good.substr(0, cut));
        SCOPED_TRACE("cut at " + std::to_string(cut));
        EXPECT_NE(lives_check_file(store().c_str()), "");
        EXPECT_FALSE(lives_open((root / "W0").c_str()));
    }
}

// The database's own checks find a damaged or missing store by its manifest line.
TEST_F(Lives, TheDatabaseChecksFindADamagedOrMissingStore) {
    convert_and_open(whole_lives);
    database_close_files();
    std::vector<std::string> report;
    ASSERT_EQ(database_check_full((root / "W0").c_str(), &report), 0);
    EXPECT_NE(std::find(report.begin(), report.end(), "lives.dat: 7 records, every rule of the store holds"),
              report.end());
    const std::string good = file_text(store());
    std::string bad = good;
    bad[LIVES_HEADER_SIZE + LIVES_RECORD_HEAD + 8] ^= 1;
    // Opening reads the store's header only (its records check themselves as
    // they are read): a damaged header is found there.
    std::string bad_header = good;
    bad_header[12] ^= 1;
    database_fault fault;
    const std::string* stores[] = {&bad_header, nullptr};
    for (const std::string* bytes : stores) {
        if (bytes)
            write_host("W0/lives.dat", *bytes);
        else
            fs::remove(store());
        SCOPED_TRACE(bytes ? "damaged" : "missing");
        EXPECT_EQ(database_check_open((root / "W0").c_str(), &fault), 1);
        EXPECT_STREQ(fault.file, "lives.dat");
        report.clear();
        EXPECT_EQ(database_check_full((root / "W0").c_str(), &report), 1);
        ASSERT_FALSE(report.empty());
        EXPECT_EQ(report.back().rfind("lives.dat: ", 0), 0u) << report.back();
    }
    // A damaged record: opening passes it, its reading refuses it, and the
    // full check names it, with the manifest line matching or not.
    write_host("W0/lives.dat", bad);
    EXPECT_EQ(database_check_open((root / "W0").c_str(), &fault), 0);
    ASSERT_TRUE(lives_open((root / "W0").c_str()));
    lives_record r;
    EXPECT_FALSE(lives_read_person(1, &r));
    lives_close();
    ASSERT_TRUE(manifest_update_file((root / "W0").c_str(), LIVES_FILE_NAME));
    report.clear();
    EXPECT_EQ(database_check_full((root / "W0").c_str(), &report), 1);
    EXPECT_EQ(report.back(), "lives.dat: record check wrong at offset 64");
}

// The store of every corpus file is sound, and holds a record for exactly
// the persons and families that the record files hold.
TEST_F(Lives, LivesCorpusStoresAreWholeAndMatchTheRecordFiles) {
    if (!fs::is_directory(shared_corpus)) GTEST_SKIP() << "no shared corpus at " << shared_corpus;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(shared_corpus)) {
        std::string ext = entry.path().extension().string();
        if (ext != ".ged" && ext != ".GED") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::string dir = "C" + std::to_string(files++);
        write_host("W.GED", file_text(entry.path()));
        ASSERT_EQ(dos_chdir("C:\\"), 0);
        ASSERT_TRUE(convert_staged("C:\\W.GED", dir.c_str()));
        long records = 0;
        EXPECT_EQ(lives_check_file(store(dir.c_str()).c_str(), &records), "");
        ASSERT_EQ(dos_chdir(dir.c_str()), 0);
        ASSERT_EQ(database_open_files(), 0);
        ASSERT_TRUE(lives_is_open());
        long persons = 0, families = 0, named = 0;
        lives_record r;
        for (int id = 1; id <= MAX_RECORD_ID; ++id) {
            bool in_files = get_person(id) == 1;
            ASSERT_EQ(lives_read_person(static_cast<uint32_t>(id), &r), in_files) << "person " << id;
            persons += in_files;
            named += in_files && !r.names.empty();
            get_family(id);
            bool family = family_husband(cur_family) || family_wife(cur_family) || family_child(cur_family, 0);
            bool kept = lives_read_family(static_cast<uint32_t>(id), &r);
            if (family) { EXPECT_TRUE(kept) << "family " << id; }
            families += kept;
        }
        EXPECT_GT(persons, 0);
        EXPECT_EQ(named, persons) << "every person of the corpus has a NAME";
        EXPECT_GE(records, persons + families);
        database_close_files();
    }
    EXPECT_GE(files, 10);
}

}  // namespace
