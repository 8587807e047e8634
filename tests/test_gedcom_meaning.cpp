// The records say what a file's writer meant where GEDCOM allows more than one
// reading: which family is a person's birth family, which of repeated facts is
// kept, and where the given names stand. Each row converts a small file of its
// own and reads one field back.
#include "test_gedcom_support.h"

#include <cstring>

#include "gedcom_text.h"

namespace {

// The fields of a person, then those of a family.
enum field { PARENT, SPOUSES, GIVEN, SURNAME, BIRTH, CHR, DEATH, HUSBAND, WIFE, CHILDREN, MARRIAGE };

// The id and the field must belong together: a field from HUSBAND on in the enum is read from
// family id, an earlier one from person id. A row that mixed them up would read a record its text
// never wrote.
struct meaning_case {
    const char* what;
    const char* records;  // lines between the header and the trailer, LF ends
    field read;
    int id;  // of the person, or of the family for a family's field
    // Numbers are compared as decimal text too, so one type serves all fields. An absent parent
    // family is "-1", an absent husband or wife "0", and a list is its numbers with one blank
    // between, as in "2 1 3".
    const char* expected;
};

// Where an expected value is shorter than the text written, the field's width explains it. A date
// holds 15 characters: "BET @#DJULIAN@ 1700" is cut after the blank that follows the escape, and
// that blank is dropped as well, which leaves 14. Given names hold 30 characters and surnames 20.
// In the rows on links the order counts: family 1 lists "2 1" because its own CHIL line comes
// before the child added from a FAMC.
const meaning_case cases[] = {
    {"parents: the first of two FAMC when none says how",
     "0 @I1@ INDI\n1 FAMC @F6@\n2 NOTE natural daughter\n1 FAMC @F3@\n", PARENT, 1, "6"},
    {"parents: the FAMC whose PEDI says birth",
     "0 @I1@ INDI\n1 FAMC @F2@\n2 PEDI adopted\n1 FAMC @F5@\n2 NOTE n\n2 PEDI birth\n1 FAMC @F7@\n", PARENT, 1, "5"},
    {"parents: PEDI in capitals as later versions write it", "0 @I1@ INDI\n1 FAMC @F2@\n1 FAMC @F5@\n2 PEDI BIRTH\n",
     PARENT, 1, "5"},
    {"parents: the first PEDI birth of two", "0 @I1@ INDI\n1 FAMC @F2@\n2 PEDI birth\n1 FAMC @F5@\n2 PEDI birth\n",
     PARENT, 1, "2"},
    {"parents: a PEDI under an event's FAMC says nothing",
     "0 @I1@ INDI\n1 FAMC @F2@\n1 ADOP\n2 FAMC @F5@\n3 PEDI birth\n1 FAMC @F8@\n3 PEDI birth\n", PARENT, 1, "2"},
    {"parents: an ordinance's FAMC links none", "0 @I1@ INDI\n1 FAMC @F9@\n2 PEDI adopted\n1 SLGC\n2 FAMC @F4@\n",
     PARENT, 1, "9"},
    {"parents: none when every FAMC is below level 1", "0 @I1@ INDI\n1 BIRT\n2 FAMC @F4@\n1 ADOP\n2 FAMC @F5@\n",
     PARENT, 1, "-1"},
    {"events: the first of two dated births", "0 @I1@ INDI\n1 BIRT\n2 DATE 28 SEP 1909\n1 BIRT\n2 DATE 1910\n", BIRTH,
     1, "28 SEP 1909"},
    {"events: a birth without a date leaves the field to the next",
     "0 @I1@ INDI\n1 BIRT Y\n2 PLAC Leeds\n1 BIRT\n2 DATE ABT 1850\n", BIRTH, 1, "ABT 1850"},
    {"events: the first dated christening", "0 @I1@ INDI\n1 CHR\n2 DATE 3 MAR 1850\n1 CHR\n2 DATE 1851\n", CHR, 1,
     "3 MAR 1850"},
    {"events: the first dated death", "0 @I1@ INDI\n1 DEAT\n1 DEAT\n2 DATE 1 JAN 1900\n1 DEAT\n2 DATE 1901\n", DEATH, 1,
     "1 JAN 1900"},
    {"events: the first dated marriage", "0 @F1@ FAM\n1 MARR\n2 DATE 4 JUN 1880\n1 MARR\n2 DATE 1881\n", MARRIAGE, 1,
     "4 JUN 1880"},
    {"dates: a calendar escape is dropped before the date is cut",
     "0 @I1@ INDI\n1 BIRT\n2 DATE @#DJULIAN@ 24 APR 1827\n", BIRTH, 1, "24 APR 1827"},
    {"dates: an escape with a blank inside it", "0 @I1@ INDI\n1 DEAT\n2 DATE @#DFRENCH R@  12 VEND 0005\n", DEATH, 1,
     "12 VEND 0005"},
    {"dates: the escape of a marriage", "0 @F1@ FAM\n1 MARR\n2 DATE @#DGREGORIAN@ 1 FEB 1700/01\n", MARRIAGE, 1,
     "1 FEB 1700/01"},
    {"dates: an escape left open is kept as written", "0 @I1@ INDI\n1 CHR\n2 DATE @#DJULIAN 1827\n", CHR, 1,
     "@#DJULIAN 1827"},
    {"dates: an escape inside a range stays", "0 @I1@ INDI\n1 BIRT\n2 DATE BET @#DJULIAN@ 1700\n", BIRTH, 1,
     "BET @#DJULIAN@"},
    {"names: GIVN gives the given names written after the surname",
     "0 @I1@ INDI\n1 NAME /Ramalingam/ Vejayarani\n2 GIVN Vejayarani\n2 SURN Ramalingam\n", GIVEN, 1, "Vejayarani"},
    {"names: GIVN over the text after the surname", "0 @I1@ INDI\n1 NAME /Ramalingam/ V.\n2 GIVN Vejayarani\n", GIVEN,
     1, "Vejayarani"},
    {"names: the text after the surname when there is no GIVN",
     "0 @I1@ INDI\n1 NAME  /Lee/   Ann Marie  \n2 SURN Lee\n", GIVEN, 1, "Ann Marie"},
    {"names: GIVN when the name has no surname either", "0 @I1@ INDI\n1 NAME\n2 GIVN Ann\n", GIVEN, 1, "Ann"},
    {"names: an NSFX of the text after the surname keeps it out", "0 @I1@ INDI\n1 NAME /Smith/ Jr.\n2 NSFX Jr.\n",
     GIVEN, 1, ""},
    {"names: GIVN even with an NSFX", "0 @I1@ INDI\n1 NAME /Smith/ Jr.\n2 GIVN John\n2 NSFX Jr.\n", GIVEN, 1, "John"},
    {"names: an NSFX that is not the text after the surname", "0 @I1@ INDI\n1 NAME /Smith/ John\n2 NSFX Jr.\n", GIVEN,
     1, "John"},
    {"names: given names before the surname stand over GIVN and the text after",
     "0 @I1@ INDI\n1 NAME John /Smith/ Jr.\n2 GIVN Johnny\n", GIVEN, 1, "John"},
    {"names: the GIVN of a later name says nothing", "0 @I1@ INDI\n1 NAME /Smith/\n1 NAME Jack /Smith/\n2 GIVN Jack\n",
     GIVEN, 1, ""},
    {"names: a GIVN under another line says nothing",
     "0 @I1@ INDI\n1 NAME /Smith/\n2 SOUR @S1@\n3 GIVN Jack\n1 EVEN\n2 GIVN Joe\n", GIVEN, 1, ""},
    {"names: GIVN is cut to the field", "0 @I1@ INDI\n1 NAME /Lee/\n2 GIVN Abcdefghij Klmnopqrst Uvwxyzabcd Efgh\n",
     GIVEN, 1, "Abcdefghij Klmnopqrst Uvwxyzab"},
    {"surnames: blanks before the closing slash", "0 @I1@ INDI\n1 NAME Ann /Hitchen /\n", SURNAME, 1, "Hitchen"},
    {"surnames: blanks at both ends", "0 @I1@ INDI\n1 NAME Ann /  van Dyke \t/ Jr\n", SURNAME, 1, "van Dyke"},
    {"surnames: blanks before do not take the field's room", "0 @I1@ INDI\n1 NAME Al /   Abcdefghijklmnopqrst/\n",
     SURNAME, 1, "Abcdefghijklmnopqrst"},
    {"surnames: only blanks", "0 @I1@ INDI\n1 NAME Al /   /\n", SURNAME, 1, ""},
    {"links: a FAMC makes its family list the child",
     "0 @I1@ INDI\n1 FAMC @F1@\n0 @I2@ INDI\n1 FAMC @F1@\n0 @F1@ FAM\n1 CHIL @I2@\n", CHILDREN, 1, "2 1"},
    {"links: a CHIL gives a person without parents the family",
     "0 @I1@ INDI\n1 NAME Only /Child/\n0 @F1@ FAM\n1 CHIL @I1@\n", PARENT, 1, "1"},
    {"links: of two families that list a child, the first in number",
     "0 @I1@ INDI\n0 @F3@ FAM\n1 CHIL @I1@\n0 @F2@ FAM\n1 CHIL @I1@\n", PARENT, 1, "2"},
    {"links: a CHIL leaves the parents a FAMC chose", "0 @I1@ INDI\n1 FAMC @F2@\n0 @F1@ FAM\n1 CHIL @I1@\n0 @F2@ FAM\n",
     PARENT, 1, "2"},
    {"links: a FAMS makes its family name the husband",
     "0 @I1@ INDI\n1 SEX M\n1 FAMS @F1@\n0 @F1@ FAM\n1 WIFE @I2@\n0 @I2@ INDI\n1 FAMS @F1@\n", HUSBAND, 1, "1"},
    {"links: a FAMS of a woman, or of one whose sex is not given, names the wife",
     "0 @I1@ INDI\n1 FAMS @F1@\n0 @F1@ FAM\n", WIFE, 1, "1"},
    {"links: a FAMS leaves a family's own husband",
     "0 @I1@ INDI\n1 SEX M\n1 FAMS @F1@\n0 @I2@ INDI\n1 SEX M\n0 @F1@ FAM\n1 HUSB @I2@\n", HUSBAND, 1, "2"},
    {"links: a HUSB or WIFE adds the family to the spouse's marriages, after those listed",
     "0 @I1@ INDI\n1 FAMS @F2@\n0 @F1@ FAM\n1 WIFE @I1@\n0 @F2@ FAM\n1 WIFE @I1@\n0 @F3@ FAM\n1 HUSB @I1@\n", SPOUSES,
     1, "2 1 3"},
    {"links: to records that are not there add nothing",
     "0 @I1@ INDI\n1 FAMC @F8@\n1 FAMS @F9@\n0 @F1@ FAM\n1 HUSB @I7@\n1 CHIL @I6@\n", CHILDREN, 1, "6"},
};

// The links of a field that holds several, in slot order, up to the first empty slot.
std::string links(int (*slot_value)(int), int slots, int empty) {
    // Stays empty when the very first slot is empty, so a record without links compares equal to
    // "".
    std::string out;
    // The bound is tested before the slot is read, so a full list ends without a read past its
    // last slot. The empty value comes from the caller because it differs: -1 for a person's
    // marriages, 0 for a family's children.
    for (int slot = 0; slot < slots && slot_value(slot) != empty; ++slot)
        out += (out.empty() ? "" : " ") + std::to_string(slot_value(slot));
    return out;
}

// Reads the global record that the last fetch filled, so the caller must have fetched the person
// or family the field belongs to; otherwise the text comes from whichever record was there before.
std::string field_text(field f) {
    switch (f) {
    case PARENT: return std::to_string(person_parent_family(cur_person));
    case SPOUSES:
        // The lambda captures nothing, which lets it convert to the plain function pointer that
        // links takes; it can still reach cur_person because that is a global. Filled slots must
        // come first, since the list ends at the first -1.
        return links([](int slot) { return person_spouse_family(cur_person, slot); }, PERSON_SPOUSE_SLOTS, -1);
    case HUSBAND: return std::to_string(family_husband(cur_family));
    case WIFE: return std::to_string(family_wife(cur_family));
    case CHILDREN: return links([](int slot) { return family_child(cur_family, slot); }, FAMILY_CHILD_SLOTS, 0);
    case GIVEN: return cur_person.given_names;
    case SURNAME: return cur_person.surname;
    case BIRTH: return cur_person.birth_date;
    case CHR: return cur_person.chr_date;
    case DEATH: return cur_person.death_date;
    case MARRIAGE: return cur_family.marriage_date;
    }
    // No enumerator gets here, but an enum variable can hold other values, and the function has to
    // return something for them.
    return "";
}

}  // namespace

TEST_F(GedcomDrive, GedcomFieldsAsTheWriterMeantThem) {
    // Numbers the output directories M0, M1 and so on, so that no row can read records left by the
    // row before it, though all share the one input name M.GED.
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_host("M.GED", gedcom_text::gedcom(c.records));
        std::string dir = "M" + std::to_string(k++);
        convert_path("C:\\M.GED", dir.c_str());
        // Relies on the order of the enum: HUSBAND, WIFE, CHILDREN and MARRIAGE are its last four.
        // A new person field must go before HUSBAND and a new family field after it, or the wrong
        // record is fetched here.
        if (c.read >= HUSBAND)
            get_family(c.id);
        else
            ASSERT_EQ(get_person(c.id), 1);
        EXPECT_EQ(field_text(c.read), c.expected);
        // Each row opens a database of its own, so this one is closed before the next conversion
        // starts.
        database_close_files();
    }
}

// Links named from one side only are completed on the other until the lists are full. The text
// itself gives no list more than 15 children or 5 marriages; the excess comes from the other
// side's lines, and the rows expected count it as not kept instead of reporting a wide database.
TEST_F(GedcomDrive, GedcomLinksMadeTwoSidedWithinTheRecords) {
    using namespace gedcom_text;
    std::vector<int> fifteen;
    std::string persons;
    for (int c = 101; c <= 115; ++c) {
        fifteen.push_back(c);
        // These children carry no FAMC, so their parent family can come only from the CHIL lines
        // of family 1. Each has its own surname and birth date, 101 being "No101" born "1 JAN
        // 1900", so a record completed with another's contents would show.
        persons += indi(c, "Child /No" + std::to_string(c) + "/", 'F', born(std::to_string(c - 100) + " JAN 1900"));
    }
    // Children 116 and 117 name a family that is full; person 1 a sixth and a
    // seventh marriage through the families' HUSB lines.
    persons += indi(116, "Late /Child/", 'M', famc(1)) + indi(117, "Later /Child/", 'M', famc(1));
    // Five FAMS lines fill the marriage slots exactly, which leaves no room for the families added
    // from the HUSB lines.
    persons += indi(1, "Many /Marriages/", 'M', fams(1) + fams(2) + fams(3) + fams(4) + fams(5));
    std::string families = fam(1, 0, 0, fifteen);
    // Families 2 to 5 name no husband, although person 1 names them; just 6 and 7 name him, and
    // those are the two marriages counted as not kept.
    for (int f = 2; f <= 7; ++f) families += fam(f, f >= 6 ? 1 : 0, 0, {});
    // Two records of person 9: the later is the one found, and the one completed.
    persons += indi(9, "Earlier /Nine/", 'M') + indi(9, "Found /Nine/", 'M');
    // The sole link of person 9, and written on the family's side alone, so it shows which of the
    // two records with that number gets completed.
    families += fam(8, 9, 0, {});
    const std::string text = gedcom(persons + families);
    const std::vector<std::string> want = {
        "    1 family had more than 15 children: 2 not kept.",
        "    1 person had more than 5 marriages: 2 not kept.",
    };
    convert(text);
    EXPECT_EQ(result_rows(), want);
    get_family(1);
    // The slots hold the CHIL lines in the order written, 101 to 115; children 116 and 117 have
    // pushed none of them out.
    for (int slot = 0; slot < FAMILY_CHILD_SLOTS; ++slot) EXPECT_EQ(family_child(cur_family, slot), 101 + slot);
    EXPECT_EQ(family_husband(cur_family), 1) << "the FAMS named him";
    ASSERT_EQ(get_person(116), 1);
    EXPECT_EQ(person_parent_family(cur_person), 1) << "his own FAMC stays";
    for (int c = 101; c <= 115; ++c) {
        // Each child is fetched again because the checks read the one global cur_person.
        ASSERT_EQ(get_person(c), 1);
        EXPECT_EQ(person_parent_family(cur_person), 1) << c;
        EXPECT_EQ(cur_person.surname, "No" + std::to_string(c)) << "the rest of a completed record stays";
        EXPECT_EQ(cur_person.birth_date, std::to_string(c - 100) + " JAN 1900");
    }
    ASSERT_EQ(get_person(1), 1);
    // Slot 0 holds family 1 and slot 4 family 5: the person's own FAMS lines keep their places.
    for (int slot = 0; slot < PERSON_SPOUSE_SLOTS; ++slot) EXPECT_EQ(person_spouse_family(cur_person, slot), slot + 1);
    ASSERT_EQ(get_person(9), 1);
    EXPECT_STREQ(cur_person.given_names, "Found");
    EXPECT_EQ(person_spouse_family(cur_person, 0), 8);
    database_close_files();
    // Record 18 of indiv.dta is the earlier person 9, left as it was written.
    const std::string indiv = host_bytes("T0/indiv.dta");
    // An assertion that stops the test, since the copy below reads inside this string. The 20
    // records are children 101 to 115, then 116, 117, person 1 and the two of person 9, which puts
    // the earlier one at index 15 + 2 + 1 = 18.
    ASSERT_EQ(indiv.size(), 20u * INDIV_REC_SIZE);
    indiv_rec earlier;
    // Copied out instead of read through a cast pointer, because the bytes of a string are not
    // bound to be aligned for the struct. The file has to be read directly here, as a fetch of 9
    // reaches the later record.
    std::memcpy(&earlier, indiv.data() + 18 * INDIV_REC_SIZE, INDIV_REC_SIZE);
    EXPECT_STREQ(earlier.given_names, "Earlier");
    EXPECT_EQ(person_spouse_family(earlier, 0), -1);
    preview(text);
    EXPECT_EQ(result_rows(), want) << "preview counts the same";
}

TEST_F(GedcomDrive, GedcomLinksCompletedAcrossAFileOfManyRecords) {
    // Only the families name their members: every person's record is written
    // again, in stretches that cover the file several times over.
    using namespace gedcom_text;
    std::string records;
    const int persons = 1800;
    for (int p = 1; p <= persons; ++p)
        records += indi(p, "Given" + std::to_string(p) + " /Name" + std::to_string(p % 97) + "/",
                        p % 3 == 1 ? 'M' : 'F', died(std::to_string(1800 + p % 200)));
    // Family f takes three persons in a row: family 2 has husband 4 and children 5 and 6. With
    // 1800 persons that makes 600 families and leaves nobody without a link.
    for (int f = 1; f <= persons / 3; ++f) records += fam(f, 3 * f - 2, 0, {3 * f - 1, 3 * f});
    convert(gedcom(records));
    EXPECT_EQ(result_rows(), std::vector<std::string>{});
    for (int p = 1; p <= persons; ++p) {
        ASSERT_EQ(get_person(p), 1);
        // Inverts that numbering with integer division: persons 4, 5 and 6 give 6/3, 7/3 and 8/3,
        // all 2, and person 7 gives 3.
        int f = (p + 2) / 3;
        // A remainder of 1 marks the husband, who has a marriage and no parents; the other two
        // have parents and no marriage. Both links are checked for each person, so one written to
        // the wrong side or to a neighbour is found.
        EXPECT_EQ(person_parent_family(cur_person), p % 3 == 1 ? -1 : f) << p;
        EXPECT_EQ(person_spouse_family(cur_person, 0), p % 3 == 1 ? f : -1) << p;
        // Fields that linking does not touch are compared as well, since a rewritten record must
        // keep its names and dates.
        EXPECT_EQ(cur_person.given_names, "Given" + std::to_string(p)) << p;
        EXPECT_EQ(cur_person.death_date, std::to_string(1800 + p % 200)) << p;
    }
}
