// The partners of a family on every screen: the spouse of a person is the
// family's other partner whatever the sexes recorded, and a person whose sex
// is not recorded takes the words of a role the family records, else the
// neutral words. Checked in the subject box, the family rows, the detail
// report and the relationship words.
#include <string>
#include <vector>

#include "browser/detail.h"
#include "browser/family_box.h"
#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "relate/relate.h"
#include "session/subject_box.h"
#include "ui/output.h"
#include "gedcom_text.h"
#include "test_gedcom_support.h"

namespace {

using namespace gedcom_text;
using lines = std::vector<std::string>;

// A person with the SEX line's value, or with no SEX line when sex is 0.
std::string person(int id, const std::string& name, char sex, const std::string& extra) {
    std::string s = "0 @I" + std::to_string(id) + "@ INDI\n1 NAME " + name + "\n";
    if (sex) s += std::string("1 SEX ") + sex + "\n";
    return s + extra;
}

// Couple k: husband 10k + 1 (born 1 JAN 1900), wife 10k + 2 (born
// 1 JUL 1902), and their child 10k + 3 with SEX U, in family k + 1. Every
// husband is a child of family 90 (Gus and Gwen), every wife of family 91
// (Sam and Sue).
struct couple {
    const char* what;
    char husband_sex, wife_sex;
    // As the screens must name them: the husband's and the wife's label as a
    // child, pronoun, word as the other's partner and word as the child's parent.
    const char *husband_label, *wife_label;
    const char *husband_pronoun, *wife_pronoun;
    const char *husband_word, *wife_word;
    const char *husband_parent, *wife_parent;
};
const couple couples[] = {
    {"husband M", 'M', 'F', "SON", "DAUGHTER", "He", "She", "HUSBAND", "WIFE", "FATHER", "MOTHER"},
    {"husband F (two women)", 'F', 'F', "DAUGHTER", "DAUGHTER", "She", "She", "WIFE", "WIFE", "MOTHER", "MOTHER"},
    {"husband U", 'U', 'F', "SON", "DAUGHTER", "He", "She", "HUSBAND", "WIFE", "FATHER", "MOTHER"},
    {"husband with no SEX", 0, 'F', "SON", "DAUGHTER", "He", "She", "HUSBAND", "WIFE", "FATHER", "MOTHER"},
    {"two men", 'M', 'M', "SON", "SON", "He", "He", "HUSBAND", "HUSBAND", "FATHER", "FATHER"},
    {"husband F, wife M", 'F', 'M', "DAUGHTER", "SON", "She", "He", "WIFE", "HUSBAND", "MOTHER", "FATHER"},
};
constexpr int COUPLES = sizeof couples / sizeof couples[0];

int husband_of(int k) { return 10 * k + 1; }
int wife_of(int k) { return 10 * k + 2; }
int child_of(int k) { return 10 * k + 3; }
std::string husband_name(int k) { return "Hal" + std::to_string(k) + " Ash"; }
std::string wife_name(int k) { return "Wyn" + std::to_string(k) + " Birch"; }
std::string child_name(int k) { return "Kit" + std::to_string(k) + " Ash"; }

std::string couples_gedcom() {
    std::string records;
    std::vector<int> husbands, wives;
    for (int k = 0; k < COUPLES; ++k) {
        const couple& c = couples[k];
        records += person(husband_of(k), "Hal" + std::to_string(k) + " /Ash/", c.husband_sex,
                          born("1 JAN 1900") + famc(90) + fams(k + 1));
        records += person(wife_of(k), "Wyn" + std::to_string(k) + " /Birch/", c.wife_sex,
                          born("1 JUL 1902") + famc(91) + fams(k + 1));
        records += person(child_of(k), "Kit" + std::to_string(k) + " /Ash/", 'U', famc(k + 1));
        husbands.push_back(husband_of(k));
        wives.push_back(wife_of(k));
    }
    records += indi(901, "Gus /Ash/", 'M', fams(90)) + indi(902, "Gwen /Ash/", 'F', fams(90));
    records += indi(903, "Sam /Birch/", 'M', fams(91)) + indi(904, "Sue /Birch/", 'F', fams(91));
    for (int k = 0; k < COUPLES; ++k) records += fam(k + 1, husband_of(k), wife_of(k), {child_of(k)});
    records += fam(90, 901, 902, husbands) + fam(91, 903, 904, wives);
    return gedcom(records);
}

std::string rtrim(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

}  // namespace

// The family screen's two windows, headless, on a converted family.
class Partners : public GedcomDrive {
protected:
    void SetUp() override {
        GedcomDrive::SetUp();
        headless_start();
        output_route = 0;
        esc_enabled = 1;
        open_family_screen("[ Children/Grandchildren ]");
    }
    void TearDown() override {
        close_family_screen();
        box_mode = BOX_CHILDREN;
        esc_enabled = 0;
        GedcomDrive::TearDown();
    }
    // The interior of a screen row, blanks at its end cut.
    static std::string inner(int r) { return rtrim(headless_row(r).substr(1, 78)); }
    // The stored family-box row about a person, "" when there is none.
    static std::string box_row_of(int left_id, int* right_id) {
        for (int r = 0; r < box_rows; ++r)
            if (box_row[r].left_id == left_id) {
                *right_id = box_row[r].right_id;
                return box_row[r].text;
            }
        return "";
    }
    // The detail report's lines for the subject, read while it waits for a key.
    lines detail_of(int subject) {
        shown_subject = -1;
        show_subject_box(subject);
        EXPECT_THROW(show_detail(subject), headless_out_of_keys);
        lines out;
        for (int r = 7; r < 23; ++r) out.push_back(inner(r));
        return out;
    }
    // The family window's rows after a relationship query on the screen.
    lines relationship(int first, int second) {
        win_activate(family_window);
        win_clear(30);
        relate_persons(first, second, RELATE_SCREEN);
        lines out;
        for (int r = 7; r <= 22; ++r) out.push_back(inner(r));
        return out;
    }
    static bool holds(const lines& text, const std::string& line) {
        for (const std::string& l : text)
            if (l == line) return true;
        return false;
    }
};

TEST_F(Partners, EachPartnerIsTheOthersSpouseOnEveryScreen) {
    convert(couples_gedcom());
    for (int k = 0; k < COUPLES; ++k) {
        const couple& c = couples[k];
        SCOPED_TRACE(c.what);
        int h = husband_of(k), w = wife_of(k);

        // The subject box and the facts the S key follows.
        for (int subject : {h, w}) {
            shown_subject = -1;
            show_subject_box(subject);
            const std::string spouse = subject == h ? wife_name(k) : husband_name(k);
            EXPECT_EQ(inner(4), "SPOUSE: " + spouse + "  b 1 " + (subject == h ? "JUL 1902" : "JAN 1900"));
            ASSERT_EQ(spouse_count, 1);
            EXPECT_EQ(spouse_table[0].spouse_id, subject == h ? w : h);
        }

        // The couple as the children of each one's parents.
        int right = 0;
        box_mode = BOX_CHILDREN;
        shown_subject = -1;
        fill_family_box(901);
        EXPECT_EQ(box_row_of(h, &right),
                  std::string(" ") + c.husband_label + " " + husband_name(k) + " & " + wife_name(k));
        EXPECT_EQ(right, w);
        EXPECT_EQ(box_row_of(child_of(k), &right), "   GRANDCHILD " + child_name(k)) << "no role: neutral";
        shown_subject = -1;
        fill_family_box(903);
        EXPECT_EQ(box_row_of(w, &right),
                  std::string(" ") + c.wife_label + " " + wife_name(k) + " & " + husband_name(k));
        EXPECT_EQ(right, h);

        // The detail report of each: the spouse and the spouse's pronoun.
        lines detail = detail_of(h);
        EXPECT_TRUE(holds(detail, std::string(" ") + c.husband_pronoun + " married " + wife_name(k)))
            << ::testing::PrintToString(detail);
        EXPECT_TRUE(holds(detail, std::string("   ") + c.wife_pronoun + " was 2 years younger"))
            << ::testing::PrintToString(detail);
        detail = detail_of(w);
        EXPECT_TRUE(holds(detail, std::string(" ") + c.wife_pronoun + " married " + husband_name(k)))
            << ::testing::PrintToString(detail);
        EXPECT_TRUE(holds(detail, std::string("   ") + c.husband_pronoun + " was 2 years older"))
            << ::testing::PrintToString(detail);

        // The relationship words: as partners, and as the child's parents.
        EXPECT_EQ(relationship(h, w)[3], std::string(" ") + c.husband_word);
        EXPECT_EQ(relationship(w, h)[3], std::string(" ") + c.wife_word);
        // Blood words are followed by the generations, from column 38.
        EXPECT_TRUE(relationship(h, child_of(k))[3].starts_with(std::string(" ") + c.husband_parent + " "));
        EXPECT_TRUE(relationship(w, child_of(k))[3].starts_with(std::string(" ") + c.wife_parent + " "));
        EXPECT_TRUE(relationship(child_of(k), h)[3].starts_with(" CHILD "));
    }
}

// Persons with no recorded sex and no role as a partner (Kim, Ned, Hap,
// Zed, Cam) take the neutral words; Yul, SEX U, is a husband and takes the
// male ones. Pat and Peg have Sid, Kim and Yul; Pat and Pia have Hap; Sid
// and Sal have Cam; Yul and Yva have Ned; Sal and Zed are Quin and Qia's.
const std::string neutral_family = gedcom(
    indi(1, "Pat /Ash/", 'M', died("1 JUL 1960") + fams(1) + fams(4)) + indi(2, "Peg /Ash/", 'F', fams(1)) +
    indi(3, "Sid /Ash/", 'M', famc(1) + fams(2)) + indi(4, "Sal /Fir/", 'F', famc(5) + fams(2)) +
    person(5, "Kim /Ash/", 0, born("1 JAN 1930") + died("1 JAN 1990") + famc(1)) +
    indi(6, "Yul /Ash/", 'U', famc(1) + fams(3)) + indi(7, "Yva /Elm/", 'F', fams(3)) +
    indi(8, "Ned /Ash/", 'X', famc(3)) + indi(9, "Pia /Oak/", 'F', fams(4)) + indi(10, "Hap /Ash/", 'U', famc(4)) +
    indi(11, "Quin /Fir/", 'M', fams(5)) + indi(12, "Qia /Fir/", 'F', fams(5)) + person(13, "Zed /Fir/", 0, famc(5)) +
    indi(14, "Cam /Ash/", 'U', famc(2)) + fam(1, 1, 2, {3, 5, 6}) + fam(2, 3, 4, {14}) + fam(3, 6, 7, {8}) +
    fam(4, 1, 9, {10}) + fam(5, 11, 12, {4, 13}));

TEST_F(Partners, WithoutASexOrARoleThePersonTakesTheNeutralWords) {
    convert(neutral_family);
    const struct {
        int subject, mode, person;
        const char* row;
    } rows[] = {
        {3, BOX_CHILDREN, 14, " CHILD Cam Ash"},
        {1, BOX_CHILDREN, 14, "   GRANDCHILD Cam Ash"},
        {3, BOX_SIBLINGS, 5, " SIBLING Kim Ash"},
        {3, BOX_SIBLINGS, 6, " BROTHER Yul Ash & Yva Elm"},
        {3, BOX_SIBLINGS, 8, "   SIBLING'S CHILD Ned Ash"},
        {3, BOX_SIBLINGS, 10, " HALF-SIBLING Hap Ash"},
        {3, BOX_SIBLINGS, 13, " SIBLING-IN-LAW Zed Fir"},
        {14, BOX_UNCLES, 5, " PARENT'S SIBLING Kim Ash"},
        {14, BOX_UNCLES, 6, " UNCLE Yul Ash & Aunt Yva Elm"},
        {14, BOX_UNCLES, 8, "   COUSIN Ned Ash"},
        {14, BOX_UNCLES, 13, " PARENT'S SIBLING Zed Fir"},
    };
    for (const auto& r : rows) {
        box_mode = r.mode;
        shown_subject = -1;
        fill_family_box(r.subject);
        int right = 0;
        EXPECT_EQ(box_row_of(r.person, &right), r.row) << "subject " << r.subject << ", mode " << r.mode;
    }

    const struct {
        int first, second;
        const char* words;
    } words[] = {
        {5, 3, " SIBLING "},          {10, 3, " HALF-SIBLING "}, {5, 14, " PARENT'S SIBLING "},
        {14, 5, " SIBLING'S CHILD "}, {14, 1, " GRAND CHILD "},  {13, 3, " SIBLING-IN-LAW"},
        {10, 2, " STEPCHILD"},        {6, 7, " HUSBAND"},
    };
    for (const auto& w : words)
        EXPECT_TRUE(relationship(w.first, w.second)[3].starts_with(w.words))
            << w.first << " and " << w.second << ": " << relationship(w.first, w.second)[3];

    lines detail = detail_of(5);
    EXPECT_TRUE(holds(detail, " Kim was 30 when their father died.")) << ::testing::PrintToString(detail);
    EXPECT_TRUE(holds(detail, " Kim died on Monday January 1, 1990 at age 60")) << ::testing::PrintToString(detail);
}
