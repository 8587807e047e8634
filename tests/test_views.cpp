// The tree seen from other sides: the tree's mistakes on a family that has
// each kind once, the likely duplicates, the descendants register, and the
// answers the real program gives for them on the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "e2e/tmux_session.h"
#include "gedcom_text.h"
#include "platform/headless/headless.h"
#include "reports/descendants.h"
#include "reports/duplicates.h"
#include "reports/mistakes.h"
#include "test_gedcom_support.h"

using namespace gedcom_text;
namespace fs = std::filesystem;

namespace {

// Each kind of mistake once, and beside them dates that only look wrong: a
// child born in the year (not surely after the day) of the mother's death,
// and an age over 110 from a birth that is only about then.
std::string mistakes_gedcom() {
    return gedcom(
        // Cain born when his mother was 10; Abel two years after she died.
        indi(1, "Adam /Old/", 'M', born("1800") + died("1870") + fams(1)) +
        indi(2, "Eve /Old/", 'F', born("1805") + died("1850") + fams(1)) +
        indi(3, "Cain /Old/", 'M', born("1815") + famc(1)) + indi(4, "Abel /Old/", 'M', born("1852") + famc(1)) +
        fam(1, 1, 2, {3, 4}, "1825") +
        // Jon born two years after his father died.
        indi(5, "Hal /Pike/", 'M', born("1800") + died("1840") + fams(2)) +
        indi(6, "Ida /Pike/", 'F', born("1805") + died("1890") + fams(2)) +
        indi(7, "Jon /Pike/", 'M', born("12 MAR 1842") + famc(2)) + fam(2, 5, 6, {7}, "1830") +
        indi(8, "Kim /Ray/", 'F', born("1900") + died("1890")) +
        indi(9, "Lou /Ray/", 'M', born("1700") + died("1815")) +
        // Nan married at 10; Oz married five years after he died.
        indi(10, "Max /Day/", 'M', born("1800") + fams(3)) + indi(11, "Nan /Day/", 'F', born("1820") + fams(3)) +
        fam(3, 10, 11, {}, "1830") + indi(12, "Oz /Fox/", 'M', born("1800") + died("1830") + fams(4)) +
        indi(13, "Pia /Fox/", 'F', born("1805") + fams(4)) + fam(4, 12, 13, {}, "1835") +
        // Ray and Sid each the other's father.
        indi(14, "Ray /Loop/", 'M', famc(5) + fams(6)) + indi(15, "Sid /Loop/", 'M', famc(6) + fams(5)) +
        fam(5, 15, 0, {14}) + fam(6, 14, 0, {15}) + indi(16, "Tom /Same/", 'M', fams(7)) +
        indi(17, "Ulf /Same/", 'M', fams(7)) + indi(18, "Val /Same/", 'F', famc(7)) + fam(7, 16, 17, {18}) +
        indi(19, "Wes /Twin/", 'M', famc(8)) + indi(20, "Xan /Twin/", 'M', fams(8)) + fam(8, 20, 0, {19, 19}) +
        indi(21, "Zoe /Rim/", 'F', born("1800") + died("12 MAR 1850") + fams(9)) +
        indi(22, "Amy /Rim/", 'F', born("1850") + famc(9)) + fam(9, 0, 21, {22}) +
        indi(23, "Bo /Abt/", 'M', born("ABT 1700") + died("1815")));
}

std::string duplicates_gedcom() {
    return gedcom(indi(31, "John /Smith/", 'M', born("1850")) + indi(32, "Jon /Smith/", 'M', born("1851")) +
                  indi(33, "John /Smith/", 'M', born("1860")) +
                  // Without years: sisters of one name, and a third of it with no parent in common.
                  indi(34, "Mary /Brown/", 'F', famc(20)) + indi(35, "Mary /Brown/", 'F', famc(20)) +
                  indi(36, "Mary /Brown/", 'F', "") + indi(37, "Carl /Brown/", 'M', fams(20)) +
                  fam(20, 37, 0, {34, 35}) +
                  // Two wives of one man, one Ann Lee with a year.
                  indi(38, "Ann /Lee/", 'F', fams(21)) + indi(39, "Anne /Lee/", 'F', fams(22)) +
                  indi(40, "Bob /Lee/", 'M', fams(21) + fams(22)) + fam(21, 40, 38, {}) + fam(22, 40, 39, {}) +
                  indi(41, "Ann /Lee/", 'F', born("1900")));
}

}  // namespace

class Views : public GedcomDrive {
protected:
    void SetUp() override {
        GedcomDrive::SetUp();
        headless_start();
    }
};

TEST_F(Views, EachMistakeOnceAndNothingThatOnlyLooksWrong) {
    convert(mistakes_gedcom());
    std::vector<mistake_row> rows = find_mistakes();
    using row = std::tuple<mistake_kind, int, int>;
    const row expected[] = {
        {CHILD_BEFORE_PARENT_12, 3, 2},
        {CHILD_AFTER_MOTHER_DIED, 4, 2},
        {CHILD_AFTER_FATHER_DIED, 7, 5},
        {DEATH_BEFORE_BIRTH, 8, 0},
        {AGE_OVER_110, 9, 0},
        {MARRIED_BEFORE_14, 11, 10},
        {MARRIED_AFTER_DEATH, 12, 13},
        {OWN_ANCESTOR, 14, 15},
        {SAME_SEX_PARENTS, 16, 17},
        {CHILD_TWICE, 19, 20},
    };
    std::vector<row> got;
    for (const mistake_row& m : rows) got.emplace_back(m.kind, m.person, m.other);
    EXPECT_EQ(got, std::vector<row>(std::begin(expected), std::end(expected)));
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].text, "Cain Old (3): born before his mother Eve Old (2) was 12");
    EXPECT_EQ(rows[2].text, "Jon Pike (7): born more than a year after his father Hal Pike (5) died");
    EXPECT_EQ(rows[3].text, "Kim Ray (8): died before she was born");
    EXPECT_EQ(rows[4].text, "Lou Ray (9): died at 113, over 110");
    EXPECT_EQ(rows[7].text, "Ray Loop (14): is his own ancestor, 2 generations up");
    EXPECT_EQ(rows[8].text, "Tom Same (16): recorded as father and Ulf Same (17) as mother of Val Same (18), both men");
}

TEST_F(Views, DuplicatesByKeysWithinTwoYearsOrSharingAParentOrSpouse) {
    convert(duplicates_gedcom());
    std::vector<duplicate_pair> pairs = find_duplicates();
    std::vector<std::pair<int, int>> got;
    for (const duplicate_pair& p : pairs) got.emplace_back(p.first, p.second);
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{31, 32}, {34, 35}, {38, 39}}));
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(pairs[0].text, "John Smith (31) 1850  and  Jon Smith (32) 1851");
}

TEST_F(Views, RegisterNumbersEveryGenerationAndListsARepeatOnce) {
    convert_demo();
    std::vector<register_row> reg = descendants_register(13);
    ASSERT_GE(reg.size(), 3u);
    EXPECT_EQ(reg[0].text, "1 Arthur Hartwell  1871-1944");
    EXPECT_EQ(reg[1].text, "  sp. Florence Ashby  1872-1950");
    EXPECT_EQ(reg[2].text, "  1.1 Ernest Hartwell  1896-1970");
    int ernest = reg[2].person;
    bool great_grandchild = false;
    for (const register_row& r : reg) great_grandchild |= r.text == "    1.1.1 Peter Hartwell  1922-1998";
    EXPECT_TRUE(great_grandchild);
    EXPECT_GT(ernest, 0);

    // A cycle of parent links ends where the register meets a person again.
    convert(mistakes_gedcom());
    reg = descendants_register(14);
    std::vector<std::string> texts;
    for (const register_row& r : reg) texts.push_back(r.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"1 Ray Loop", "  1.1 Sid Loop", "    1.1.1 Ray Loop  (see 1)"}));
}
