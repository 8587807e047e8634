// The records say what a file's writer meant where GEDCOM allows more than one
// reading: which family is a person's birth family, which of repeated facts is
// kept, and where the given names stand. Each row converts a small file of its
// own and reads one field back.
#include "test_gedcom_support.h"

#include "gedcom_text.h"

namespace {

enum field { PARENT, GIVEN, SURNAME, BIRTH, CHR, DEATH, MARRIAGE };

struct meaning_case {
    const char* what;
    const char* records;  // lines between the header and the trailer, LF ends
    field read;
    int id;  // of the person, or of the family for MARRIAGE
    const char* expected;
};

const meaning_case cases[] = {
    {"parents: the first of two FAMC when none says how",
     "0 @I1@ INDI\n1 FAMC @F6@\n2 NOTE natural daughter\n1 FAMC @F3@\n", PARENT, 1, "6"},
    {"parents: the FAMC whose PEDI says birth",
     "0 @I1@ INDI\n1 FAMC @F2@\n2 PEDI adopted\n1 FAMC @F5@\n2 NOTE n\n2 PEDI birth\n1 FAMC @F7@\n", PARENT, 1, "5"},
    {"parents: PEDI in capitals as later versions write it",
     "0 @I1@ INDI\n1 FAMC @F2@\n1 FAMC @F5@\n2 PEDI BIRTH\n", PARENT, 1, "5"},
    {"parents: the first PEDI birth of two",
     "0 @I1@ INDI\n1 FAMC @F2@\n2 PEDI birth\n1 FAMC @F5@\n2 PEDI birth\n", PARENT, 1, "2"},
    {"parents: a PEDI under an event's FAMC says nothing",
     "0 @I1@ INDI\n1 FAMC @F2@\n1 ADOP\n2 FAMC @F5@\n3 PEDI birth\n1 FAMC @F8@\n3 PEDI birth\n", PARENT, 1, "2"},
    {"parents: an ordinance's FAMC links none",
     "0 @I1@ INDI\n1 FAMC @F9@\n2 PEDI adopted\n1 SLGC\n2 FAMC @F4@\n", PARENT, 1, "9"},
    {"parents: none when every FAMC is below level 1",
     "0 @I1@ INDI\n1 BIRT\n2 FAMC @F4@\n1 ADOP\n2 FAMC @F5@\n", PARENT, 1, "-1"},
    {"events: the first of two dated births",
     "0 @I1@ INDI\n1 BIRT\n2 DATE 28 SEP 1909\n1 BIRT\n2 DATE 1910\n", BIRTH, 1, "28 SEP 1909"},
    {"events: a birth without a date leaves the field to the next",
     "0 @I1@ INDI\n1 BIRT Y\n2 PLAC Leeds\n1 BIRT\n2 DATE ABT 1850\n", BIRTH, 1, "ABT 1850"},
    {"events: the first dated christening",
     "0 @I1@ INDI\n1 CHR\n2 DATE 3 MAR 1850\n1 CHR\n2 DATE 1851\n", CHR, 1, "3 MAR 1850"},
    {"events: the first dated death",
     "0 @I1@ INDI\n1 DEAT\n1 DEAT\n2 DATE 1 JAN 1900\n1 DEAT\n2 DATE 1901\n", DEATH, 1, "1 JAN 1900"},
    {"events: the first dated marriage",
     "0 @F1@ FAM\n1 MARR\n2 DATE 4 JUN 1880\n1 MARR\n2 DATE 1881\n", MARRIAGE, 1, "4 JUN 1880"},
    {"dates: a calendar escape is dropped before the date is cut",
     "0 @I1@ INDI\n1 BIRT\n2 DATE @#DJULIAN@ 24 APR 1827\n", BIRTH, 1, "24 APR 1827"},
    {"dates: an escape with a blank inside it",
     "0 @I1@ INDI\n1 DEAT\n2 DATE @#DFRENCH R@  12 VEND 0005\n", DEATH, 1, "12 VEND 0005"},
    {"dates: the escape of a marriage",
     "0 @F1@ FAM\n1 MARR\n2 DATE @#DGREGORIAN@ 1 FEB 1700/01\n", MARRIAGE, 1, "1 FEB 1700/01"},
    {"dates: an escape left open is kept as written",
     "0 @I1@ INDI\n1 CHR\n2 DATE @#DJULIAN 1827\n", CHR, 1, "@#DJULIAN 1827"},
    {"dates: an escape inside a range stays",
     "0 @I1@ INDI\n1 BIRT\n2 DATE BET @#DJULIAN@ 1700\n", BIRTH, 1, "BET @#DJULIAN@"},
};

std::string field_text(field f) {
    switch (f) {
        case PARENT: return std::to_string(person_parent_family(cur_person));
        case GIVEN: return cur_person.given_names;
        case SURNAME: return cur_person.surname;
        case BIRTH: return cur_person.birth_date;
        case CHR: return cur_person.chr_date;
        case DEATH: return cur_person.death_date;
        case MARRIAGE: return cur_family.marriage_date;
    }
    return "";
}

}  // namespace

TEST_F(GedcomDrive, GedcomFieldsAsTheWriterMeantThem) {
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_host("M.GED", gedcom_text::gedcom(c.records));
        std::string dir = "M" + std::to_string(k++);
        convert_path("C:\\M.GED", dir.c_str());
        if (c.read == MARRIAGE)
            get_family(c.id);
        else
            ASSERT_EQ(get_person(c.id), 1);
        EXPECT_EQ(field_text(c.read), c.expected);
        database_close_files();
    }
}
