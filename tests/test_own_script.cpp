// Names in their own script, headless on a converted family with names in
// six scripts: the subject box and the family box draw them from the store
// in the cells of the records' PC text, a double-width name cut whole where
// its field or the window ends; a screen without UTF-8 keeps the PC text.
#include "test_gedcom_support.h"

#include <cstring>
#include <string>

#include "browser/family_box.h"
#include "browser/reports.h"
#include "db/database.h"
#include "lives/lives.h"
#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "session/subject_box.h"
#include "ui/output.h"
#include "printer_capture.h"

namespace {

// I1 (Greek) has a Russian father, a Hebrew mother and a Chinese wife; their
// son is Arabic, their daughter Thai; the son's daughter (a long Latin
// name) married a Japanese husband, shown at the family window's border.
const char* const scripts_ged =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Γιώργος /Παπαδόπουλος/\n1 SEX M\n1 FAMC @F1@\n1 FAMS @F2@\n"
    "0 @I2@ INDI\n1 NAME Николай /Попов/\n1 SEX M\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME שרה /כהן/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I4@ INDI\n1 NAME 小明 /王/\n1 SEX F\n1 FAMS @F2@\n"
    "0 @I5@ INDI\n1 NAME محمد /علي/\n1 SEX M\n1 FAMC @F2@\n1 FAMS @F3@\n"
    "0 @I6@ INDI\n1 NAME สมชาย /ใจดี/\n1 SEX F\n1 FAMC @F2@\n"
    "0 @I7@ INDI\n1 NAME Anna /Kowalska/\n1 SEX F\n1 FAMS @F3@\n"
    "0 @I8@ INDI\n1 NAME Maximiliana Alexandrina Feodor /Habsburg-Lothringen/\n1 SEX F\n1 FAMC @F3@\n"
    "1 FAMS @F4@\n"
    "0 @I9@ INDI\n1 NAME たろう /やまだ/\n1 SEX M\n1 FAMS @F4@\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n"
    "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I4@\n1 CHIL @I5@\n1 CHIL @I6@\n"
    "0 @F3@ FAM\n1 HUSB @I5@\n1 WIFE @I7@\n1 CHIL @I8@\n"
    "0 @F4@ FAM\n1 HUSB @I9@\n1 WIFE @I8@\n"
    "0 TRLR\n";

bool row_has(int row, const std::string& text) { return headless_row_utf8(row).find(text) != std::string::npos; }

// The cells the record's PC text of a person's names takes.
int pc_name_cells(int id) {
    get_person(id);
    return static_cast<int>(std::strlen(cur_person.given_names) + 1 + std::strlen(cur_person.surname));
}

}  // namespace

class OwnScript : public GedcomDrive {
protected:
    void SetUp() override {
        GedcomDrive::SetUp();
        // Converted as the reader converts, staged, so that the store is kept.
        write_host("S.GED", scripts_ged);
        ASSERT_EQ(dos_chdir("C:\\"), 0);
        ASSERT_TRUE(convert_staged("C:\\S.GED", "S0"));
        ASSERT_EQ(dos_chdir("S0"), 0);
        ASSERT_EQ(database_open_files(), 0);
        ASSERT_TRUE(lives_is_open()) << "the conversion keeps the store";
        headless_start();
        output_route = 0;
        open_family_screen("[ Children/Grandchildren ]");
    }
    void TearDown() override {
        headless_start();
        subject_window = family_window = 0;
        shown_subject = 0;
        box_mode = BOX_CHILDREN;
        GedcomDrive::TearDown();
    }
    static void fill(int subject) {
        box_mode = BOX_CHILDREN;
        shown_subject = -1;
        fill_family_box(subject);
    }
};

TEST_F(OwnScript, TheSubjectBoxAndTheFamilyRowsInTheirOwnLetters) {
    fill(1);
    EXPECT_TRUE(row_has(1, "SUBJECT: Γιώργος Παπαδόπουλος")) << headless_row_utf8(1);
    EXPECT_TRUE(row_has(2, "FATHER: Николай Попов")) << headless_row_utf8(2);
    EXPECT_TRUE(row_has(3, "MOTHER: שרה כהן")) << headless_row_utf8(3);
    // "小明 王" takes 7 cells: whole where the PC text took as many, else cut
    // after a whole character.
    EXPECT_TRUE(row_has(4, pc_name_cells(4) >= 7 ? "SPOUSE: 小明 王" : "SPOUSE: 小明 ")) << headless_row_utf8(4);
    EXPECT_EQ(headless_attr(1, 10), 31) << "in the line's own colours";
    EXPECT_EQ(headless_attr(2, 9), 23);
    int family = DEFAULT_FAMILY_TOP + 1;
    EXPECT_TRUE(row_has(family, " SON محمد علي & Anna Kowalska")) << headless_row_utf8(family);
    EXPECT_TRUE(row_has(family + 1, "   GRANDDAUGHTER Maximiliana Alexandrina Feodor Habsburg-Lothringen & "))
        << headless_row_utf8(family + 1);
    EXPECT_TRUE(row_has(family + 2, " DAUGHTER ")) << headless_row_utf8(family + 2);
    // Thai's vowel marks have no letters of their own to join: they go.
    EXPECT_TRUE(row_has(family + 2, "สมชาย ใจด")) << headless_row_utf8(family + 2);
}

TEST_F(OwnScript, ADoubleWidthNameIsCutWholeAtTheWindowsBorder) {
    fill(1);
    // The husband's name "たろう やまだ" starts in column 70 of the window's
    // 78: や would cross the border and is left out, its cells blank.
    int row = DEFAULT_FAMILY_TOP + 2;
    std::string shown = screen_row_utf8(row, 1 + 70, 78);
    EXPECT_EQ(shown, "たろう  ") << headless_row_utf8(row);
    EXPECT_EQ(headless_char(row, 79), 0xB3) << "the border stays";
    for (int col = 0; col < SCREEN_COLS; ++col) {
        uint16_t half = screen_buf[row][col].half;
        EXPECT_TRUE(half != CELL_LEFT_HALF || screen_buf[row][col + 1].half == CELL_RIGHT_HALF) << col;
    }
}

TEST_F(OwnScript, WithoutUtf8OrWithoutTheStoreThePcTextAsBefore) {
    for (bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8);
        headless_utf8(utf8);
        if (utf8) lives_close();
        fill(1);
        get_person(1);
        std::string pc = std::string("SUBJECT: ") + cur_person.given_names + " " + cur_person.surname;
        EXPECT_EQ(headless_row(1).substr(1, pc.size()), pc);
        EXPECT_FALSE(row_has(1, "Γιώργος"));
        for (int r = 0; r < SCREEN_ROWS; ++r)
            for (int c = 0; c < SCREEN_COLS; ++c) EXPECT_GE(headless_char(r, c), 0) << r << "," << c;
    }
}

// The full family's printout: the names as the file wrote them in UTF-8, and
// romanised in the PC set's bytes under KINSCRIBE_PRINTER_CHARSET=CP437.
TEST_F(OwnScript, PrintoutsCarryTheNamesInTheirOwnLettersOrRomanised) {
    printer_capture printer;
    printer.start("ks_own_script_");
    for (const char* charset : {static_cast<const char*>(nullptr), "CP437"}) {
        SCOPED_TRACE(charset ? charset : "UTF-8");
        if (charset) setenv("KINSCRIBE_PRINTER_CHARSET", charset, 1);
        fill(1);
        output_route = 1;
        full_family_report();
        output_route = 0;
        unsetenv("KINSCRIBE_PRINTER_CHARSET");
        const std::string printed = printer.printed(true);
        const std::string subject = charset ? "SUBJECT: Giorgos Papadopoulos" : "SUBJECT: Γιώργος Παπαδόπουλος";
        const std::string son = charset ? " SON " : " SON محمد علي & Anna Kowalska";
        EXPECT_NE(printed.find(subject), std::string::npos) << printed;
        EXPECT_NE(printed.find(son), std::string::npos) << printed;
        // The detail report's first line names the subject the same way.
        EXPECT_NE(printed.find(charset ? "\r\n Giorgos Papadopoulos\r\n" : "\r\n Γιώργος Παπαδόπουλος\r\n"),
                  std::string::npos)
            << printed;
    }
    printer.stop();
}
