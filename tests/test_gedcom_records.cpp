// Converting small GEDCOM files and reading the records back through the
// fetches: names, dates, links, identifiers and the limits of the records.
#include "test_gedcom_support.h"

#include <cstring>

namespace {

// A file from lines written with LF; the line end given replaces it.
std::string ged(const std::string& body, const std::string& end = "\r\n") {
    // Text after the last LF counts as a line and gets the line end too: "a\nb" becomes
    // "a\r\nb\r\n". An empty body gives an empty file.
    std::string out;
    size_t start = 0;
    while (start < body.size()) {
        size_t nl = body.find('\n', start);
        if (nl == std::string::npos) nl = body.size();
        out += body.substr(start, nl - start) + end;
        // After a last line without LF this is one past the size of the body; the loop condition
        // ends the loop before substr could be called with it.
        start = nl + 1;
    }
    return out;
}

// The links are written from both sides, so nothing has to be completed. The SUBM record has a
// NAME that must not become a person or a last name, and the third person has no surname between
// slashes.
const char* const small_family =
    "0 HEAD\n1 CHAR ASCII\n0 @U1@ SUBM\n1 NAME Submitter /Person/\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 BIRT\n2 DATE 12 JAN 1900\n2 PLAC Leeds\n"
    "1 CHR\n2 DATE 20 JAN 1900\n1 DEAT\n2 DATE 1970\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Mary Ann /de la Cruz/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Peter\n1 SEX M\n1 FAMC @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 3 MAR 1925\n1 CHIL @I3@\n0 TRLR\n";

// Reads the person fetched last, so a get_person must come before it.
int spouse_family(int slot) { return person_spouse_family(cur_person, slot); }

}  // namespace

TEST_F(GedcomDrive, GedcomRecordsOfASmallFamily) {
    convert(ged(small_family));
    ASSERT_EQ(get_person(1), 1);
    EXPECT_STREQ(cur_person.given_names, "John");
    EXPECT_STREQ(cur_person.surname, "Smith");
    EXPECT_STREQ(cur_person.sex, "M");
    EXPECT_STREQ(cur_person.birth_date, "12 JAN 1900");
    EXPECT_STREQ(cur_person.chr_date, "20 JAN 1900");
    EXPECT_STREQ(cur_person.death_date, "1970");
    EXPECT_EQ(spouse_family(0), 1);
    // An empty marriage slot is -1, whereas an empty child slot of a family is 0; the two must not
    // be tested alike.
    EXPECT_EQ(spouse_family(1), -1);
    EXPECT_EQ(person_parent_family(cur_person), -1);
    ASSERT_EQ(get_person(2), 1);
    EXPECT_STREQ(cur_person.given_names, "Mary Ann");
    EXPECT_STREQ(cur_person.surname, "de la Cruz");
    EXPECT_STREQ(cur_person.sex, "F");
    ASSERT_EQ(get_person(3), 1);
    EXPECT_STREQ(cur_person.given_names, "Peter");
    EXPECT_STREQ(cur_person.surname, "");
    EXPECT_EQ(person_parent_family(cur_person), 1);
    get_family(1);
    EXPECT_EQ(family_husband(cur_family), 1);
    EXPECT_EQ(family_wife(cur_family), 2);
    EXPECT_EQ(family_child(cur_family, 0), 3);
    EXPECT_EQ(family_child(cur_family, 1), 0);
    EXPECT_STREQ(cur_family.marriage_date, "3 MAR 1925");
    EXPECT_EQ(count_individuals, 3);
    EXPECT_EQ(count_families, 1);
    // The two surnames of the parents. The child without a surname adds none, and neither does the
    // submitter.
    EXPECT_EQ(count_last_names, 2);
    // The size is an exact multiple of the record, so the file has no header and a record's place
    // is its index times the record size.
    EXPECT_EQ(host_bytes("T0/indiv.dta").size(), 3u * INDIV_REC_SIZE);
    EXPECT_EQ(host_bytes("T0/families.dta").size(), 1u * FAM_REC_SIZE);
    database_close_files();
    for (const char* idx : {"ind.idx", "fam.idx"})
        EXPECT_EQ(index_check_file((root / "T0" / idx).c_str(), 1), "") << idx;
    EXPECT_EQ(index_check_file((root / "T0" / "lnames.idx").c_str(), 0), "");
}

TEST_F(GedcomDrive, GedcomFetchesOfMissingRecords) {
    convert(ged(small_family));
    // Dirties the buffer first, so the empty name below proves that the fetch cleared it.
    std::strcpy(cur_person.given_names, "left over");
    // -1 is the value of an empty link, so following one succeeds and gives a blank person. A
    // number with no record, such as 99, also blanks the buffer but returns -1.
    EXPECT_EQ(get_person(-1), 1);
    EXPECT_STREQ(cur_person.given_names, "");
    EXPECT_EQ(person_parent_family(cur_person), -1);
    EXPECT_EQ(get_person(99), -1);
    EXPECT_STREQ(cur_person.given_names, "");
    EXPECT_EQ(spouse_family(0), -1);
    // Loads a family with a husband and wife first; without it, the zeros after the failed fetch
    // could be left from an already empty buffer.
    get_family(1);
    get_family(42);
    EXPECT_EQ(family_husband(cur_family), 0);
    EXPECT_EQ(family_wife(cur_family), 0);
    for (int i = 0; i < FAMILY_CHILD_SLOTS; ++i) EXPECT_EQ(family_child(cur_family, i), 0);
    get_family(1);
    get_family(-1);
    EXPECT_EQ(family_husband(cur_family), 0);
}

TEST_F(GedcomDrive, GedcomEveryLineEndGivesTheSameRecords) {
    for (const char* end : {"\r\n", "\n", "\r"}) {
        convert(ged(small_family, end));
        ASSERT_EQ(get_person(1), 1) << "line end " << int(end[0]);
        EXPECT_STREQ(cur_person.surname, "Smith");
        EXPECT_STREQ(cur_person.birth_date, "12 JAN 1900");
        EXPECT_STREQ(cur_person.sex, "M");
        get_family(1);
        EXPECT_STREQ(cur_family.marriage_date, "3 MAR 1925");
        EXPECT_EQ(family_child(cur_family, 0), 3);
        // The next round converts into the same directory, so its files must be closed first.
        database_close_files();
    }
}

TEST_F(GedcomDrive, GedcomNamesAndValuesWithExtraBlanks) {
    const struct {
        const char* line;
        const char* given;
        const char* surname;
    } cases[] = {
        {"1 NAME John /Smith/", "John", "Smith"},
        {"1   NAME Edward_VII  /Wettin/", "Edward_VII", "Wettin"},
        {"  1 NAME   Anne   /Boleyn", "Anne", "Boleyn"},
        {"1 NAME /Nobody/", "", "Nobody"},
        {"1 NAME John", "John", ""},
        {"1 NAME Abcdefghij Klmnopqrst Uvwxyzabcd Efgh /Surname/", "Abcdefghij Klmnopqrst Uvwxyzab", "Surname"},
        {"1 NAME Al /Abcdefghijklmnopqrstuvwxyz/", "Al", "Abcdefghijklmnopqrst"},
        {"1 NAME Ann / Spaced /", "Ann", "Spaced"},
    };
    // The rows become persons 1 to 8 in order, and the second loop counts the same way to pair
    // each record with its row. Number 99 stays clear of them.
    std::string body;
    int id = 1;
    for (const auto& c : cases) body += "0 @I" + std::to_string(id++) + "@ INDI\n" + c.line + "\n";
    // Blanks vary between level, tag and value, and the date also has blanks behind it, which must
    // not reach the field.
    body += "0 @I99@ INDI\n1   SEX   F\n1  BIRT\n2    DATE   5 MAY 1901   \n0 TRLR\n";
    convert(ged(body));
    id = 1;
    for (const auto& c : cases) {
        ASSERT_EQ(get_person(id++), 1) << c.line;
        EXPECT_STREQ(cur_person.given_names, c.given) << c.line;
        EXPECT_STREQ(cur_person.surname, c.surname) << c.line;
    }
    ASSERT_EQ(get_person(99), 1);
    EXPECT_STREQ(cur_person.sex, "F");
    EXPECT_STREQ(cur_person.birth_date, "5 MAY 1901");
}

TEST_F(GedcomDrive, GedcomFileWithoutTrailerKeepsItsLastRecords) {
    // Nothing follows the last family to mark its end, so it is kept only if the end of the input
    // also completes the record being read.
    convert(
        ged("0 @I1@ INDI\n1 NAME A /One/\n0 @I2@ INDI\n1 NAME B /Two/\n0 @F1@ FAM\n1 HUSB @I1@\n"
            "0 @F2@ FAM\n1 HUSB @I2@\n1 MARR\n2 DATE 1900",
            "\n"));
    EXPECT_EQ(count_individuals, 2);
    EXPECT_EQ(count_families, 2);
    EXPECT_EQ(surname(2), "Two");
    get_family(2);
    EXPECT_EQ(family_husband(cur_family), 2);
    EXPECT_STREQ(cur_family.marriage_date, "1900");
}

TEST_F(GedcomDrive, GedcomTagsActOnlyAsWholeWordsOfTheirOwnRecords) {
    convert(
        ged("0 HEAD\n1 SOUR X\n2 NAME Header /Program/\n1 DATE 1 JAN 1990\n"
            "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 SEX F\n"
            "1 NOTE She kept SEX M and BIRT DATE 1 JAN 1800 in her diary\n2 CONT 1 SEX M\n"
            "1 CHRA\n2 DATE 4 APR 1850\n"
            "1 RESI\n2 PLAC CHRISTCHURCH\n2 DATE 5 MAY 1851\n"
            "1 BIRT\n2 PLAC DEATH VALLEY\n2 DATE 6 JUN 1830\n"
            "1 BURI\n2 DATE 7 JUL 1899\n"
            "1 FAMS F1\n1 FAMS @F1@\n"
            "0 @I2@ INDI\n1 NAME Bob /Lee/\n1 BIRT\n1 BURI\n2 DATE 8 AUG 1890\n1 CHAN\n2 DATE 9 SEP 1995\n"
            "1 DEAT\n2 SOUR @S1@\n3 DATA\n4 DATE 1 JAN 1999\n2 DATE 2 FEB 1900\n"
            "0 @S1@ SOUR\n1 TITL Register\n1 DATE 1 JAN 1700\n"
            "0 @R1@ REPO\n1 NAME County /Archive/\n1 SEX M\n"
            "0 @F1@ FAM\n1 HUSB @I2@\n2 AGE 40\n1 WIFE @I1@\n1 MARR\n2 HUSB\n3 AGE 30\n"
            "1 BIRT\n2 DATE 3 MAR 1800\n1 NAME Fam /Name/\n1 FAMC @F9@\n"
            "0 @N1@ NOTE A note on @I1@ INDI with NAME /X/\n1 CONT 1 HUSB @I7@\n0 TRLR\n"));
    ASSERT_EQ(get_person(1), 1);
    EXPECT_STREQ(cur_person.given_names, "Ann");
    EXPECT_STREQ(cur_person.surname, "Lee");
    // The note and its CONT line both contain "SEX M" as text; only the tag at the start of a line
    // counts.
    EXPECT_STREQ(cur_person.sex, "F");
    // CHRA merely begins like CHR, and CHRISTCHURCH is a place, so neither date is a christening.
    EXPECT_STREQ(cur_person.chr_date, "");
    EXPECT_STREQ(cur_person.birth_date, "6 JUN 1830");
    // Neither the burial nor the "DEATH" in a place name counts as a death.
    EXPECT_STREQ(cur_person.death_date, "");
    EXPECT_EQ(spouse_family(0), 1);
    // Two FAMS lines, one of them without the @ signs, leave just one marriage.
    EXPECT_EQ(spouse_family(1), -1);
    EXPECT_EQ(person_parent_family(cur_person), -1);
    ASSERT_EQ(get_person(2), 1);
    EXPECT_STREQ(cur_person.given_names, "Bob");
    EXPECT_STREQ(cur_person.surname, "Lee");
    // Person 2 has no SEX line; the one in the REPO record that follows must not be credited to
    // the last person read.
    EXPECT_STREQ(cur_person.sex, "");
    // The birth has no date of its own. The dates that follow belong to BURI and CHAN, so a new
    // level 1 line must end the event before it.
    EXPECT_STREQ(cur_person.birth_date, "");
    // The date at level 4 belongs to the source cited under the death. The one at level 2 comes
    // later but is the event's own, so the level decides and not the order.
    EXPECT_STREQ(cur_person.death_date, "2 FEB 1900");
    EXPECT_EQ(person_parent_family(cur_person), -1) << "a family's lines leave the pending person alone";
    get_family(1);
    EXPECT_EQ(family_husband(cur_family), 2);
    EXPECT_EQ(family_wife(cur_family), 1);
    // The date after MARR stands under a BIRT line, which has already ended the marriage event.
    EXPECT_STREQ(cur_family.marriage_date, "");
    EXPECT_EQ(count_individuals, 2);
    EXPECT_EQ(count_families, 1);
    EXPECT_EQ(count_last_names, 1);
}

TEST_F(GedcomDrive, GedcomLimitsOfTheRecords) {
    std::string body = "0 @I1@ INDI\n1 NAME Many /Marriages/\n";
    // Six marriages, and 16 children below, are one more than the 16-bit records hold. Families 3
    // to 8 have no FAM record, yet links to them keep their usable numbers, as the parent family 7
    // shows.
    for (int f = 1; f <= 6; ++f) body += "1 FAMS @F" + std::to_string(f) + "@\n";
    body += "1 FAMC @F7@\n1 FAMC @F8@\n0 @F1@ FAM\n";
    for (int c = 1; c <= 16; ++c) body += "1 CHIL @I" + std::to_string(100 + c) + "@\n";
    body += "0 @F2@ FAM\n1 CHIL @I5@\n0 TRLR\n";
    convert(ged(body));
    ASSERT_EQ(get_person(1), 1);
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(spouse_family(slot), slot + 1);
    EXPECT_EQ(person_parent_family(cur_person), 7) << "the first FAMC";
    get_family(1);
    for (int slot = 0; slot < 15; ++slot) EXPECT_EQ(family_child(cur_family, slot), 101 + slot);
    get_family(2);
    EXPECT_EQ(family_child(cur_family, 0), 5) << "the child count starts again with each family";
    EXPECT_EQ(family_child(cur_family, 1), 0);
}

TEST_F(GedcomDrive, GedcomSameIdentifierTwiceKeepsBothAndFindsTheLater) {
    convert(ged("0 @I7@ INDI\n1 NAME First /Same/\n0 @I7@ INDI\n1 NAME Second /Same/\n0 TRLR\n"));
    EXPECT_EQ(count_individuals, 2);
    // The same text twice is the same identifier, so neither record gets a new number. Two
    // different texts that end in the same number, such as I5 and P5, are another matter: there
    // the second is renumbered.
    EXPECT_EQ(count_renumbered, 0);
    EXPECT_EQ(host_bytes("T0/indiv.dta").size(), 2u * INDIV_REC_SIZE);
    EXPECT_EQ(given(7), "Second");
    EXPECT_EQ(count_last_names, 1);
}

TEST_F(GedcomDrive, GedcomUnusableNumbersAreReplacedAndLinksFollow) {
    // Kept: I1, I3, F2, and I5 (first of the two fives). Renumbered in file
    // order: I0 -> 2, PERSONX -> 4, P5 -> 6, I40000 -> 7; F0 -> 1.
    convert(
        ged("0 @I1@ INDI\n1 NAME One /Kept/\n1 FAMS @F0@\n"
            "0 @I0@ INDI\n1 NAME Zero /Gramps/\n1 FAMS @F0@\n"
            "0 @I5@ INDI\n1 NAME Five /First/\n1 FAMC @F2@\n"
            "0 @PERSONX@ INDI\n1 NAME Torture /Test/\n1 FAMC @F0@\n"
            "0 @P5@ INDI\n1 NAME Five /Second/\n1 FAMC @F0@\n"
            "0 @I3@ INDI\n1 NAME Three /Kept/\n"
            "0 @I40000@ INDI\n1 NAME Big /Service/\n1 FAMC @F2@\n"
            "0 @F0@ FAM\n1 HUSB @I1@\n1 WIFE @I0@\n1 CHIL @PERSONX@\n1 CHIL @P5@\n1 CHIL @I9@\n"
            "1 CHIL @NOBODY@\n1 CHIL @I77777@\n"
            "0 @F2@ FAM\n1 HUSB @I40000@\n1 CHIL @I5@\n0 TRLR\n"));
    // Four persons and one family. Persons 1, 3 and 5 are taken, so the new numbers fill the gaps
    // 2, 4 and 6 before going on to 7; families are numbered apart from persons.
    EXPECT_EQ(count_renumbered, 5);
    EXPECT_EQ(given(1), "One");
    EXPECT_EQ(given(2), "Zero");
    EXPECT_EQ(given(3), "Three");
    EXPECT_EQ(given(4), "Torture");
    EXPECT_EQ(given(5), "Five");
    EXPECT_EQ(surname(5), "First");
    EXPECT_EQ(surname(6), "Second");
    EXPECT_EQ(given(7), "Big");
    get_person(2);
    EXPECT_EQ(spouse_family(0), 1);
    get_person(6);
    EXPECT_EQ(person_parent_family(cur_person), 1);
    get_family(1);
    EXPECT_EQ(family_husband(cur_family), 1);
    EXPECT_EQ(family_wife(cur_family), 2);
    EXPECT_EQ(family_child(cur_family, 0), 4);
    EXPECT_EQ(family_child(cur_family, 1), 6);
    EXPECT_EQ(family_child(cur_family, 2), 9) << "a link to no record keeps a usable number";
    // Slots 0 to 2 took the first three CHIL links. The last two name no record and offer no
    // number that can stand, one having no digits and the other being past 32,767.
    EXPECT_EQ(family_child(cur_family, 3), 0) << "unusable links to no record are left out";
    get_family(2);
    EXPECT_EQ(family_husband(cur_family), 7);
    EXPECT_EQ(family_child(cur_family, 0), 5);
    EXPECT_EQ(count_individuals, 7);
    EXPECT_EQ(count_families, 2);
}

TEST_F(GedcomDrive, GedcomLongIdentifiersAreToldApartByTheirWholeText) {
    // The identifiers differ only in the letter added after this stem, so a comparison that
    // stopped earlier would take all five for one person.
    const std::string stem = "@A_PERSON_OF_THE_FAMILY_WITH_A_LONG_NAME_";  // 41 characters in common
    std::string text, family = "0 @F1@ FAM\n";
    for (char c = 'A'; c <= 'E'; ++c) {
        text += "0 " + stem + c + "@ INDI\n1 NAME " + c + " /Long/\n1 FAMC @F1@\n";
        family += "1 CHIL " + stem + c + "@\n";
    }
    convert(ged(text + family + "0 TRLR\n"));
    EXPECT_EQ(count_individuals, 5);
    EXPECT_EQ(count_renumbered, 5);
    get_family(1);
    for (int slot = 0; slot < 5; ++slot) {
        const int id = family_child(cur_family, slot);
        // New numbers follow the order in the file, from 1 for A to 5 for E. The name is then
        // checked through that number, slot 2 leading to "C", to prove that link and record were
        // given the same one.
        ASSERT_EQ(id, slot + 1);
        EXPECT_EQ(given(id), std::string(1, static_cast<char>('A' + slot))) << "each child reaches its own record";
    }
}

TEST_F(GedcomDrive, GedcomLastNamesInConversionAndPreview) {
    const std::string smith_first =
        ged("0 @I1@ INDI\n1 NAME A /Smith/\n0 @I2@ INDI\n1 NAME B /Smithson/\n"
            "0 @I3@ INDI\n1 NAME C /smith/\n0 @I4@ INDI\n1 NAME D /Smith/\n"
            "0 @I5@ INDI\n1 NAME E /Adams/\n0 @I6@ INDI\n1 NAME F\n0 TRLR\n");
    convert(smith_first);
    // Names are told apart by case and counted once however many bear them; the person without a
    // surname adds nothing.
    EXPECT_EQ(count_last_names, 4);
    std::vector<std::string> keys;
    index_entry e;
    index_first(&lnames_index);
    while (index_next(&e, &lnames_index) == 1) keys.emplace_back(e.key);
    // The order is that of the character codes: capitals come before small letters, which puts
    // "smith" last, and a name comes before a longer one that begins with it.
    EXPECT_EQ(keys, (std::vector<std::string>{"Adams", "Smith", "Smithson", "smith"}));
    EXPECT_EQ(preview(smith_first), keys);
    EXPECT_EQ(count_last_names, 4);
    EXPECT_EQ(count_individuals, 6);
}

TEST_F(GedcomDrive, GedcomPreviewListIsNotCutAndStaysSorted) {
    std::string body;
    std::vector<std::string> expected;
    for (int i = 0; i < 2600; ++i) {
        // Names in a scrambled order, each twice.
        int k = (i * 7919) % 2600;
        // 7919 and 2600 share no factor, so k takes each value from 0 to 2599 once: 0, then 119,
        // then 238. No name is missed or made a second time by the scrambling.
        std::string name = "N" + std::to_string(k);
        body += "0 @I" + std::to_string(i + 1) + "@ INDI\n1 NAME X /" + name + "/\n";
        // The second bearer's number is 3000 higher, which keeps 3001 to 5600 apart from 1 to 2600
        // and gives 5200 distinct persons.
        body += "0 @I" + std::to_string(i + 3001) + "@ INDI\n1 NAME Y /" + name + "/\n";
        expected.push_back(name);
    }
    // Sorted as text, not by number, so "N10" comes before "N2".
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(preview(ged(body + "0 TRLR\n")), expected);
    EXPECT_EQ(count_last_names, 2600);
    EXPECT_EQ(count_individuals, 5200);
}

TEST_F(GedcomDrive, GedcomDamagedRecordFileCannotOverrunTheBuffers) {
    convert(ged(small_family));
    database_close_files();
    // A whole record without a single zero byte, so no text field in it has an end of its own.
    std::string junk(INDIV_REC_SIZE, 'Q');
    // Damaged after the check on open has passed.
    ASSERT_EQ(database_open_files(), 0);
    write_host("T0/indiv.dta", junk + junk + junk);
    ASSERT_EQ(get_person(2), 1);
    // The lengths are the full widths of the fields, 30, 20 and 15: the fetch has to end each text
    // itself, or strlen would run on into the next field.
    EXPECT_EQ(std::strlen(cur_person.given_names), 30u);
    EXPECT_EQ(std::strlen(cur_person.surname), 20u);
    EXPECT_EQ(std::strlen(cur_person.death_date), 15u);
    database_close_files();
    // Damaged after the check on open has passed.
    ASSERT_EQ(database_open_files(), 0);
    // The file now holds one record while the index still lists three persons, so the place found
    // for person 3 lies beyond the end. The fetch must report that and leave a blank person, not
    // the bytes of an earlier read.
    write_host("T0/indiv.dta", junk);
    EXPECT_EQ(get_person(3), -1) << "a record past the end of the file";
    EXPECT_STREQ(cur_person.given_names, "");
}
