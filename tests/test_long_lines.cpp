// Lines longer than their window, headless on a family of the longest names
// and dates a record holds (30 characters given, 20 last, 15 a date): the
// subject box, the family box, the offer of a subject, the detail report and
// the relationship screen each cut a line at the window's border, or, for the
// detail report, break it between words; no row runs on into the next.
#include "screen_look.h"
#include "test_gedcom_support.h"

#include <string>
#include <vector>

#include "browser/detail.h"
#include "browser/detail_page.h"
#include "browser/family_box.h"
#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "relate/relate.h"
#include "search/subject_search.h"
#include "session/subject_box.h"
#include "ui/output.h"

namespace {

// I1 and I2 are the parents of I3, who married I4; I5 is their son.
const char* const long_ged =
    "0 HEAD\n1 CHAR ASCII\n"
    "0 @I1@ INDI\n1 NAME Lewis Anderson Garner Wolfgang /von Zielinski-Morgan/\n1 SEX M\n"
    "1 BIRT\n2 DATE ABT 21 JUN 1855\n1 DEAT\n2 DATE ABT 12 MAR 1911\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Frances Lucille Babe Annabel /Reed-Fairweather-Smy/\n1 SEX F\n"
    "1 BIRT\n2 DATE ABT 30 SEP 1858\n1 DEAT\n2 DATE ABT 14 FEB 1930\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Margaret Elisabeth Rosalind /von Zielinski-Morgan/\n1 SEX F\n"
    "1 BIRT\n2 DATE 17 AUG 1880\n1 FAMC @F1@\n1 FAMS @F2@\n"
    "0 @I4@ INDI\n1 NAME Bartholomew Jeremiah Augustus /Fitzgerald-Hampstead/\n1 SEX M\n1 FAMS @F2@\n"
    "0 @I5@ INDI\n1 NAME Thomas /Fitzgerald-Hampstead/\n1 SEX M\n1 FAMC @F2@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
    "0 @F2@ FAM\n1 HUSB @I4@\n1 WIFE @I3@\n1 CHIL @I5@\n"
    "0 TRLR\n";

const std::string LEWIS = "Lewis Anderson Garner Wolfgang von Zielinski-Morgan";
const std::string LEWIS_DATES = " b ABT 21 JUN 1855 d ABT 12 MAR 1911";
const std::string FRANCES = "Frances Lucille Babe Annabel Reed-Fairweather-Smy";
const std::string MARGARET = "Margaret Elisabeth Rosalind von Zielinski-Morgan";
const std::string BARTHOLOMEW = "Bartholomew Jeremiah Augustus Fitzgerald-Hampstead";

// A screen row of a full-width window whose interior shows text cut at its
// 78 columns, between the two side borders.
std::string cut_row(const std::string& text) {
    std::string inside = text.substr(0, 78);
    inside.resize(78, ' ');
    return "\xB3" + inside + "\xB3";
}

using screen_look::seen;

}  // namespace

class LongLines : public GedcomDrive {
protected:
    void SetUp() override {
        GedcomDrive::SetUp();
        convert(long_ged);
        headless_start();
        output_route = 0;
        open_family_screen("[ Children/Grandchildren ]");
        key_hot_set(PC_F10, screen_look::look, 0);
        seen.clear();
    }
    void TearDown() override {
        headless_start();
        subject_window = family_window = 0;
        shown_subject = 0;
        esc_enabled = 0;
        GedcomDrive::TearDown();
    }
};

TEST_F(LongLines, SubjectAndFamilyBoxesCutEachLineAtTheBorder) {
    box_mode = BOX_CHILDREN;
    fill_family_box(3);
    EXPECT_EQ(headless_row(1), cut_row("SUBJECT: " + MARGARET + " b 17 AUG 1880"));
    EXPECT_EQ(headless_row(2), cut_row("FATHER: " + LEWIS + LEWIS_DATES));
    EXPECT_EQ(headless_row(3), cut_row("MOTHER: " + FRANCES + " b ABT 30 SEP 1858 d ABT 14 FEB 1930"));
    EXPECT_EQ(headless_row(4), cut_row("SPOUSE: " + BARTHOLOMEW + " "));
    EXPECT_EQ(headless_row(7), cut_row(" SON Thomas Fitzgerald-Hampstead"));

    fill_family_box(1);
    EXPECT_EQ(headless_row(1), cut_row("SUBJECT: " + LEWIS + LEWIS_DATES)) << "whole names, the dates cut";
    EXPECT_EQ(headless_row(2), cut_row("SPOUSE: " + FRANCES + "  b ABT 30 SEP 1858 d ABT 14 FEB 1930"));
    EXPECT_EQ(headless_row(3), cut_row(""));
    EXPECT_EQ(headless_row(7), cut_row(" DAUGHTER " + MARGARET + " & " + BARTHOLOMEW));
    EXPECT_EQ(headless_row(8), cut_row("   GRANDSON Thomas Fitzgerald-Hampstead"));
    EXPECT_EQ(headless_row(9), cut_row(""));
}

TEST_F(LongLines, TheOfferShowsTheCandidatesSubjectLineOnTheFirstRow) {
    win_activate(family_window);
    win_goto(5, 10);
    esc_enabled = 1;
    win_printf("Enter subject's name: ");
    headless_type("\r");  // every person, from the first
    headless_keys({PC_F10, 'n', PC_F10, PC_ESC});
    EXPECT_EQ(find_subject(), -1);
    ASSERT_EQ(seen.size(), size_t(SCREEN_ROWS));
    EXPECT_EQ(seen[1], cut_row("SUBJECT: " + FRANCES + " b ABT 30 SEP 1858 d ABT 14 FEB 1930"));
    EXPECT_EQ(seen[2], cut_row("SPOUSE: " + LEWIS + "  b ABT 21 JUN 1855 d ABT 12 MAR 1911"));
    EXPECT_EQ(seen[19].substr(26, 23), "Use this subject? (y/n)");
    EXPECT_EQ(headless_keys_left(), 0);
}

TEST_F(LongLines, TheDetailReportBreaksBetweenWords) {
    show_subject_box(3);
    headless_keys({PC_F10, PC_ESC});
    show_detail(3);
    ASSERT_EQ(seen.size(), size_t(SCREEN_ROWS));
    EXPECT_EQ(seen[7], cut_row(" " + MARGARET + " was born on Tuesday August"));
    EXPECT_EQ(seen[8], cut_row("17, 1880"));
    EXPECT_EQ(seen[10], cut_row(" She married " + BARTHOLOMEW));
}

// The detail report's rows, broken as a flowing window breaks them.
TEST(DetailRows, BrokenBetweenWords) {
    struct {
        const char* text;
        std::vector<std::string> rows;
    } cases[] = {
        {"one two three", {"one two ", "three"}},    {"exactly10!\nnext", {"exactly10!", "next"}},
        {"exactly10! next", {"exactly10!", "next"}},  // the blank at the break goes
        {"abcdefghijklmn", {"abcdefghij", "klmn"}},   // one word wider than the row
        {" He married X", {" He ", "married X"}},    {"", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(page_rows(c.text, 10), c.rows) << c.text;
}

TEST_F(LongLines, TheRelationshipScreenCutsTheCommonAncestorsName) {
    close_family_screen();
    close_database(0);
    dos_chdir("C:\\");
    headless_keys({PC_ENTER});  // the database
    headless_type("5\r1\r");
    headless_keys({'n'});
    try {
        menu_show_relationships();
        FAIL() << "returned before waiting for a key after the words";
    } catch (const headless_out_of_keys&) {}
    EXPECT_EQ(headless_row(4), cut_row(" " + LEWIS + LEWIS_DATES));
    int pair_row = -1;
    for (int r = 7; r < 23; ++r)
        if (headless_row(r).find("(3-1)") != std::string::npos) pair_row = r;
    ASSERT_NE(pair_row, -1);
    EXPECT_EQ(headless_row(pair_row).substr(46), ("  " + LEWIS).substr(0, 33) + "\xB3");
    EXPECT_EQ(headless_row(pair_row + 1), cut_row(" of " + LEWIS + ".")) << "nothing ran on into the next row";
}
