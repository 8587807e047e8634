// What the records cannot hold: the first NAME is the one kept, and name
// characters and third spouses not kept are counted for the reader's result
// rows; a tree past the children, marriages or numbers of the 16-bit records
// is written in the wide ones, whole.
#include <tuple>

#include "gedcom_generate.h"
#include "gedcom_text.h"
#include "test_gedcom_support.h"

TEST_F(GedcomDrive, GedcomFirstNameIsThePrimaryName) {
    using namespace gedcom_text;
    const std::string text = gedcom(indi(1, "Lewis Anderson /Garner von Zielinski/", 'M') +
                                    "1 NAME Louie /Garner/\n2 TYPE aka\n1 NAME Lew /Married/\n" +
                                    indi(2, "Nobody", 'F') + "1 NAME Late /Surname/\n");
    convert(text);
    EXPECT_EQ(given(1), "Lewis Anderson");
    EXPECT_EQ(surname(1), "Garner von Zielinski");
    EXPECT_EQ(given(2), "Nobody") << "a first NAME without a last name still wins";
    EXPECT_EQ(surname(2), "");
    EXPECT_EQ(count_last_names, 1);
    EXPECT_EQ(preview(text), std::vector<std::string>{"Garner von Zielinski"});
    EXPECT_EQ(result_rows(), std::vector<std::string>{}) << "nothing was lost";
}

TEST_F(GedcomDrive, GedcomWhatTheRecordsCannotHoldIsCounted) {
    using namespace gedcom_text;
    std::string six_fams, seven_fams;
    for (int f = 1; f <= 6; ++f) six_fams += fams(f);
    for (int f = 1; f <= 7; ++f) seven_fams += fams(f);
    std::vector<int> sixteen, seventeen;
    for (int c = 1; c <= 16; ++c) sixteen.push_back(100 + c);
    for (int c = 1; c <= 17; ++c) seventeen.push_back(200 + c);
    const std::string thirty = "Abcdefghij Klmnopqrst Uvwxyzabc";  // 31 characters
    const std::string text =
        gedcom(indi(1, "Six /Marriages/", 'M', six_fams) + indi(2, "Seven /Marriages/", 'F', seven_fams) +
               indi(3, "Five /Marriages/", 'F', fams(1) + fams(2) + fams(3) + fams(4) + fams(5)) +
               indi(4, thirty + " /Short/", 'M') + indi(5, "Given /Abcdefghijklmnopqrstu/", 'M') +
               indi(6, thirty.substr(0, 30) + "    /Abcdefghijklmnopqrst/", 'M') +
               indi(7, "Later /Abcdefghijklmnopqrstuvwxyz/", 'M', "1 NAME " + thirty + thirty + "\n") +
               indi(8, thirty + thirty, 'F') + fam(1, 1, 2, sixteen) + fam(2, 0, 0, seventeen) +
               fam(3, 0, 0, {1, 2, 3}) + "0 @F4@ FAM\n1 CHIL @I0@\n");
    // The families of more than 15 children and the persons of more than 5
    // marriages are kept whole in the wide records; names and third spouses
    // are lost in either format.
    const std::vector<std::string> want = {
        "    Wide database: a family of more than 15 children.",
        "    4 names were longer than their fields and were cut.",
        // Persons 1, 2 and 3 each name families 1 to 4 as their marriages:
        // each family holds the first husband and wife, person 3 is the third.
        "    4 families had more than 2 spouses: 4 not kept.",
    };
    convert(text);
    EXPECT_EQ(result_rows(), want);
    get_family(2);
    ASSERT_EQ(family_child_slots(cur_family), 17);
    EXPECT_EQ(family_child(cur_family, 16), 217);
    get_person(2);
    ASSERT_EQ(person_spouse_slots(cur_person), 7);
    EXPECT_EQ(person_spouse_family(cur_person, 6), 7);
    EXPECT_EQ(given(6), thirty.substr(0, 30)) << "blanks cut from the end of a name are no loss";
    EXPECT_EQ(surname(6), "Abcdefghijklmnopqrst");
    EXPECT_EQ(surname(7), "Abcdefghijklmnopqrst");
    preview(text);
    EXPECT_EQ(result_rows(), want) << "preview counts the same";

    database_close_files();
    write_host("ONE.GED", gedcom(indi(1, "One /Marriage/", 'M', six_fams) + indi(4, thirty + " /Short/", 'M') +
                                 fam(1, 0, 0, seventeen)));
    convert_path("C:\\ONE.GED", "T1");
    EXPECT_EQ(result_rows(), (std::vector<std::string>{
                                 "    Wide database: a family of more than 15 children.",
                                 "    1 name was longer than its field and was cut.",
                             }))
        << "each reading counts afresh";
}

// A file that writes each link from both sides (CHIL and FAMC, FAMS and HUSB)
// of a family of 17 children and a person of 7 marriages: the wide lists
// hold each link once, not once for each side that names it.
TEST_F(GedcomDrive, GedcomLinksWrittenBothWaysAreKeptOnceInTheWideLists) {
    using namespace gedcom_text;
    std::string records, seven_fams;
    std::vector<int> seventeen;
    for (int c = 1; c <= 17; ++c) {
        seventeen.push_back(100 + c);
        records += indi(100 + c, "Child /Many/", 'F', famc(20));
    }
    for (int f = 1; f <= 7; ++f) {
        seven_fams += fams(f);
        records += fam(f, 1, 0, {});
    }
    const std::string text = gedcom(indi(1, "Seven /Marriages/", 'M', seven_fams) + records + fam(20, 0, 0, seventeen));
    const std::vector<std::string> want = {"    Wide database: a family of more than 15 children."};
    convert(text);
    EXPECT_EQ(result_rows(), want);
    get_family(20);
    ASSERT_EQ(family_child_slots(cur_family), 17);
    for (int slot = 0; slot < 17; ++slot) EXPECT_EQ(family_child(cur_family, slot), 101 + slot);
    get_person(1);
    ASSERT_EQ(person_spouse_slots(cur_person), 7);
    for (int slot = 0; slot < 7; ++slot) EXPECT_EQ(person_spouse_family(cur_person, slot), 1 + slot);
    preview(text);
    EXPECT_EQ(result_rows(), want) << "preview counts the same";
}

// A family has a husband's and a wife's slot: a second partner fills the
// slot left empty, whichever tag or sex names it, and only a third is lost
// and counted, once, whether its FAM line, its FAMS line or both name it, in
// either record format.
TEST_F(GedcomDrive, GedcomPartnersFillBothSlotsAndOnlyAThirdIsLost) {
    using namespace gedcom_text;
    const std::string women = indi(1, "Ann /One/", 'F', fams(1)) + indi(2, "Bea /Two/", 'F', fams(1));
    const std::string men = indi(1, "Al /One/", 'M') + indi(2, "Bo /Two/", 'M') + indi(3, "Cy /Three/", 'M');
    const struct {
        const char* what;
        std::string records;
        int husband, wife;
        std::vector<std::string> rows;
    } cases[] = {
        {"two WIFE lines, both named by FAMS", women + "0 @F1@ FAM\n1 WIFE @I1@\n1 WIFE @I2@\n", 2, 1, {}},
        {"two HUSB lines without FAMS", men + "0 @F1@ FAM\n1 HUSB @I1@\n1 HUSB @I2@\n", 1, 2, {}},
        {"the same HUSB line twice", men + "0 @F1@ FAM\n1 HUSB @I1@\n1 HUSB @I1@\n", 1, 0, {}},
        {"three HUSB lines without FAMS",
         men + "0 @F1@ FAM\n1 HUSB @I1@\n1 HUSB @I2@\n1 HUSB @I3@\n",
         1,
         2,
         {"    1 family had more than 2 spouses: 1 not kept."}},
        {"three WIFE lines, all named by FAMS",
         women + indi(3, "Cat /Three/", 'F', fams(1)) + "0 @F1@ FAM\n1 WIFE @I1@\n1 WIFE @I2@\n1 WIFE @I3@\n",
         2,
         1,
         {"    1 family had more than 2 spouses: 1 not kept."}},
        {"a second man named by FAMS only",
         indi(1, "Al /One/", 'M') + indi(2, "Bo /Two/", 'M', fams(1)) + "0 @F1@ FAM\n1 HUSB @I1@\n",
         1,
         2,
         {}},
        {"a third woman named by FAMS only",
         women + indi(3, "Cat /Three/", 'F', fams(1)) + "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n",
         1,
         2,
         {"    1 family had more than 2 spouses: 1 not kept."}},
    };
    int n = 0;
    for (bool wide : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(wide ? "wide" : "16-bit");
            const std::string text = gedcom(c.records);
            database_close_files();
            write_host("T.GED", text);
            ged_wide_wanted = wide;
            convert_path("C:\\T.GED", ("P" + std::to_string(n++)).c_str());
            ged_wide_wanted = false;
            EXPECT_EQ(records_wide, wide);
            get_family(1);
            EXPECT_EQ(family_husband(cur_family), c.husband) << c.what;
            EXPECT_EQ(family_wife(cur_family), c.wife) << c.what;
            std::vector<std::string> rows = c.rows;
            if (wide) rows.insert(rows.begin(), "    Wide database: asked for.");
            EXPECT_EQ(result_rows(), rows) << c.what;
            // Both kept partners list the family among their marriages, once.
            for (int partner : {c.husband, c.wife}) {
                if (partner == 0) continue;
                get_person(partner);
                EXPECT_EQ(person_spouse_family(cur_person, 0), 1) << c.what << ", person " << partner;
                EXPECT_NE(person_spouse_family(cur_person, 1), 1) << c.what << ", person " << partner;
            }
            preview(text);
            EXPECT_EQ(result_rows(), c.rows) << c.what << ": preview counts the same";
        }
}

// A tree past the 32,767 numbers of the 16-bit records is written wide,
// whole: persons and families past the numbers are kept, reachable by id,
// and what they link to is whole on both sides.
TEST_F(GedcomDrive, GedcomTreesPastTheNumbersAreWrittenWideAndWhole) {
    // Family k is husband 3k-2, wife 3k-1 and child 3k; family 10923 has the
    // last number of the 16-bit records as its husband and two beyond as wife and child.
    ASSERT_EQ(generate_gedcom((root / "BIG.GED").c_str(), 40000, 13000), 0);
    convert_path("C:\\BIG.GED");
    EXPECT_TRUE(records_wide);
    EXPECT_EQ(count_individuals, 40000);
    EXPECT_EQ(count_families, 13000);
    EXPECT_EQ(result_rows(), std::vector<std::string>{"    Wide database: more than 32,767 persons."});
    EXPECT_EQ(host_bytes("T0/indiv.dta").size(), 40000u * INDIV_REC_SIZE);
    get_family(10923);
    EXPECT_EQ(family_husband(cur_family), 32767);
    EXPECT_EQ(family_wife(cur_family), 32768);
    EXPECT_EQ(family_child(cur_family, 0), 32769);
    ASSERT_EQ(get_person(32768), 1);
    EXPECT_EQ(person_spouse_family(cur_person, 0), 10923);
    ASSERT_EQ(get_person(32769), 1);
    EXPECT_EQ(person_parent_family(cur_person), 10923);
    ASSERT_EQ(get_person(40000), 1) << "the last person is kept";
    EXPECT_EQ(index_check_file((root / "T0" / "ind.idx").c_str(), 1), "");

    std::string families = "0 HEAD\r\n";
    for (int f = 1; f <= 32769; ++f) families += "0 @F" + std::to_string(f) + "@ FAM\r\n";
    families += "0 @F0@ FAM\r\n0 TRLR\r\n";
    database_close_files();
    write_host("FAMS.GED", families);
    convert_path("C:\\FAMS.GED", "T1");
    EXPECT_EQ(count_families, 32770);
    EXPECT_EQ(result_rows(), (std::vector<std::string>{"    Wide database: more than 32,767 families.",
                                                       "    1 record given new numbers."}))
        << "@F0@ reads no usable number and takes the next free one";
    EXPECT_EQ(host_bytes("T1/families.dta").size(), 32770u * FAM_REC_SIZE);
    EXPECT_EQ(index_check_file((root / "T1" / "fam.idx").c_str(), 1), "");
}

// The generated file's families past a third of its persons are second
// marriages: the e-th weds the husband of family e to the wife of family e + 1.
TEST_F(GedcomDrive, GedcomGeneratedSecondMarriagesAreLinkedBothWays) {
    ASSERT_EQ(generate_gedcom((root / "SECOND.GED").c_str(), 9, 5), 0);
    convert_path("C:\\SECOND.GED");
    EXPECT_EQ(count_families, 5);
    for (const auto& [family, husband, wife] : {std::tuple{4, 1, 5}, std::tuple{5, 4, 8}}) {
        get_family(family);
        EXPECT_EQ(family_husband(cur_family), husband);
        EXPECT_EQ(family_wife(cur_family), wife);
        EXPECT_EQ(family_child(cur_family, 0), 0) << "a second marriage has no children";
        ASSERT_EQ(get_person(husband), 1);
        EXPECT_EQ(person_spouse_family(cur_person, 1), family);
        ASSERT_EQ(get_person(wife), 1);
        EXPECT_EQ(person_spouse_family(cur_person, 1), family);
    }
    EXPECT_EQ(result_rows(), std::vector<std::string>{}) << "nothing was lost";
}

// A date longer than its field is stored in its short standard form where one
// fits, and cut as before where none does; dates that fit stay as written.
TEST_F(GedcomDrive, GedcomLongDatesAreShortenedOrCutAndCounted) {
    using namespace gedcom_text;
    const struct {
        const char* written;
        const char* stored;
    } cases[] = {
        {"Saturday, 23rd March 1901", "23 MAR 1901"},
        {"BET 1746 AND 1750", "AFT 1746"},
        {"FROM 1800 TO 1850", "FROM 1800"},
        {"Sunday, 1st January 1899", "1 JAN 1899"},
        {"ABT Saturday, 23rd March 1901", "ABT 23 MAR 1901"},
        {"BET 1 JAN 1746 AND 31 DEC 1750", "AFT 1 JAN 1746"},
        {"FROM 12 MAR 1800 TO 1850", "FROM MAR 1800"},
        {"INT 1900 (about then)", "1900"},
        {"abt. March 23rd, 1901", "ABT 23 MAR 1901"},
        {"@#DJULIAN@ Tuesday, 5th April 1712", "5 APR 1712"},
        {"(No idea of the date)", "(No idea of the"},
        {"Deceased abt 1990's", "Deceased abt 19"},
        {"12 jan 1900", "12 jan 1900"},
        {"BET 1746 AND 50", "BET 1746 AND 50"},
    };
    std::string records;
    int id = 1;
    for (const auto& c : cases) records += indi(id++, "A /Dated/", 'F', born(c.written));
    // The other fields are shortened alike.
    records += indi(id, "B /Dated/", 'M', event("CHR", "Monday, 2nd July 1900") + died("BET 1950 AND 1960"));
    records += fam(1, id, 1, {}, "FROM 1 JUN 1920 TO 1930");
    const std::string text = gedcom(records);
    const std::vector<std::string> want = {"    15 dates were longer than their field: 13 shortened, 2 cut."};
    convert(text);
    id = 1;
    for (const auto& c : cases) {
        ASSERT_EQ(get_person(id++), 1);
        EXPECT_STREQ(cur_person.birth_date, c.stored) << c.written;
    }
    ASSERT_EQ(get_person(id), 1);
    EXPECT_STREQ(cur_person.chr_date, "2 JUL 1900");
    EXPECT_STREQ(cur_person.death_date, "AFT 1950");
    get_family(1);
    EXPECT_STREQ(cur_family.marriage_date, "FROM 1 JUN 1920");
    EXPECT_EQ(result_rows(), want);
    preview(text);
    EXPECT_EQ(result_rows(), want) << "preview counts the same";

    database_close_files();
    write_host("ONE.GED", gedcom(indi(1, "A /Dated/", 'F', born("Friday, 22nd February 1901"))));
    convert_path("C:\\ONE.GED", "T1");
    EXPECT_EQ(result_rows(), std::vector<std::string>{"    1 date was longer than its field: 1 shortened, 0 cut."});
    database_close_files();
    write_host("TWO.GED", gedcom(indi(1, "A /Dated/", 'F', born("(some time in the war)"))));
    convert_path("C:\\TWO.GED", "T2");
    EXPECT_EQ(result_rows(), std::vector<std::string>{"    1 date was longer than its field: 0 shortened, 1 cut."});
}

// A person or family header whose identifier cannot be read gives no record:
// it is counted, and its lines change none of the records around it.
TEST_F(GedcomDrive, GedcomRecordsWithUnreadableIdentifiersAreCounted) {
    using namespace gedcom_text;
    const std::string beyond_the_line = "0 @I" + std::string(90, '7') + "@ INDI\n";
    const std::string text =
        gedcom(indi(1, "Kept /Before/", 'F', born("1 JAN 1900")) + "0 @I2 INDI\n1 NAME Open /Identifier/\n1 SEX M\n" +
               std::string("0 @I3\0@ INDI\n1 NAME Nul /Inside/\n", 33) + beyond_the_line + "1 NAME Too /Long/\n" +
               "0 @F9 FAM\n1 HUSB @I1@\n1 MARR\n2 DATE 2 FEB 1920\n" + "0 @N1 NOTE a note is never kept\n" +
               indi(4, "Kept /After/", 'M'));
    const std::vector<std::string> want = {"    4 records had unreadable identifiers and were not kept."};
    convert(text);
    EXPECT_EQ(count_individuals, 2);
    EXPECT_EQ(count_families, 0);
    EXPECT_EQ(result_rows(), want);
    EXPECT_EQ(given(1), "Kept");
    EXPECT_EQ(surname(1), "Before") << "the lines of a record not kept name nobody";
    EXPECT_STREQ(cur_person.sex, "F");
    EXPECT_STREQ(cur_person.birth_date, "1 JAN 1900");
    EXPECT_EQ(surname(4), "After");
    preview(text);
    EXPECT_EQ(result_rows(), want) << "preview counts the same";

    database_close_files();
    write_host("ONE.GED", gedcom("0 @I2 INDI\n1 NAME Open /Identifier/\n"));
    convert_path("C:\\ONE.GED", "T1");
    EXPECT_EQ(result_rows(), std::vector<std::string>{"    1 record had an unreadable identifier and was not kept."});
}
