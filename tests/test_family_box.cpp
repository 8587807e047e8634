// The family box in its three modes on small converted families: the rows,
// their names and attributes, and what the family window shows of them.
#include <cstring>
#include <string>
#include <vector>

#include "browser/family_box.h"
#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "session/subject_box.h"
#include "ui/output.h"
#include "gedcom_text.h"
#include "test_gedcom_support.h"

namespace {

using namespace gedcom_text;

// John (1) with two marriages, his parents, a sister with a child, a
// half-brother, both sets of grandparents, an uncle and an aunt each with a
// cousin, and his first wife's brother.
const std::string three_circles = gedcom(
    indi(1, "John /Smith/", 'M', famc(1) + fams(2) + fams(3)) +
    indi(2, "Adam /Smith/", 'M', famc(5) + fams(1) + fams(4)) + indi(3, "Eve /Jones/", 'F', famc(6) + fams(1)) +
    indi(4, "Mary /Smith/", 'F', famc(1) + fams(7)) + indi(5, "Tom /Brown/", 'M', fams(7)) +
    indi(6, "Ann /Brown/", 'F', famc(7)) + indi(7, "Cain /Smith/", 'M', famc(4)) +
    indi(8, "Lilith /Stone/", 'F', fams(4)) + indi(9, "Sarah /White/", 'F', famc(11) + fams(2)) +
    indi(10, "Peter /Smith/", 'M', famc(2) + fams(8)) + indi(11, "Kate /Green/", 'F', fams(8)) +
    indi(12, "Jim /Smith/", 'M', famc(8)) + indi(13, "Lucy /Smith/", 'F', famc(3) + fams(9)) +
    indi(14, "Old /Smith/", 'M', fams(5)) + indi(15, "Grace /Doe/", 'F', fams(5)) +
    indi(16, "Bob /Smith/", 'M', famc(5) + fams(10)) + indi(17, "Alice /Gray/", 'F', fams(10)) +
    indi(18, "Carl /Smith/", 'M', famc(10)) + indi(20, "Rose /Jones/", 'F', famc(6) + fams(12)) +
    indi(22, "Hugh /Bell/", 'M', fams(12)) + indi(23, "Tess /Bell/", 'F', famc(12)) +
    indi(21, "Dan /White/", 'M', famc(11)) + fam(1, 2, 3, {4, 1}) + fam(2, 1, 9, {10}) + fam(3, 1, 0, {13}) +
    fam(4, 2, 8, {7}) + fam(5, 14, 15, {2, 16}) + fam(6, 0, 0, {3, 20}) + fam(7, 5, 4, {6}) + fam(8, 10, 11, {12}) +
    fam(9, 0, 13, {}) + fam(10, 16, 17, {18}) + fam(11, 0, 0, {9, 21}) + fam(12, 22, 20, {23}));

struct row_want {
    const char* text;
    int attr;
    int left_id;
    const char* left_name;
    int right_id;
    const char* right_name;  // nullptr when the row has no right name
};

class FamilyBox : public GedcomDrive {
protected:
    void SetUp() override {
        GedcomDrive::SetUp();
        headless_start();
        output_route = 0;
        subject_window = win_open(0, 0, DEFAULT_SUBJECT_BOTTOM, 79, 0, 23, 23);
        family_window = win_open(DEFAULT_FAMILY_TOP, 0, DEFAULT_FAMILY_BOTTOM, 79, 0, 23, 30);
        shown_subject = -1;
    }
    void TearDown() override {
        subject_window = family_window = 0;
        box_mode = BOX_CHILDREN;
        GedcomDrive::TearDown();
    }
    void fill(int subject, int mode) {
        box_mode = mode;
        shown_subject = -1;
        fill_family_box(subject);
    }
    // A window row of the family box, as the screen shows it (78 columns).
    std::string line(int r) {
        int top = DEFAULT_FAMILY_TOP + (spouse_count > 1 ? spouse_count - 1 : 0);
        return headless_row(top + 1 + r).substr(1, 78);
    }
    void expect_rows(const std::vector<row_want>& want) {
        ASSERT_EQ(box_rows, static_cast<int>(want.size()));
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            const box_row_t& r = box_row[i];
            std::string text = r.text;
            EXPECT_EQ(text, want[i].text);
            EXPECT_EQ(r.attr, want[i].attr);
            EXPECT_EQ(r.left_id, want[i].left_id);
            EXPECT_EQ(text.substr(r.left_col, r.left_width), want[i].left_name);
            EXPECT_EQ(r.right_id, want[i].right_id);
            if (want[i].right_name) { EXPECT_EQ(text.substr(r.right_col, r.right_width), want[i].right_name); }
            // Visible rows are drawn in the row's attribute.
            if (static_cast<int>(i) <= box_last_row) {
                EXPECT_EQ(line(static_cast<int>(i)).substr(0, text.size()), text);
                int top = DEFAULT_FAMILY_TOP + (spouse_count > 1 ? spouse_count - 1 : 0);
                EXPECT_EQ(headless_attr(top + 1 + static_cast<int>(i), 2), want[i].attr);
            }
        }
    }
};

}  // namespace

TEST_F(FamilyBox, FamilyBoxChildrenModeListsChildrenAndGrandchildren) {
    convert(three_circles);
    fill(1, BOX_CHILDREN);
    expect_rows({
        {" SON Peter Smith & Kate Green", 31, 10, "Peter Smith", 11, "Kate Green"},
        {"   GRANDSON Jim Smith", 31, 12, "Jim Smith", -1, nullptr},
        // Lucy's marriage has no husband recorded: an empty name, right_id 0.
        {" DAUGHTER Lucy Smith & ", 31, 13, "Lucy Smith", 0, ""},
    });
    // The subject box was drawn for John first, with both wives.
    EXPECT_EQ(shown_subject, 1);
    EXPECT_EQ(spouse_count, 2);
    EXPECT_EQ(box_last_row, 14);
}

TEST_F(FamilyBox, FamilyBoxSiblingsModeListsHalfSiblingsAndInLaws) {
    convert(three_circles);
    fill(1, BOX_SIBLINGS);
    expect_rows({
        {" SISTER Mary Smith & Tom Brown", 31, 4, "Mary Smith", 5, "Tom Brown"},
        {"   NIECE Ann Brown", 31, 6, "Ann Brown", -1, nullptr},
        {" HALF-BROTHER Cain Smith", 31, 7, "Cain Smith", -1, nullptr},
        {" BROTHER-IN-LAW Dan White", 30, 21, "Dan White", -1, nullptr},
    });
}

TEST_F(FamilyBox, FamilyBoxUnclesModeListsBothSidesWithCousins) {
    convert(three_circles);
    fill(1, BOX_UNCLES);
    expect_rows({
        {" UNCLE Bob Smith & Aunt Alice Gray", 31, 16, "Bob Smith", 17, "Alice Gray"},
        {"   COUSIN Carl Smith", 31, 18, "Carl Smith", -1, nullptr},
        {" AUNT Rose Jones & Uncle Hugh Bell", 30, 20, "Rose Jones", 22, "Hugh Bell"},
        {"   COUSIN Tess Bell", 30, 23, "Tess Bell", -1, nullptr},
    });
}

TEST_F(FamilyBox, FamilyBoxModesOfASubjectWithoutParents) {
    convert(three_circles);
    // Sarah has parents only through family 11, which has no partners: her
    // brother is found, but in uncles mode nothing is.
    fill(9, BOX_UNCLES);
    EXPECT_EQ(box_rows, 0);
    // Old Smith has no parent family: siblings mode lists only his wife's
    // brothers and sisters (none), children mode his sons.
    fill(14, BOX_SIBLINGS);
    EXPECT_EQ(box_rows, 0);
    fill(14, BOX_CHILDREN);
    expect_rows({
        {" SON Adam Smith & Eve Jones", 31, 2, "Adam Smith", 3, "Eve Jones"},
        {"   GRANDDAUGHTER Mary Smith & Tom Brown", 31, 4, "Mary Smith", 5, "Tom Brown"},
        {"   GRANDSON John Smith & Sarah White", 31, 1, "John Smith", 9, "Sarah White"},
        {" SON Adam Smith & Lilith Stone", 31, 2, "Adam Smith", 8, "Lilith Stone"},
        {"   GRANDSON Cain Smith", 31, 7, "Cain Smith", -1, nullptr},
        {" SON Bob Smith & Alice Gray", 31, 16, "Bob Smith", 17, "Alice Gray"},
        {"   GRANDSON Carl Smith", 31, 18, "Carl Smith", -1, nullptr},
    });
}

// A parent family without a husband still holds full siblings, and the
// mother's other marriages give half-siblings.
TEST_F(FamilyBox, FamilyBoxSiblingsThroughTheMotherAlone) {
    convert(gedcom(indi(1, "Ida /Hill/", 'F', famc(1)) + indi(2, "Ben /Hill/", 'M', famc(1)) +
                   indi(3, "Joan /Hill/", 'F', fams(1) + fams(2)) + indi(4, "Rob /Kay/", 'M', fams(2)) +
                   indi(5, "Zoe /Kay/", 'F', famc(2)) + fam(1, 0, 3, {1, 2}) + fam(2, 4, 3, {5})));
    fill(1, BOX_SIBLINGS);
    expect_rows({
        {" BROTHER Ben Hill", 31, 2, "Ben Hill", -1, nullptr},
        {" HALF-SISTER Zoe Kay", 31, 5, "Zoe Kay", -1, nullptr},
    });
    database_close_files();
    // With the father known too, the mother's other marriage still counts,
    // and the marriage to the father is not listed twice.
    convert(gedcom(indi(1, "Ida /Hill/", 'F', famc(1)) + indi(2, "Ben /Hill/", 'M', famc(1)) +
                   indi(6, "Al /Hill/", 'M', fams(1)) + indi(3, "Joan /Hill/", 'F', fams(1) + fams(2)) +
                   indi(4, "Rob /Kay/", 'M', fams(2)) + indi(5, "Zoe /Kay/", 'F', famc(2)) + fam(1, 6, 3, {1, 2}) +
                   fam(2, 4, 3, {5})));
    fill(1, BOX_SIBLINGS);
    expect_rows({
        {" BROTHER Ben Hill", 31, 2, "Ben Hill", -1, nullptr},
        {" HALF-SISTER Zoe Kay", 31, 5, "Zoe Kay", -1, nullptr},
    });
}

// A half-brother married twice: two rows, each with its own children; a
// grandchild married twice shows only the first spouse.
TEST_F(FamilyBox, FamilyBoxOneRowPerMarriage) {
    convert(gedcom(indi(1, "Sam /Lee/", 'M', famc(1)) + indi(2, "Dad /Lee/", 'M', fams(1) + fams(2)) +
                   indi(3, "Ned /Lee/", 'M', famc(2) + fams(3) + fams(4)) + indi(4, "Amy /Fox/", 'F', fams(3)) +
                   indi(5, "Bea /Ray/", 'F', fams(4)) + indi(6, "Kim /Lee/", 'F', famc(4) + fams(5) + fams(6)) +
                   indi(7, "Hal /Orr/", 'M', fams(5)) + indi(8, "Ian /Orr/", 'M', fams(6)) + fam(1, 2, 0, {1}) +
                   fam(2, 2, 0, {3}) + fam(3, 3, 4, {}) + fam(4, 3, 5, {6}) + fam(5, 7, 6, {}) + fam(6, 8, 6, {})));
    fill(1, BOX_SIBLINGS);
    expect_rows({
        {" HALF-BROTHER Ned Lee & Amy Fox", 31, 3, "Ned Lee", 4, "Amy Fox"},
        {" HALF-BROTHER Ned Lee & Bea Ray", 31, 3, "Ned Lee", 5, "Bea Ray"},
        {"   NIECE Kim Lee & Hal Orr", 31, 6, "Kim Lee", 7, "Hal Orr"},
    });
}

// Rows beyond the last visible one are stored, not drawn; a long row is cut
// at the window's width and its names are cut with it.
TEST_F(FamilyBox, FamilyBoxStoresRowsBeyondTheWindow) {
    std::string records = indi(1, "Pa /Big/", 'M', fams(1));
    std::vector<int> kids;
    for (int i = 0; i < 15; ++i) {
        int id = 10 + i;
        kids.push_back(id);
        records += indi(id, "Kid" + std::to_string(i) + " /Big/", 'M', famc(1) + (i == 0 ? fams(2) : ""));
    }
    records += indi(2, "Ma /Big/", 'F', fams(1));
    records += indi(3, "Abcdefghijklmnopqrstuvwxyzabcd /Abcdefghijklmnopqrst/", 'F', fams(2));
    std::vector<int> grandkids;
    for (int i = 0; i < 5; ++i) {
        grandkids.push_back(40 + i);
        records += indi(40 + i, "Gk" + std::to_string(i) + " /Big/", 'F', famc(2));
    }
    convert(gedcom(records + fam(1, 1, 2, kids) + fam(2, 10, 3, grandkids)));
    fill(1, BOX_CHILDREN);
    ASSERT_EQ(box_rows, 20);
    EXPECT_EQ(box_last_row, 15);
    EXPECT_STREQ(box_row[0].text, " SON Kid0 Big & Abcdefghijklmnopqrstuvwxyzabcd Abcdefghijklmnopqrst");
    EXPECT_STREQ(box_row[5].text, "   GRANDDAUGHTER Gk4 Big");
    EXPECT_STREQ(box_row[19].text, " SON Kid14 Big");
    // Rows 0 to 15 on the screen, 16 to 19 only in the table.
    EXPECT_EQ(line(15).substr(0, 14), " SON Kid10 Big");
    EXPECT_EQ(headless_row(DEFAULT_FAMILY_BOTTOM).substr(0, 3), "\xC0\xC4\xC4");

    database_close_files();
    // An uncle's row with the longest names runs past 78 columns.
    std::string long_name = "Abcdefghijklmnopqrstuvwxyzabcd /Abcdefghijklmnopqrst/";
    convert(gedcom(indi(1, "Me /X/", 'M', famc(1)) + indi(2, "Pa /X/", 'M', famc(2) + fams(1)) +
                   indi(3, "Gp /X/", 'M', fams(2)) + indi(4, long_name, 'M', famc(2) + fams(3)) +
                   indi(5, long_name, 'F', fams(3)) + indi(6, "Next /Row/", 'M', famc(2)) + fam(1, 2, 0, {1}) +
                   fam(2, 3, 0, {2, 4, 6}) + fam(3, 4, 5, {})));
    fill(1, BOX_UNCLES);
    ASSERT_EQ(box_rows, 2);
    const box_row_t& r = box_row[0];
    EXPECT_EQ(std::strlen(r.text), static_cast<size_t>(BOX_ROW_VISIBLE));
    EXPECT_EQ(r.right_col + r.right_width, BOX_ROW_VISIBLE);
    EXPECT_EQ(line(1).substr(0, 16), " UNCLE Next Row ");
}

// The demo family: every mode of every person fills without a row that
// names nobody on its left, and every name lies inside its row.
TEST_F(FamilyBox, FamilyBoxDemoFamilyRowsAreConsistent) {
    convert_demo();
    int filled = 0;
    for (int id = 1; id <= 62; ++id) {
        for (int mode : {BOX_SIBLINGS, BOX_UNCLES, BOX_CHILDREN}) {
            fill(id, mode);
            for (int i = 0; i < box_rows; ++i) {
                const box_row_t& r = box_row[i];
                int len = static_cast<int>(std::strlen(r.text));
                ASSERT_GT(r.left_id, 0) << id << " " << mode << " " << r.text;
                ASSERT_LE(r.left_col + r.left_width, len);
                if (r.right_id != -1) { ASSERT_LE(r.right_col + r.right_width, len); }
                ASSERT_NE(r.left_id, id) << "the subject is not among the relatives: " << r.text;
            }
            filled += box_rows;
        }
    }
    EXPECT_GT(filled, 100);
}

// A wide tree (more than five marriages) with ids past 16 bits: a man of
// eight marriages, one child in the seventh, and a family of forty children.
// The subject box keeps five spouse lines and counts the rest; the family
// window heads each of his marriages, so that every one is on the screen,
// and lists all forty children, those past the window in its table.
TEST_F(FamilyBox, FamilyBoxWideTreeEveryMarriageAndChild) {
    constexpr int man = 40000, first_wife = 40100, first_family = 50000;
    std::string records = indi(man, "Henry /Wed/", 'M');
    std::string families;
    for (int m = 0; m < 8; ++m) {
        records += fams(first_family + m);
        families += fam(first_family + m, man, first_wife + m, m == 6 ? std::vector<int>{40200} : std::vector<int>{},
                        std::to_string(1901 + m));
    }
    for (int m = 0; m < 8; ++m)
        records += indi(first_wife + m, "Wife" + std::to_string(m + 1) + " /Bride/", 'F', fams(first_family + m));
    records += indi(40200, "Late /Wed/", 'M', famc(first_family + 6));
    std::vector<int> kids;
    records += indi(60000, "Pa /Many/", 'M', fams(70000));
    for (int i = 0; i < 40; ++i) {
        kids.push_back(60001 + i);
        records += indi(60001 + i, "Kid" + std::to_string(i + 1) + " /Many/", 'F', famc(70000));
    }
    convert(gedcom(records + families + fam(70000, 60000, 0, kids)));
    ASSERT_TRUE(records_wide) << "eight marriages do not fit the 16-bit records";

    fill(man, BOX_CHILDREN);
    EXPECT_EQ(spouse_count, 5);
    EXPECT_EQ(headless_row(7).substr(1, 23), "  and 3 more marriages ");
    EXPECT_EQ(subject_box_bottom, DEFAULT_SUBJECT_BOTTOM + 5) << "the line takes one row from the family window";
    ASSERT_EQ(box_rows, 9);
    for (int m = 0; m < 8; ++m) {
        SCOPED_TRACE(m);
        std::string want = " MARRIAGE " + std::to_string(m + 1) + " & Wife" + std::to_string(m + 1) + " Bride  " +
                           std::to_string(1901 + m);
        int at = m < 7 ? m : 8;  // the seventh marriage's son follows its heading
        EXPECT_EQ(std::string(box_row[at].text), want);
        EXPECT_EQ(box_row[at].left_id, first_wife + m);
    }
    EXPECT_EQ(std::string(box_row[7].text), " SON Late Wed");
    EXPECT_EQ(box_row[7].left_id, 40200);

    fill(60000, BOX_CHILDREN);
    ASSERT_EQ(box_rows, 40);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(box_row[i].left_id, 60001 + i) << i;
    EXPECT_EQ(std::string(box_row[39].text), " DAUGHTER Kid40 Many");
    fill(60040, BOX_SIBLINGS);
    EXPECT_EQ(box_rows, 39) << "every sister but the subject";
}
