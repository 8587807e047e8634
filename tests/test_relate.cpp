// The relationship calculator: the words for generation distances, and the
// relationships of a converted family with known kinship, on the screen, on
// paper and in the detail report's short form.
#include <unistd.h>

#include <cstring>
#include <map>
#include <sstream>

#include "db/partners.h"
#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/printer/printer.h"
#include "relate/relate.h"
#include "session/subject_box.h"
#include "ui/output.h"
#include "test_gedcom_support.h"

namespace {

struct person_def {
    int id;
    const char* given;
    const char* surname;
    char sex;
    int famc;
};
struct family_def {
    int id, husband, wife;
    std::vector<int> children;
};

// A GEDCOM text of the persons and families; spouse links come from the families.
std::string family_gedcom(const std::vector<person_def>& persons, const std::vector<family_def>& families) {
    std::ostringstream g;
    g << "0 HEAD\n1 CHAR ASCII\n";
    for (const person_def& p : persons) {
        g << "0 @I" << p.id << "@ INDI\n1 NAME " << p.given << " /" << p.surname << "/\n1 SEX " << p.sex << "\n";
        if (p.famc) g << "1 FAMC @F" << p.famc << "@\n";
        for (const family_def& f : families)
            if (f.husband == p.id || f.wife == p.id) g << "1 FAMS @F" << f.id << "@\n";
    }
    for (const family_def& f : families) {
        g << "0 @F" << f.id << "@ FAM\n";
        if (f.husband) g << "1 HUSB @I" << f.husband << "@\n";
        if (f.wife) g << "1 WIFE @I" << f.wife << "@\n";
        for (int c : f.children) g << "1 CHIL @I" << c << "@\n";
    }
    g << "0 TRLR\n";
    return g.str();
}

// Five generations from Adam and Eve, with a half-sibling pair through their
// mother (Naamah, Tubal), double first cousins (Tom, Tina), a man related to
// his great-uncle two ways, one full and one through his great-grandmother's
// second marriage (Pete and Zack), a stranger, and a line of eleven
// generations (Top, P0 ... P9) with a side branch (Q1).
const std::vector<person_def> kin_persons = {
    {1, "Adam", "Old", 'M', 0},
    {2, "Eve", "Old", 'F', 0},
    {3, "Abel", "Old", 'M', 1},
    {4, "Cain", "Old", 'M', 1},
    {5, "Dina", "Old", 'F', 1},
    {6, "Ada", "Wed", 'F', 0},
    {7, "Zillah", "Wed", 'F', 0},
    {8, "Lamech", "Wed", 'M', 0},
    {9, "Mahal", "Wed", 'M', 0},
    {10, "Enos", "Old", 'M', 2},
    {11, "Irad", "Old", 'M', 2},
    {12, "Jabal", "Old", 'M', 3},
    {13, "Naamah", "Wed", 'F', 4},
    {14, "Tubal", "Wed", 'M', 5},
    {15, "Ruth", "Wed", 'F', 0},
    {16, "Leah", "Wed", 'F', 0},
    {17, "Kenan", "Old", 'M', 6},
    {18, "Mara", "Old", 'F', 7},
    {19, "Jared", "Old", 'M', 8},
    {20, "Sela", "Wed", 'F', 0},
    {21, "Noa", "Wed", 'F', 9},
    {22, "Gad", "Wed", 'M', 0},
    {30, "Stan", "Ger", 'M', 0},
    {40, "Gf", "Aa", 'M', 0},
    {41, "Gm", "Aa", 'F', 0},
    {42, "Bill", "Aa", 'M', 20},
    {43, "Bob", "Aa", 'M', 20},
    {44, "Hf", "Bb", 'M', 0},
    {45, "Hm", "Bb", 'F', 0},
    {46, "Sue", "Bb", 'F', 21},
    {47, "Sal", "Bb", 'F', 21},
    {48, "Tom", "Aa", 'M', 22},
    {49, "Tina", "Aa", 'F', 23},
    {60, "Hal", "Cc", 'M', 0},
    {61, "Mary", "Cc", 'F', 0},
    {62, "Carl", "Dd", 'M', 0},
    {63, "Zack", "Cc", 'M', 30},
    {64, "Zeb", "Cc", 'M', 30},
    {65, "Zoe", "Dd", 'F', 31},
    {66, "Fred", "Cc", 'M', 32},
    {67, "Moll", "Ee", 'F', 33},
    {68, "Pete", "Cc", 'M', 34},
    {69, "Zeb's wife", "Ff", 'F', 0},
    {70, "Zoe's man", "Ee", 'M', 0},
    // Half, step and in-law kin (their families are told below).
    {200, "Gus", "Kin", 'M', 0},
    {201, "Gwen", "Kin", 'F', 0},
    {202, "Al", "Kin", 'M', 200},
    {203, "Bea", "Kin", 'F', 200},
    {204, "Wyn", "Kin", 'F', 0},
    {205, "Hank", "Kin", 'M', 201},
    {206, "Ann", "Kin", 'F', 0},
    {207, "Cal", "Kin", 'M', 202},
    {208, "Hil", "Kin", 'F', 0},
    {209, "Hugh", "Kin", 'M', 203},
    {210, "Ben", "Kin", 'M', 0},
    {211, "Dee", "Kin", 'F', 204},
    {212, "Cy", "Kin", 'M', 205},
    {213, "Cora", "Kin", 'F', 0},
    {214, "Hex", "Kin", 'M', 206},
    {215, "Hwen", "Kin", 'F', 0},
    {216, "Hy", "Kin", 'F', 207},
    {217, "Hyla", "Kin", 'F', 0},
    {218, "Odd", "Kin", 'F', 208},
    {219, "Ex", "Kin", 'M', 0},
    {220, "Sten", "Kin", 'M', 209},
    {100, "Top", "Line", 'M', 0},
    {101, "P0", "Line", 'M', 40},
    {102, "P1", "Line", 'M', 41},
    {103, "P2", "Line", 'M', 42},
    {104, "P3", "Line", 'M', 43},
    {105, "P4", "Line", 'M', 44},
    {106, "P5", "Line", 'M', 45},
    {107, "P6", "Line", 'M', 46},
    {108, "P7", "Line", 'F', 47},
    {109, "P8", "Line", 'F', 48},
    {110, "P9", "Line", 'M', 49},
    {111, "Q1", "Line", 'M', 41},
};
const std::vector<family_def> kin_families = {
    {1, 1, 2, {3, 4, 5}},
    {2, 3, 6, {10, 11}},
    {3, 4, 7, {12}},
    {4, 8, 5, {13}},
    {5, 9, 5, {14}},
    {6, 10, 15, {17}},
    {7, 12, 16, {18}},
    {8, 17, 20, {19}},
    {9, 22, 18, {21}},
    {20, 40, 41, {42, 43}},
    {21, 44, 45, {46, 47}},
    {22, 42, 46, {48}},
    {23, 43, 47, {49}},
    {30, 60, 61, {63, 64}},
    {31, 62, 61, {65}},
    {32, 64, 69, {66}},
    {33, 70, 65, {67}},
    {34, 66, 67, {68}},
    // Gus has Al and Bea by Gwen, Hank by Wyn and Odd by nobody recorded;
    // Wyn has Sten by Ex. Al and Ann have Cal, who has Cy by Cora; Bea and
    // Ben have Dee; Hank's line goes Hugh, Hex, Hy.
    {200, 200, 201, {202, 203}},
    {201, 200, 204, {205}},
    {202, 202, 206, {207}},
    {203, 205, 208, {209}},
    {204, 210, 203, {211}},
    {205, 207, 213, {212}},
    {206, 209, 215, {214}},
    {207, 214, 217, {216}},
    {208, 200, 0, {218}},
    {209, 219, 204, {220}},
    {40, 100, 0, {101}},
    {41, 101, 0, {102, 111}},
    {42, 102, 0, {103}},
    {43, 103, 0, {104}},
    {44, 104, 0, {105}},
    {45, 105, 0, {106}},
    {46, 106, 0, {107}},
    {47, 107, 0, {108}},
    {48, 0, 108, {109}},
    {49, 0, 109, {110}},
};

std::string blanks(size_t n) { return std::string(n, ' '); }

// Two persons and the words that tell how the first is related to the second.
struct kin_case {
    int first, second;
    const char* words;
};

}  // namespace

// A converted kin family, a headless screen with the family window, and the
// printer writing to a temporary file.
class RelateKin : public GedcomDrive {
protected:
    std::filesystem::path printer_file;

    void SetUp() override {
        GedcomDrive::SetUp();
        printer_file = root / "printer.prn";
        printer_close();
        setenv("KINSCRIBE_PRINTER", printer_file.c_str(), 1);
        headless_start();
        win_open(6, 0, 23, 79, 0, 23, 30);
        output_route = 0;
        described_words = 1;
        convert(family_gedcom(kin_persons, kin_families));
    }
    void TearDown() override {
        output_route = 0;
        printer_close();
        unsetenv("KINSCRIBE_PRINTER");
        GedcomDrive::TearDown();
    }
    std::string printed() {
        printer_close();
        std::ifstream in(printer_file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        std::filesystem::remove(printer_file);
        return text;
    }
    // The detail report's form: the words of the first relationship, printed.
    std::string words(int first, int second) {
        output_route = 2;
        relate_persons(first, second, RELATE_DETAIL);
        output_route = 0;
        return printed();
    }
    // Rows of the family window's interior, trailing blanks removed.
    std::vector<std::string> window_rows() {
        std::vector<std::string> rows;
        for (int r = 7; r <= 22; ++r) {
            std::string row = headless_row(r).substr(1, 78);
            row.erase(row.find_last_not_of(' ') + 1);
            rows.push_back(row);
        }
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        return rows;
    }
};

TEST(RelateWords, DistancesGiveTheWords) {
    struct word_case {
        int a, b;
        const char* male;
        const char* female;
        const char* neutral;
    };
    const word_case cases[] = {
        {1, 0, " SON", " DAUGHTER", " CHILD"},
        {0, 1, " FATHER", " MOTHER", " PARENT"},
        {2, 0, " GRAND SON", " GRAND DAUGHTER", " GRAND CHILD"},
        {0, 2, " GRAND FATHER", " GRAND MOTHER", " GRAND PARENT"},
        {0, 3, " GREAT-GRAND FATHER", " GREAT-GRAND MOTHER", " GREAT-GRAND PARENT"},
        {4, 0, " SECOND GREAT-GRAND SON", " SECOND GREAT-GRAND DAUGHTER", " SECOND GREAT-GRAND CHILD"},
        {5, 0, " THIRD GREAT-GRAND SON", " THIRD GREAT-GRAND DAUGHTER", " THIRD GREAT-GRAND CHILD"},
        {0, 8, " SIXTH GREAT-GRAND FATHER", " SIXTH GREAT-GRAND MOTHER", " SIXTH GREAT-GRAND PARENT"},
        {1, 1, " BROTHER", " SISTER", " SIBLING"},
        {2, 1, " NEPHEW", " NIECE", " SIBLING'S CHILD"},
        {1, 2, " UNCLE", " AUNT", " PARENT'S SIBLING"},
        {3, 1, " GRAND NEPHEW", " GRAND NIECE", " GRAND SIBLING'S CHILD"},
        {1, 4, " GREAT-GRAND UNCLE", " GREAT-GRAND AUNT", " GREAT-GRAND PARENT'S SIBLING"},
        {6, 1, " THIRD GREAT-GRAND NEPHEW", " THIRD GREAT-GRAND NIECE", " THIRD GREAT-GRAND SIBLING'S CHILD"},
        {2, 2, " FIRST COUSIN ", " FIRST COUSIN ", " FIRST COUSIN "},
        {3, 2, " FIRST COUSIN - ONCE REMOVED ", " FIRST COUSIN - ONCE REMOVED ", " FIRST COUSIN - ONCE REMOVED "},
        {2, 4, " FIRST COUSIN - TWICE REMOVED ", " FIRST COUSIN - TWICE REMOVED ", " FIRST COUSIN - TWICE REMOVED "},
        {2, 6, " FIRST COUSIN - FOUR TIMES REMOVED ", " FIRST COUSIN - FOUR TIMES REMOVED ",
         " FIRST COUSIN - FOUR TIMES REMOVED "},
        {3, 3, " SECOND COUSIN ", " SECOND COUSIN ", " SECOND COUSIN "},
        {3, 5, " SECOND COUSIN - TWICE REMOVED ", " SECOND COUSIN - TWICE REMOVED ", " SECOND COUSIN - TWICE REMOVED "},
        {4, 4, " THIRD COUSIN ", " THIRD COUSIN ", " THIRD COUSIN "},
        {5, 4, " THIRD COUSIN - ONCE REMOVED ", " THIRD COUSIN - ONCE REMOVED ", " THIRD COUSIN - ONCE REMOVED "},
        {4, 7, " THIRD COUSIN - THREE TIMES REMOVED ", " THIRD COUSIN - THREE TIMES REMOVED ",
         " THIRD COUSIN - THREE TIMES REMOVED "},
        {8, 8, " SEVENTH COUSIN ", " SEVENTH COUSIN ", " SEVENTH COUSIN "},
        {2, 8, " FIRST COUSIN - SIX TIMES REMOVED ", " FIRST COUSIN - SIX TIMES REMOVED ",
         " FIRST COUSIN - SIX TIMES REMOVED "},
        {0, 0, " SAME PERSON", " SAME PERSON", " SAME PERSON"},
    };
    char path[] = "/tmp/ks_relate_words_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    setenv("KINSCRIBE_PRINTER", path, 1);
    headless_start();
    output_route = 2;
    for (const word_case& c : cases) {
        for (int words : {WORDS_MALE, WORDS_FEMALE, WORDS_NEUTRAL}) {
            printer_close();
            std::ofstream(path, std::ios::trunc).close();
            first_words = words;
            name_relationship(c.a, c.b, RELATE_SCREEN);
            printer_close();
            std::ifstream in(path, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(text, words == WORDS_MALE     ? c.male
                            : words == WORDS_FEMALE ? c.female
                                                    : c.neutral)
                << "distances " << c.a << ", " << c.b << ", words " << words;
        }
    }
    // The detail report's form names whose cousin it is.
    printer_close();
    std::ofstream(path, std::ios::trunc).close();
    for (int words : {WORDS_FEMALE, WORDS_NEUTRAL}) {
        printer_close();
        std::ofstream(path, std::ios::trunc).close();
        described_words = words;
        name_relationship(3, 2, RELATE_DETAIL);
        printer_close();
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), words == WORDS_FEMALE
                                                                             ? ", her FIRST COUSIN - ONCE REMOVED "
                                                                             : ", their FIRST COUSIN - ONCE REMOVED ");
    }
    output_route = 0;
    unsetenv("KINSCRIBE_PRINTER");
    std::remove(path);
}

TEST_F(RelateKin, DetailFormOverTheFamily) {
    const kin_case cases[] = {
        {3, 1, " SON"},
        {1, 3, " FATHER"},
        {5, 2, " DAUGHTER"},
        {10, 1, " GRAND SON"},
        {17, 2, " GREAT-GRAND SON"},
        {19, 1, " SECOND GREAT-GRAND SON"},
        {1, 19, " SECOND GREAT-GRAND FATHER"},
        {3, 4, " BROTHER"},
        {5, 3, " SISTER"},
        {13, 14, " HALF-SISTER"},  // through their mother alone
        {4, 10, " UNCLE"},
        {10, 4, " NEPHEW"},
        {5, 17, " GRAND AUNT"},
        {17, 4, " GRAND NEPHEW"},
        {10, 12, ", his FIRST COUSIN "},
        {13, 10, ", his FIRST COUSIN "},
        {17, 12, ", his FIRST COUSIN - ONCE REMOVED "},
        {17, 18, ", his SECOND COUSIN "},
        {19, 18, ", his SECOND COUSIN - ONCE REMOVED "},
        {19, 12, ", his FIRST COUSIN - TWICE REMOVED "},
        {19, 21, ", his THIRD COUSIN "},
        {48, 49, ", his FIRST COUSIN "},
        {108, 100, " SIXTH GREAT-GRAND DAUGHTER"},  // eight generations: still found
        {100, 108, " SIXTH GREAT-GRAND FATHER"},
        {109, 111, " FIFTH GREAT-GRAND NIECE"},
        {109, 100, ""},  // nine generations above: beyond the search
        {100, 109, ""},
        {110, 111, ""},
        {3, 30, ""},  // a stranger
        {6, 3, ""},   // a wife is no blood relative
        {3, 3, " SAME PERSON"},
    };
    for (const kin_case& c : cases) EXPECT_EQ(words(c.first, c.second), c.words) << c.first << " and " << c.second;
}

TEST_F(RelateKin, HalfWordsThroughOneAncestorOnly) {
    const kin_case cases[] = {
        {202, 205, " HALF-BROTHER"},  // the same father, two wives
        {203, 205, " HALF-SISTER"},
        {202, 203, " BROTHER"},       // the same couple
        {202, 218, " HALF-BROTHER"},  // Odd's mother is not recorded
        {205, 207, " HALF-UNCLE"},
        {207, 205, " HALF-NEPHEW"},
        {211, 205, " HALF-NIECE"},
        {212, 205, " HALF-GRAND NEPHEW"},
        {207, 211, ", his FIRST COUSIN "},
        {207, 209, ", his HALF-FIRST COUSIN "},
        {211, 209, ", his HALF-FIRST COUSIN "},
        {212, 209, ", his HALF-FIRST COUSIN - ONCE REMOVED "},
        {212, 214, ", his HALF-SECOND COUSIN "},
        {212, 216, ", his HALF-SECOND COUSIN - ONCE REMOVED "},
        {202, 200, " SON"},  // the direct line has no half form
        {216, 200, " SECOND GREAT-GRAND DAUGHTER"},
        {220, 205, " HALF-BROTHER"},  // Wyn's sons by two husbands
    };
    for (const kin_case& c : cases) EXPECT_EQ(words(c.first, c.second), c.words) << c.first << " and " << c.second;
}

TEST_F(RelateKin, OneMarriageAwayOnTheScreen) {
    const kin_case cases[] = {
        {206, 202, " WIFE"},
        {206, 200, " DAUGHTER-IN-LAW"},  // a child's spouse
        {200, 206, " FATHER-IN-LAW"},    // a spouse's parent
        {201, 206, " MOTHER-IN-LAW"},
        {210, 202, " BROTHER-IN-LAW"},  // a sibling's spouse
        {202, 210, " BROTHER-IN-LAW"},  // a spouse's sibling
        {206, 203, " SISTER-IN-LAW"},
        {220, 200, " STEPSON"},  // a spouse's child by another marriage
        {205, 219, " STEPSON"},
        {200, 220, " STEPFATHER"},  // a parent's spouse, not a parent
        {204, 202, " STEPMOTHER"},
        {213, 211, " WIFE OF FIRST COUSIN"},
        {211, 213, " FIRST COUSIN OF HUSBAND"},
        {210, 207, " HUSBAND OF AUNT"},
        {213, 209, " WIFE OF HALF-FIRST COUSIN"},
        {208, 200, " DAUGHTER-IN-LAW"},
        {219, 216, " HUSBAND OF SECOND GREAT-GRAND MOTHER"},
    };
    for (const kin_case& c : cases) {
        win_clear(30);
        relate_persons(c.first, c.second, RELATE_SCREEN);
        std::vector<std::string> rows = window_rows();
        ASSERT_EQ(rows.size(), 9u) << c.first << " and " << c.second;
        EXPECT_EQ(rows[3], c.words) << c.first << " and " << c.second;
        EXPECT_EQ(rows[7], "    is NOT a blood relative") << c.first << " and " << c.second;
    }
    win_clear(30);
    relate_persons(206, 200, RELATE_SCREEN);
    EXPECT_EQ(window_rows(),
              (std::vector<std::string>{"", "   Ann Kin is the:", "", " DAUGHTER-IN-LAW", "", "  Ann Kin", "",
                                        "    is NOT a blood relative", " of Gus Kin."}));
    // Two marriages away (a stepbrother) is no relationship here.
    win_clear(30);
    relate_persons(220, 202, RELATE_SCREEN);
    EXPECT_EQ(window_rows(), (std::vector<std::string>{"", "  Sten Kin", "", "    is NOT a relative", " of Al Kin."}));
    // The detail report's short form names blood relatives only.
    EXPECT_EQ(words(206, 200), "");
}

TEST_F(RelateKin, OneMarriageAwayOnPaper) {
    output_route = 2;
    relate_persons(213, 211, RELATE_PRINT);
    EXPECT_EQ(printed(), "\r\n\r\n   Cora Kin is the:\r\n       WIFE OF FIRST COUSIN\r\n   of Dee Kin.\r\n\r\n");
    EXPECT_EQ(window_rows(),
              (std::vector<std::string>{"", "", "  Cora Kin", "", "    is NOT a blood relative", " of Dee Kin."}));
    // Double first cousins: the double line ends the printout too.
    relate_persons(48, 49, RELATE_PRINT);
    std::string paper = printed();
    EXPECT_EQ(paper.substr(paper.size() - 29), "\r\n    (a double relationship)") << paper;
}

TEST_F(RelateKin, ScreenShowsEveryLineWithGenerationsAndAncestor) {
    relate_persons(48, 49, RELATE_SCREEN);
    EXPECT_EQ(window_rows(), (std::vector<std::string>{
                                 "",
                                 "   Tom Aa is the:",
                                 "",
                                 " FIRST COUSIN" + blanks(26) + "(3-3)   Gf Aa",
                                 " FIRST COUSIN" + blanks(26) + "(3-3)   Hf Bb",
                                 " of Tina Aa.",
                                 "    (a double relationship)",
                             }))
        << "double first cousins: once through each grandfather, never through a grandmother";
    win_clear(30);
    relate_persons(3, 1, RELATE_SCREEN);
    EXPECT_EQ(window_rows(), (std::vector<std::string>{"", "   Abel Old is the:", "",
                                                       " SON" + blanks(35) + "(2-1)   Adam Old", " of Adam Old."}));
    win_clear(30);
    relate_persons(1, 3, RELATE_SCREEN);
    EXPECT_EQ(window_rows()[3], " FATHER" + blanks(32) + "(2-1)   Adam Old");
    win_clear(30);
    relate_persons(3, 4, RELATE_SCREEN);
    EXPECT_EQ(window_rows().size(), 5u) << "full brothers: one line, through the father";
    EXPECT_EQ(window_rows()[3], " BROTHER" + blanks(31) + "(2-2)   Adam Old");
    win_clear(30);
    relate_persons(13, 14, RELATE_SCREEN);
    EXPECT_EQ(window_rows()[3], " HALF-SISTER" + blanks(27) + "(2-2)   Dina Old");
    win_clear(30);
    relate_persons(3, 30, RELATE_SCREEN);
    EXPECT_EQ(window_rows(),
              (std::vector<std::string>{"", "  Abel Old", "", "    is NOT a relative", " of Stan Ger."}));
    win_clear(30);
    relate_persons(3, 3, RELATE_SCREEN);
    EXPECT_EQ(window_rows(),
              (std::vector<std::string>{"", "   Abel Old is the:", "", " SAME PERSON", " of Abel Old."}));
}

TEST_F(RelateKin, RelatedTwoWaysThroughAWomanAfterTheFirstLine) {
    // Pete's father is a grandson of Zack's full brother; his mother a
    // granddaughter of Zack's half-sister, a child of Zack's mother Mary by
    // her second husband. Mary is reported for the second line, not for the
    // first, where her husband Hal already stands for the couple; that line
    // is half, and the two lines' words differ, so it is no double one.
    relate_persons(68, 63, RELATE_SCREEN);
    EXPECT_EQ(window_rows(), (std::vector<std::string>{
                                 "",
                                 "   Pete Cc is the:",
                                 "",
                                 " GRAND NEPHEW" + blanks(26) + "(4-2)   Hal Cc",
                                 " HALF-GRAND NEPHEW" + blanks(21) + "(4-2)   Mary Cc",
                                 " of Zack Cc.",
                             }));
}

TEST_F(RelateKin, PrintoutHasTheChartOfBothLines) {
    output_route = 2;
    relate_persons(4, 10, RELATE_PRINT);
    EXPECT_EQ(printed(),
              "\r\n\r\n               Adam Old"
              "\r\nCain Old" +
                  blanks(33) +
                  "Abel Old"
                  "\r\n " +
                  blanks(40) +
                  "Enos Old"
                  "\r\n\r\n   Cain Old is the:\r\n"
                  "       UNCLE (2-3)"
                  "\r\n   of Enos Old.\r\n\r\n");
    EXPECT_TRUE(window_rows().empty()) << "a printout writes nothing into the window";

    // Every relationship gets its own chart and heading on paper.
    relate_persons(48, 49, RELATE_PRINT);
    std::string paper = printed();
    EXPECT_NE(paper.find("               Gf Aa\r\nBill Aa" + blanks(34) + "Bob Aa\r\nTom Aa"), std::string::npos)
        << paper;
    EXPECT_NE(paper.find("               Hf Bb\r\nSue Bb" + blanks(35) + "Sal Bb\r\nTom Aa"), std::string::npos)
        << paper;
    size_t first = paper.find("   Tom Aa is the:\r\n       FIRST COUSIN  (3-3)\r\n   of Tina Aa.\r\n\r\n");
    ASSERT_NE(first, std::string::npos) << paper;
    EXPECT_NE(paper.find("   Tom Aa is the:", first + 1), std::string::npos) << paper;
}

// A person recorded as his own grandfather (Abe's father Bob is Abe's son):
// each line of descent stops at the repeat, so the ancestor list and the
// printed relationship stay short.
TEST_F(RelateKin, CycleOfLinksStopsEachLineAtTheRepeat) {
    convert(family_gedcom({{1, "Abe", "Loop", 'M', 1},
                           {2, "Bob", "Loop", 'M', 2},
                           {3, "Cat", "Loop", 'F', 0},
                           {4, "Dan", "Loop", 'M', 1}},
                          {{1, 2, 3, {1, 4}}, {2, 1, 0, {2}}}));
    output_route = 2;
    trace_ancestors(1, RELATE_ANCESTORS);
    const std::string list = printed();
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(list, "Abe Loop"), 1u) << list;
    EXPECT_EQ(count(list, "Bob Loop"), 1u) << list;
    EXPECT_EQ(count(list, "Generation"), 2u) << "Bob's parents: Abe left out, no one after" << list;
    relate_persons(4, 1, RELATE_PRINT);
    const std::string paper = printed();
    // Dan is Abe's brother, and through Bob also his grandson: each once.
    EXPECT_EQ(count(paper, "is the:"), 2u) << paper;
    EXPECT_EQ(count(paper, "BROTHER"), 1u) << paper;
    EXPECT_EQ(count(paper, "GRAND SON"), 1u) << paper;
}

TEST_F(RelateKin, UnrelatedPrintoutStaysOnTheScreen) {
    output_route = 2;
    relate_persons(3, 30, RELATE_PRINT);
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(window_rows(),
              (std::vector<std::string>{"", "  Abel Old", "", "    is NOT a relative", " of Stan Ger."}));
}

TEST_F(RelateKin, LeavesNoTraceOfThePreviousQuery) {
    // A query between persons with many ancestors, then one between a
    // stranger and a man with only his parents known: nothing of the first remains.
    relate_persons(19, 21, RELATE_DETAIL);
    relate_persons(30, 3, RELATE_DETAIL);
    EXPECT_EQ(relative_found, 0);
    for (int k = 0; k < ANCESTOR_TABLE_SIZE; ++k) {
        ASSERT_EQ(first_ancestors[k], k == 1 ? 30 : 0) << k;
        ASSERT_EQ(second_ancestors[k], k == 1 ? 3 : k == 2 ? 1 : k == 3 ? 2 : 0) << k;
    }
}

namespace {

// Parent links read straight from a GEDCOM file, independently of the
// reader: the last FAMC of each person, HUSB and WIFE of each family.
struct pedigree {
    std::map<int, int> parent_family;
    std::map<int, std::pair<int, int>> couple;
    std::vector<int> persons;
    std::map<int, char> sex;
    std::map<int, int> famc_count;
};

int xref_number(const std::string& s, char letter) {
    if (s.size() < 4 || s[0] != '@' || s[1] != letter || s.back() != '@') return 0;
    return std::atoi(s.c_str() + 2);
}

pedigree read_pedigree(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    pedigree p;
    int person = 0, family = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string level, a, b;
        words >> level >> a >> b;
        if (level == "0") {
            person = b == "INDI" ? xref_number(a, 'I') : 0;
            family = b == "FAM" ? xref_number(a, 'F') : 0;
            if (person) p.persons.push_back(person);
        } else if (level == "1" && person && a == "FAMC") {
            p.parent_family[person] = xref_number(b, 'F');
            ++p.famc_count[person];
        } else if (level == "1" && person && a == "SEX") {
            p.sex[person] = b.empty() ? '?' : b[0];
        } else if (level == "1" && family && a == "HUSB") {
            p.couple[family].first = xref_number(b, 'I');
        } else if (level == "1" && family && a == "WIFE") {
            p.couple[family].second = xref_number(b, 'I');
        }
    }
    return p;
}

// Each ancestor of id (and id itself, at 0) with the fewest generations up
// to it, as far as max_up generations.
std::map<int, int> ancestors_within(const pedigree& p, int id, int max_up) {
    std::map<int, int> found{{id, 0}};
    std::vector<int> level{id};
    for (int up = 1; up <= max_up; ++up) {
        std::vector<int> next;
        for (int child : level) {
            auto f = p.parent_family.find(child);
            if (f == p.parent_family.end()) continue;
            auto c = p.couple.find(f->second);
            if (c == p.couple.end()) continue;
            for (int parent : {c->second.first, c->second.second})
                if (parent != 0 && found.emplace(parent, up).second) next.push_back(parent);
        }
        level = next;
    }
    return found;
}

}  // namespace

// Over every pair of a real family file, a person is reported as a relative
// exactly when the two share an ancestor (or one is the other's) no more than
// eight generations above either.
class RelateOracle : public GedcomDrive {
protected:
    void check_pairs(const std::string& path, int step) {
        pedigree p = read_pedigree(path);
        ASSERT_FALSE(p.persons.empty());
        convert_path(("C:\\" + std::filesystem::path(path).filename().string()).c_str());
        std::map<int, std::map<int, int>> ancestors;
        for (int id : p.persons) ancestors[id] = ancestors_within(p, id, 8);
        char printer[] = "/tmp/ks_relate_oracle_XXXXXX";
        int fd = mkstemp(printer);
        ASSERT_GE(fd, 0);
        close(fd);
        setenv("KINSCRIBE_PRINTER", printer, 1);
        headless_start();
        int related = 0, unrelated = 0;
        for (size_t x = 0; x < p.persons.size(); x += step) {
            for (size_t y = 0; y < p.persons.size(); y += step) {
                if (x == y) continue;
                int first = p.persons[x], second = p.persons[y];
                bool common = false;
                for (const auto& [id, up] : ancestors[first])
                    if (ancestors[second].count(id)) common = true;
                output_route = 2;
                relate_persons(first, second, RELATE_DETAIL);
                output_route = 0;
                printer_close();
                std::ifstream in(printer, std::ios::binary);
                std::string words((std::istreambuf_iterator<char>(in)), {});
                std::ofstream(printer, std::ios::trunc).close();
                ASSERT_EQ(relative_found == 1, common) << first << " and " << second;
                ASSERT_EQ(words.empty(), !common) << first << " and " << second << ": " << words;
                ++(common ? related : unrelated);
            }
        }
        unsetenv("KINSCRIBE_PRINTER");
        std::remove(printer);
        EXPECT_GT(related, 0);
        EXPECT_GT(unrelated, 0);
    }
};

TEST_F(RelateOracle, DemoFamilyEveryPair) {
    std::string demo = KS_SOURCE_DIR "/demo/DEMO.GED";
    std::ifstream in(demo, std::ios::binary);
    write_host("DEMO.GED", std::string((std::istreambuf_iterator<char>(in)), {}));
    check_pairs(demo, 1);
}

TEST_F(RelateOracle, CorpusFamilySampledPairs) {
    std::string file = KS_SOURCE_DIR "/../shared/corpus/willis.ged";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "the shared corpus is not beside the source tree";
    std::ifstream in(file, std::ios::binary);
    write_host("willis.ged", std::string((std::istreambuf_iterator<char>(in)), {}));
    check_pairs(file, 13);
}

// Half-siblings, full siblings and parents-in-law found in the GEDCOM text
// of a real family file, and the words the screen gives them.
TEST_F(RelateOracle, CorpusHalfSiblingsAndParentsInLaw) {
    std::string file = KS_SOURCE_DIR "/../shared/corpus/willis.ged";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "the shared corpus is not beside the source tree";
    std::ifstream in(file, std::ios::binary);
    write_host("willis.ged", std::string((std::istreambuf_iterator<char>(in)), {}));
    pedigree p = read_pedigree(file);
    convert_path("C:\\willis.ged");
    headless_start();
    win_open(6, 0, 23, 79, 0, 23, 30);
    auto words_on_screen = [](int first, int second) {
        win_clear(30);
        relate_persons(first, second, RELATE_SCREEN);
        std::string row = headless_row(10).substr(1, 38);
        return row.erase(row.find_last_not_of(' ') + 1);
    };
    // Persons with one parent family only, so that no choice between two is involved.
    std::map<int, std::vector<int>> children;
    for (const auto& [child, family] : p.parent_family)
        if (p.famc_count[child] == 1 && p.couple.count(family)) children[family].push_back(child);
    auto male = [&](int id) { return p.sex.count(id) && p.sex.at(id) == 'M'; };

    int half = 0, full = 0, in_law = 0;
    for (const auto& [f1, kids1] : children) {
        auto [h1, w1] = p.couple.at(f1);
        if (full < 5 && kids1.size() > 1 && h1 && w1) {
            EXPECT_EQ(words_on_screen(kids1[0], kids1[1]), male(kids1[0]) ? " BROTHER" : " SISTER") << kids1[0];
            ++full;
        }
        for (const auto& [f2, kids2] : children) {
            auto [h2, w2] = p.couple.at(f2);
            bool one_parent_shared = (h1 && h1 == h2) != (w1 && w1 == w2);
            if (f1 == f2 || !one_parent_shared || half >= 8) continue;
            EXPECT_EQ(words_on_screen(kids1[0], kids2[0]), male(kids1[0]) ? " HALF-BROTHER" : " HALF-SISTER")
                << kids1[0] << " and " << kids2[0];
            ++half;
        }
    }
    // A parent of a married child is the parent-in-law of the child's spouse
    // when the two share no ancestor.
    for (const auto& [family, spouses] : p.couple) {
        for (int child : {spouses.first, spouses.second}) {
            int spouse = child == spouses.first ? spouses.second : spouses.first;
            if (in_law >= 8 || !child || !spouse || !p.parent_family.count(child) || p.famc_count[child] != 1) continue;
            auto parents = p.couple.find(p.parent_family.at(child));
            if (parents == p.couple.end()) continue;
            std::map<int, int> spouse_up = ancestors_within(p, spouse, 8);
            for (int parent : {parents->second.first, parents->second.second}) {
                bool blood = false;
                for (const auto& [id, up] : ancestors_within(p, parent, 8)) blood = blood || spouse_up.count(id);
                if (!parent || blood || parent == spouse) continue;
                EXPECT_EQ(words_on_screen(parent, spouse), male(parent) ? " FATHER-IN-LAW" : " MOTHER-IN-LAW")
                    << parent << " and " << spouse;
                ++in_law;
            }
        }
    }
    EXPECT_GT(half, 0);
    EXPECT_GT(full, 0);
    EXPECT_GT(in_law, 0);
}

// A damaged file in which a man is his own father: every table and list
// still ends, after the generations it can hold.
class RelateDamaged : public GedcomDrive {};

TEST_F(RelateDamaged, OwnAncestorEnds) {
    convert(
        "0 @I1@ INDI\n1 NAME Ouro /Boros/\n1 SEX M\n1 FAMC @F1@\n1 FAMS @F1@\n"
        "0 @I2@ INDI\n1 NAME Kid /Boros/\n1 SEX F\n1 FAMC @F1@\n"
        "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I1@\n1 CHIL @I2@\n0 TRLR\n");
    char printer[] = "/tmp/ks_relate_loop_XXXXXX";
    int fd = mkstemp(printer);
    ASSERT_GE(fd, 0);
    close(fd);
    setenv("KINSCRIBE_PRINTER", printer, 1);
    headless_start();
    output_route = 2;
    relate_persons(2, 1, RELATE_DETAIL);
    relate_persons(1, 2, RELATE_DETAIL);
    trace_ancestors(2, RELATE_ANCESTORS);
    output_route = 0;
    printer_close();
    std::ifstream in(printer, std::ios::binary);
    std::string paper((std::istreambuf_iterator<char>(in)), {});
    unsetenv("KINSCRIBE_PRINTER");
    std::remove(printer);
    EXPECT_EQ(paper.rfind(" DAUGHTER FATHER\r\n\r\nKid Boros \r\n", 0), 0u) << paper;
    // Ouro is his own father: his line stops at the repeat.
    EXPECT_NE(paper.find("Generation 1 ----------------------\r\n2. Ouro Boros \r\n3.   "), std::string::npos);
    EXPECT_EQ(paper.find("Ouro Boros"), paper.rfind("Ouro Boros")) << "listed once" << paper;
    EXPECT_EQ(paper.find("Generation 3"), std::string::npos) << paper;
    EXPECT_EQ(second_ancestors[2], 1);
    EXPECT_EQ(second_ancestors[4], 0);
}
