// The subject box, headless on a converted family: the lines and colours for
// parents and one to five spouses, the window geometry that several spouses
// take and give back, the family facts it fills, and when it draws at all.
#include "printer_capture.h"
#include "test_gedcom_support.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/printer/printer.h"
#include "platform/screen.h"
#include "session/subject_box.h"
#include "ui/output.h"

namespace {

// I1 has both parents and one wife; I5 three wives and no parents; I9 five
// husbands; I15 a long given name and no family; I16 a mother only.
const char* const family_ged =
    "0 HEAD\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 BIRT\n2 DATE 12 JAN 1900\n1 DEAT\n2 DATE 3 MAR 1950\n"
    "1 FAMC @F1@\n1 FAMS @F2@\n"
    "0 @I2@ INDI\n1 NAME Adam /Smith/\n1 SEX M\n1 FAMS @F1@\n1 FAMC @F20@\n"
    "0 @I3@ INDI\n1 NAME Eve /Brown/\n1 SEX F\n1 FAMS @F1@\n1 FAMS @F11@\n"
    "0 @I4@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 BIRT\n2 DATE 1902\n1 FAMS @F2@\n"
    "0 @I5@ INDI\n1 NAME Henry /Tudor/\n1 SEX M\n1 FAMS @F3@\n1 FAMS @F4@\n1 FAMS @F5@\n"
    "0 @I6@ INDI\n1 NAME Catherine /Aragon/\n1 SEX F\n1 FAMS @F3@\n"
    "0 @I7@ INDI\n1 NAME Anne /Boleyn/\n1 SEX F\n1 FAMS @F4@\n"
    "0 @I8@ INDI\n1 NAME Jane /Seymour/\n1 SEX F\n1 FAMS @F5@\n"
    "0 @I9@ INDI\n1 NAME Elizabeth /Taylor/\n1 SEX F\n"
    "1 FAMS @F6@\n1 FAMS @F7@\n1 FAMS @F8@\n1 FAMS @F9@\n1 FAMS @F10@\n"
    "0 @I10@ INDI\n1 NAME Conrad /Hilton/\n1 SEX M\n1 FAMS @F6@\n"
    "0 @I11@ INDI\n1 NAME Michael /Wilding/\n1 SEX M\n1 FAMS @F7@\n"
    "0 @I12@ INDI\n1 NAME Mike /Todd/\n1 SEX M\n1 FAMS @F8@\n"
    "0 @I13@ INDI\n1 NAME Eddie /Fisher/\n1 SEX M\n1 FAMS @F9@\n"
    "0 @I14@ INDI\n1 NAME Richard /Burton/\n1 SEX M\n1 FAMS @F10@\n"
    "0 @I15@ INDI\n1 NAME Maximilian Alexander Ferdinand /Habsburg/\n1 SEX M\n"
    "0 @I16@ INDI\n1 NAME Orphan /Lone/\n1 SEX F\n1 FAMC @F11@\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n"
    "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I4@\n1 MARR\n2 DATE 5 MAY 1925\n"
    "0 @F3@ FAM\n1 HUSB @I5@\n1 WIFE @I6@\n"
    "0 @F4@ FAM\n1 HUSB @I5@\n1 WIFE @I7@\n"
    "0 @F5@ FAM\n1 HUSB @I5@\n1 WIFE @I8@\n"
    "0 @F6@ FAM\n1 HUSB @I10@\n1 WIFE @I9@\n"
    "0 @F7@ FAM\n1 HUSB @I11@\n1 WIFE @I9@\n"
    "0 @F8@ FAM\n1 HUSB @I12@\n1 WIFE @I9@\n"
    "0 @F9@ FAM\n1 HUSB @I13@\n1 WIFE @I9@\n"
    "0 @F10@ FAM\n1 HUSB @I14@\n1 WIFE @I9@\n"
    "0 @F11@ FAM\n1 WIFE @I3@\n1 CHIL @I16@\n"
    "0 @F20@ FAM\n1 CHIL @I2@\n"
    "0 TRLR\n";

// Screen rows come back padded with blanks, so the tests trim them before comparing. A string of
// blanks alone becomes empty, which is how a row with no text is recognised.
std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
// Interior text of screen row r (columns 1 to 78), blanks at its end dropped.
std::string inner(int r) { return rtrim(headless_row(r).substr(1, 78)); }

// The box corners of the single-line border.
constexpr int TOP_LEFT = 218, BOTTOM_LEFT = 192;

}  // namespace

// Both windows opened as the family screen opens them.
class SubjectBox : public GedcomDrive {
protected:
    // The family is converted before the windows open, so each test starts from a database and an
    // undrawn box. The box rows are globals that a test with several spouses leaves moved, so they
    // go back to their defaults here.
    void SetUp() override {
        GedcomDrive::SetUp();
        convert(family_ged);
        headless_start();
        // show_subject_box draws nothing for the id already in shown_subject. Without this reset,
        // a test that begins with the id last drawn would look at an empty box.
        shown_subject = 0;
        subject_box_bottom = DEFAULT_SUBJECT_BOTTOM;
        family_box_top = DEFAULT_FAMILY_TOP;
        family_box_bottom = DEFAULT_FAMILY_BOTTOM;
        output_route = 0;
        subject_window = win_open(0, 0, DEFAULT_SUBJECT_BOTTOM, 79, 0, 23, 23);
        // No handle is passed, so each title has to be set right after its own win_open.
        win_title("[ Subject ]", 2, 14);
        family_window = win_open(DEFAULT_FAMILY_TOP, 0, DEFAULT_FAMILY_BOTTOM, 79, 0, 23, 30);
        win_title("[ Children/Grandchildren ]", 2, 14);
    }
    void TearDown() override {
        headless_start();
        subject_window = family_window = 0;
        shown_subject = 0;
        GedcomDrive::TearDown();
    }
    // Screen column of a text on a row, -1 when it is not there.
    static int col_of(int row, const std::string& text) {
        size_t at = headless_row(row).find(text);
        return at == std::string::npos ? -1 : static_cast<int>(at);
    }
    // The two windows share the screen down to row 23: the family window's top is the row below
    // the subject window's bottom. One spouse gives 5 and 6, and each further spouse moves both
    // down by one, so three give 7 and 8 and five give 9 and 10. Both the drawn borders and the
    // globals are checked, since either could move without the other.
    static void expect_geometry(int subject_bottom, int family_top) {
        EXPECT_EQ(headless_char(subject_bottom, 0), BOTTOM_LEFT) << "subject window bottom row";
        EXPECT_EQ(headless_char(family_top, 0), TOP_LEFT) << "family window top row";
        EXPECT_EQ(headless_char(23, 0), BOTTOM_LEFT) << "family window bottom row";
        EXPECT_NE(col_of(family_top, "[ Children/Grandchildren ]"), -1) << "family title on its top row";
        EXPECT_EQ(headless_attr(family_top, col_of(family_top, "[ Children/Grandchildren ]")), 14);
        EXPECT_EQ(subject_box_bottom, subject_bottom);
        EXPECT_EQ(family_box_top, family_top);
    }
};

TEST_F(SubjectBox, BothParentsAndOneSpouseWithEveryColour) {
    show_subject_box(1);
    // The age is in whole years at death: the birthday on 12 January had passed by 3 March 1950,
    // hence 50.
    EXPECT_EQ(inner(1), "SUBJECT: John Smith b 12 JAN 1900 d 3 MAR 1950  Age: 50");
    EXPECT_EQ(inner(2), "FATHER: Adam Smith");
    EXPECT_EQ(inner(3), "MOTHER: Eve Brown");
    EXPECT_EQ(inner(4), "SPOUSE: Mary Jones  b 1902");
    int title = col_of(0, "[ Subject (1) ]");
    ASSERT_NE(title, -1);
    EXPECT_EQ(headless_attr(0, title), 14);
    // "[ Subject (1) ]" is 15 characters long, so offset 14 is its closing bracket.
    EXPECT_EQ(headless_attr(0, title + 14), 14);
    // The line is 55 characters long and starts at column 1, inside the border. ASSERT stops at
    // the first wrong column instead of reporting all of them.
    for (int c = 1; c <= 55; ++c) ASSERT_EQ(headless_attr(1, c), 31) << "SUBJECT line column " << c;
    for (int r = 2; r <= 4; ++r) EXPECT_EQ(headless_attr(r, 1), 28) << "key letter, row " << r;
    // "FATHER: Adam Smith" ends at column 18 and the mother's line at 17. Her column 18 is already
    // blank, but carries the same attribute as the text.
    for (int c = 2; c <= 18; ++c) {
        EXPECT_EQ(headless_attr(2, c), 23) << "FATHER line column " << c;
        EXPECT_EQ(headless_attr(3, c), 23) << "MOTHER line column " << c;
    }
    for (int c = 2; c <= 26; ++c) EXPECT_EQ(headless_attr(4, c), 30) << "SPOUSE line column " << c;
    EXPECT_EQ(headless_attr(4, 40), 23) << "the window's own attribute beyond the text";

    EXPECT_EQ(subject_id, 1);
    EXPECT_EQ(shown_subject, 1);
    EXPECT_STREQ(subject_given, "John");
    EXPECT_STREQ(subject_surname, "Smith");
    EXPECT_EQ(subject_parent_family, 1);
    EXPECT_EQ(father_id, 2);
    EXPECT_EQ(mother_id, 3);
    // Adam's FAMC names F20, a family that lists no parents, and its number is still kept. Eve has
    // no FAMC, so hers is -1.
    EXPECT_EQ(father_parent_family, 20);
    EXPECT_EQ(mother_parent_family, -1);
    ASSERT_EQ(spouse_count, 1);
    EXPECT_EQ(spouse_table[0].family_id, 2);
    EXPECT_EQ(spouse_table[0].spouse_id, 4);
    // The marriage date comes from the family record and is kept in the table only; the SPOUSE
    // line does not show it.
    EXPECT_STREQ(spouse_table[0].marriage_date, "5 MAY 1925");
    EXPECT_STREQ(spouse_table[0].given_names, "Mary");
    EXPECT_STREQ(spouse_table[0].surname, "Jones");
    EXPECT_STREQ(spouse_table[0].birth_date, "1902");
    EXPECT_STREQ(spouse_table[0].death_date, "");
    // Entries past spouse_count must be blank too, so nothing of another subject can be read from
    // them.
    for (int k = 1; k < MAX_SPOUSES; ++k) {
        EXPECT_EQ(spouse_table[k].spouse_id, 0);
        EXPECT_STREQ(spouse_table[k].marriage_date, "");
    }
    // Last interior row of the family window, counted from 0: with borders on rows 6 and 23 there
    // are 16 rows between, 0 to 15.
    EXPECT_EQ(box_last_row, 15);
    expect_geometry(5, 6);
    // The subject window stays active after the call, so code that goes on to write in the family
    // window must activate that one first.
    EXPECT_EQ(win_active_handle(), subject_window);
    // cur_person is reused for each person read. After the call the subject's own names are found
    // in subject_given and subject_surname, not here.
    EXPECT_STREQ(cur_person.given_names, "Mary") << "the last spouse drawn is left in the buffer";
}

TEST_F(SubjectBox, NoParentFamilyAndALongGivenNameShownWhole) {
    // A stale family from an earlier subject must not survive.
    show_subject_box(1);
    show_subject_box(15);
    EXPECT_EQ(inner(1), "SUBJECT: Maximilian Alexander Ferdinand Habsburg");
    // Without a parent family neither label is drawn, unlike a family that lacks just one parent.
    EXPECT_EQ(inner(2), "");
    EXPECT_EQ(inner(3), "");
    EXPECT_STREQ(subject_given, "Maximilian Alexander Ferdinand");
    // Two marks for "none": a missing family is -1, a missing person is 0.
    EXPECT_EQ(subject_parent_family, -1);
    EXPECT_EQ(father_id, 0);
    EXPECT_EQ(mother_id, 0);
    EXPECT_EQ(father_parent_family, -1);
    EXPECT_EQ(mother_parent_family, -1);
    EXPECT_EQ(spouse_count, 0);
    EXPECT_EQ(spouse_table[0].spouse_id, 0);
}

TEST_F(SubjectBox, MissingFatherStillGetsHisLine) {
    // I16's family F11 has a wife and no husband. The empty FATHER line keeps the mother on row 3.
    show_subject_box(16);
    EXPECT_EQ(inner(2), "FATHER:");
    EXPECT_EQ(headless_attr(2, 1), 28);
    EXPECT_EQ(inner(3), "MOTHER: Eve Brown");
    EXPECT_EQ(father_id, 0);
    EXPECT_EQ(mother_id, 3);
    EXPECT_EQ(spouse_count, 0);
}

TEST_F(SubjectBox, ThreeSpousesNumberedAndTheWindowsMoved) {
    show_subject_box(5);
    EXPECT_EQ(inner(1), "SUBJECT: Henry Tudor");
    // With no parents the spouses start on row 2. From two spouses up, a number takes the red
    // first column and pushes the label one to the right.
    EXPECT_EQ(inner(2), "1SPOUSE: Catherine Aragon");
    EXPECT_EQ(inner(3), "2SPOUSE: Anne Boleyn");
    EXPECT_EQ(inner(4), "3SPOUSE: Jane Seymour");
    for (int r = 2; r <= 4; ++r) {
        EXPECT_EQ(headless_attr(r, 1), 28) << "the number in red, row " << r;
        EXPECT_EQ(headless_attr(r, 2), 30) << "the S after it, row " << r;
    }
    EXPECT_NE(col_of(0, "[ Subject (5) ]"), -1) << "the title survives the resize";
    expect_geometry(7, 8);
    EXPECT_EQ(box_last_row, 13);
    ASSERT_EQ(spouse_count, 3);
    EXPECT_EQ(spouse_table[2].spouse_id, 8);
    // The table follows the order of the subject's FAMS lines, F3, F4, F5, so index 2 holds family
    // 5.
    EXPECT_EQ(spouse_table[2].family_id, 5);
    EXPECT_EQ(win_active_handle(), subject_window);
}

TEST_F(SubjectBox, FiveSpousesThenOneRestoresTheGeometry) {
    show_subject_box(9);
    EXPECT_EQ(inner(2), "1SPOUSE: Conrad Hilton");
    EXPECT_EQ(inner(6), "5SPOUSE: Richard Burton");
    expect_geometry(9, 10);
    // The family window now spans rows 10 to 23, leaving 12 interior rows, 0 to 11.
    EXPECT_EQ(box_last_row, 11);
    ASSERT_EQ(spouse_count, 5);
    EXPECT_EQ(spouse_table[4].spouse_id, 14) << "a woman's spouses are the husbands";

    show_subject_box(1);
    expect_geometry(5, 6);
    EXPECT_EQ(box_last_row, 15);
    EXPECT_EQ(inner(4), "SPOUSE: Mary Jones  b 1902");
    // These rows belonged to the taller subject window, row 9 as its bottom border, and are now
    // inside the family window.
    for (int r = 7; r <= 9; ++r) EXPECT_EQ(inner(r), "") << "no line of the earlier subject left on row " << r;
    // The family window works at its full size again: its last interior row is 15.
    win_activate(family_window);
    // win_goto returns 0 when the position lies inside the window, so this pair pins down the last
    // usable row.
    EXPECT_EQ(win_goto(15, 0), 0);
    EXPECT_NE(win_goto(16, 0), 0);
}

TEST_F(SubjectBox, SameIdDrawsOnceAndZeroNothing) {
    show_subject_box(1);
    win_activate(subject_window);
    // The box is wiped by hand so that any redrawing would show as text on row 1.
    win_clear(23);
    show_subject_box(1);
    EXPECT_EQ(inner(1), "") << "a second call for the shown subject draws nothing";
    show_subject_box(0);
    EXPECT_EQ(inner(1), "");
    // Id 0 also leaves the facts of the subject shown before untouched.
    EXPECT_EQ(subject_id, 1);
    EXPECT_EQ(spouse_count, 1);
    // No person has this id, so setting it forces the next call to draw, even for the same
    // subject.
    shown_subject = -1;
    show_subject_box(1);
    EXPECT_EQ(inner(1).substr(0, 19), "SUBJECT: John Smith");
}

TEST_F(SubjectBox, PrintedAsWellAsDrawnOnTheRouteToBoth) {
    printer_capture printer;
    printer.start("ks_subject_box_");
    output_route = 1;
    show_subject_box(1);
    output_route = 0;
    std::string printed = printer.printed();
    printer.stop();
    // Each line is preceded by its line break rather than followed by one, so the output starts
    // with CR LF and ends without. The window title is not printed.
    EXPECT_EQ(printed,
              "\r\nSUBJECT: John Smith b 12 JAN 1900 d 3 MAR 1950  Age: 50\r\nFATHER: Adam Smith\r\n"
              "MOTHER: Eve Brown\r\nSPOUSE: Mary Jones  b 1902");
    EXPECT_EQ(inner(4), "SPOUSE: Mary Jones  b 1902");
}

TEST_F(SubjectBox, WindowsOpenedAfreshAfterSeveralSpouses) {
    // A handler closes the moved windows and a later one opens them anew.
    show_subject_box(5);
    // win_close takes no handle, so the family window is made active to be the first one closed.
    win_activate(family_window);
    win_close();
    win_close();
    // subject_box_bottom and family_box_top still hold 7 and 8 from the three spouses, while the
    // new windows stand at the default rows. The next call has to bring globals and windows back
    // into agreement.
    subject_window = win_open(0, 0, DEFAULT_SUBJECT_BOTTOM, 79, 0, 23, 23);
    family_window = win_open(DEFAULT_FAMILY_TOP, 0, DEFAULT_FAMILY_BOTTOM, 79, 0, 23, 30);
    win_title("[ Children/Grandchildren ]", 2, 14);
    show_subject_box(1);
    expect_geometry(5, 6);
    EXPECT_EQ(inner(4), "SPOUSE: Mary Jones  b 1902");
    // Growing again shows that the reopened windows can still be moved, not just drawn in.
    show_subject_box(5);
    expect_geometry(7, 8);
}
