// Files of GEDCOM version 7: the structures the reader keeps of them (records
// without an identifier, long identifiers, @VOID@, shared notes, SEX X, the
// upper-case enumerations, NO, a name's transliteration, extensions skipped),
// and each form of a date with the text its field stores and the age it gives.
#include "test_gedcom_support.h"

#include <cstring>

#include "dates/dates.h"
#include "lives/lives.h"
#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "ui/output.h"

namespace fs = std::filesystem;

namespace {

std::string fixture(const char* name) {
    std::ifstream in(fs::path(KS_SOURCE_DIR) / "tests" / "fixtures" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Version7 : public GedcomDrive {
protected:
    void TearDown() override {
        lives_close();
        GedcomDrive::TearDown();
    }
    void convert_and_open(const std::string& text) {
        write_host("W.GED", text);
        ASSERT_EQ(dos_chdir("C:\\"), 0);
        ASSERT_TRUE(convert_staged("C:\\W.GED", "W0"));
        ASSERT_EQ(dos_chdir("W0"), 0);
        ASSERT_EQ(database_open_files(), 0);
    }
};

// The life-span line of the person with the id, as the subject box writes it.
std::string life_span_of(int id) {
    headless_start();
    output_route = 0;
    EXPECT_NE(win_open(2, 0, 6, 79, 0, 7, 7), 0);
    get_person(id);
    life_span_line(2);
    std::string row = headless_row(3).substr(2, 77);  // after the border and the blank before "b"
    row.erase(row.find_last_not_of(' ') + 1);
    win_close();
    return row;
}

}  // namespace

TEST_F(Version7, EveryStructureOfTheFixtureLandsInTheRecords) {
    convert_and_open(fixture("version7.ged"));
    char row[80];
    ged_charset_row(row, sizeof row);
    EXPECT_STREQ(row, "Character set: UTF-8") << "a file of version 7 is UTF-8 whatever its CHAR says";
    EXPECT_EQ(count_individuals, 5);
    EXPECT_EQ(count_families, 2);
    EXPECT_EQ(result_rows(), (std::vector<std::string>{
                                 "    5 records given new numbers.",
                                 "    2 records without an identifier given numbers.",
                                 "    2 dates were longer than their field: 1 shortened, 1 cut.",
                             }));
    // Identifiers of letters and underscores are renumbered in file order;
    // the records without one come after all the others.
    const struct {
        int id;
        const char* given;
        const char* surname;
        const char* sex;
        const char* birth;
        int parents;
    } persons[] = {
        {1, "Jan", "Kowalski", "M", "JULIAN 1401", -1},
        {2, "Zofia", "Nowak", "X", "Christmas Eve", -1},  // the PHRASE of an empty DATE
        {3, "Yamada", "Taro", "F", "1401 BCE", 1},        // the Latin TRAN; FAMC @VOID@ links nothing
        {4, "Long", "Identifier", "", "", 1},             // its identifier lies past the line's PC text
        {5, "Nameless", "Person", "", "FRENCH_R 1 VEND", -1},
    };
    for (const auto& p : persons) {
        SCOPED_TRACE(p.id);
        ASSERT_EQ(get_person(p.id), 1);
        EXPECT_STREQ(cur_person.given_names, p.given);
        EXPECT_STREQ(cur_person.surname, p.surname);
        EXPECT_STREQ(cur_person.sex, p.sex);
        EXPECT_STREQ(cur_person.birth_date, p.birth);
        EXPECT_EQ(person_parent_family(cur_person), p.parents);
    }
    get_person(1);
    EXPECT_STREQ(cur_person.death_date, "JULIAN JAN 1461") << "shortened, its calendar kept";
    get_family(1);
    EXPECT_EQ(family_partner(cur_family, true), 1);
    EXPECT_EQ(family_partner(cur_family, false), 2);
    EXPECT_EQ(family_child(cur_family, 0), 3);
    EXPECT_EQ(family_child(cur_family, 1), 4);
    EXPECT_EQ(family_child(cur_family, 2), 0) << "CHIL @VOID@ is no child";
    EXPECT_STREQ(cur_family.marriage_date, "") << "NO MARR is no marriage, and its DATE none";
    get_family(2);  // the family without an identifier
    EXPECT_EQ(family_partner(cur_family, true), 0) << "HUSB @VOID@";
    EXPECT_EQ(family_partner(cur_family, false), 2);
    EXPECT_STREQ(cur_family.marriage_date, "3 MAR 1925") << "the Gregorian calendar's name dropped";

    // The store keeps the shared note and both forms of the name.
    ASSERT_TRUE(lives_is_open());
    lives_record r;
    ASSERT_TRUE(lives_read_person(1, &r));
    EXPECT_EQ(r.notes, std::vector<std::string>{"A shared note\non two lines"});
    ASSERT_TRUE(lives_read_person(3, &r));
    ASSERT_EQ(r.names.size(), 2u);
    EXPECT_EQ(r.names[0].full, "山田 /太郎/");
    EXPECT_EQ(r.names[1].full, "Yamada /Taro/");
    EXPECT_EQ(r.names[1].type, "TRAN");
    ASSERT_TRUE(lives_read_person(5, &r)) << "the person without an identifier has a whole life too";
    EXPECT_EQ(r.names[0].full, "Nameless /Person/");
}

TEST_F(Version7, ALongLineKeepsItsRecordAndCutsItsFieldsCounted) {
    const std::string long_name(200, 'x');
    convert("0 HEAD\r\n1 GEDC\r\n2 VERS 7.0.18\r\n0 @I1@ INDI\r\n1 NAME Anna /" + long_name +
            "/\r\n1 FAMS @F1@\r\n0 @F1@ FAM\r\n1 WIFE @I1@\r\n0 TRLR\r\n");
    ASSERT_EQ(get_person(1), 1);
    EXPECT_STREQ(cur_person.given_names, "Anna");
    EXPECT_EQ(std::string(cur_person.surname), long_name.substr(0, SURNAME_BYTES - 1));
    EXPECT_EQ(person_spouse_family(cur_person, 0), 1);
    EXPECT_EQ(result_rows(), std::vector<std::string>{"    1 name was longer than its field and was cut."});
}

TEST_F(Version7, AFile551KeepsItsRecordsWithoutIdentifierOut) {
    // Only version 7 allows records without an identifier; a file of 5.5.1 reads as it always did.
    convert(
        "0 HEAD\r\n1 GEDC\r\n2 VERS 5.5.1\r\n0 INDI\r\n1 NAME No /Id/\r\n0 @I1@ INDI\r\n1 NAME Has /Id/\r\n"
        "1 BIRT\r\n2 DATE JULIAN 1401\r\n0 TRLR\r\n");
    EXPECT_EQ(count_individuals, 1);
    EXPECT_EQ(count_unnamed, 0);
    ASSERT_EQ(get_person(1), 1);
    EXPECT_STREQ(cur_person.surname, "Id");
    EXPECT_STREQ(cur_person.given_names, "Has");
}

TEST_F(Version7, EachFormOfADateStoresItsTextAndGivesItsAge) {
    const struct {
        const char* birth;  // the DATE value under BIRT, as a file of version 7 writes it
        const char* death;
        const char* life_span;  // the life-span line: the stored texts and the age where one is reckoned
    } rows[] = {
        {"GREGORIAN 12 JAN 1900", "3 MAR 1950", "b 12 JAN 1900 d 3 MAR 1950  Age: 50"},
        // 1 December 1699 in the Julian calendar is the 11th in the Gregorian: not yet 50.
        {"JULIAN 1700", "10 DEC 1749", "b JULIAN 1700 d 10 DEC 1749  Age: 49"},
        {"1700", "10 DEC 1749", "b 1700 d 10 DEC 1749  Age: 50"},
        {"JULIAN 1700", "JULIAN 1750", "b JULIAN 1700 d JULIAN 1750  Age: 50"},
        {"JULIAN 12 JAN 1461", "1500", "b JULIAN JAN 1461 d 1500"},
        {"1401 BCE", "1350 BCE", "b 1401 BCE d 1350 BCE"},
        {"HEBREW 5600", "1900", "b HEBREW 5600 d 1900"},
        {"FRENCH_R 12", "1850", "b FRENCH_R 12 d 1850"},
        {"_MAYAN 1000", "1100", "b _MAYAN 1000 d 1100"},
        {"BET 1900 AND 1905", "1950", "b AFT 1900 d 1950"},
        {"FROM 1900 TO 1950", "1990", "b FROM 1900 d 1990"},
        {"BEF 1900", "1950", "b BEF 1900 d 1950"},
        {"AFT 1900", "1950", "b AFT 1900 d 1950"},
        {"ABT 1900", "1950", "b ABT 1900 d 1950"},
        {"CAL 1900", "1950", "b CAL 1900 d 1950"},
        {"EST 1900", "1950", "b EST 1900 d 1950"},
        {"", "1950", "b Easter 1900 d 1950"},  // an empty DATE: its PHRASE is the date
    };
    std::string text = "0 HEAD\r\n1 GEDC\r\n2 VERS 7.0\r\n";
    int id = 0;
    for (const auto& r : rows) {
        text += "0 @I" + std::to_string(++id) + "@ INDI\r\n1 BIRT\r\n2 DATE " + r.birth + "\r\n";
        if (!*r.birth) text += "3 PHRASE Easter 1900\r\n";
        text += std::string("1 DEAT\r\n2 DATE ") + r.death + "\r\n";
    }
    convert(text + "0 TRLR\r\n");
    id = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.birth);
        EXPECT_EQ(life_span_of(++id), r.life_span);
    }
}
