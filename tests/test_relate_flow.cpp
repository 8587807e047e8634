// Show relationships from its menu handler, headless: the database chosen,
// both persons found with the subject search, the printout question, the
// words on the screen or on paper, and the ways out.
#include <unistd.h>

#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/printer/printer.h"
#include "platform/term/term.h"
#include "relate/relate.h"
#include "session/subject_box.h"
#include "ui/output.h"
#include "printer_capture.h"
#include "test_gedcom_support.h"

namespace {

// Two brothers and their children, cousins of each other, and the wife of
// one of them, related to the other's daughter by marriage only.
const char* const cousins_ged =
    "0 HEAD\n1 CHAR ASCII\n"
    "0 @I1@ INDI\n1 NAME Walter /Greave/\n1 SEX M\n1 BIRT\n2 DATE 3 MAY 1850\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Agnes /Pole/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Hugh /Greave/\n1 SEX M\n1 FAMC @F1@\n1 FAMS @F2@\n"
    "0 @I4@ INDI\n1 NAME Owen /Greave/\n1 SEX M\n1 FAMC @F1@\n1 FAMS @F3@\n"
    "0 @I5@ INDI\n1 NAME Ruth /Greave/\n1 SEX F\n1 BIRT\n2 DATE 1901\n1 DEAT\n2 DATE 1980\n1 FAMC @F2@\n"
    "0 @I6@ INDI\n1 NAME Nell /Greave/\n1 SEX F\n1 FAMC @F3@\n"
    "0 @I7@ INDI\n1 NAME Ivo /Stranger/\n1 SEX M\n"
    "0 @I8@ INDI\n1 NAME Mabel /Wed/\n1 SEX F\n1 FAMS @F3@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n"
    "0 @F2@ FAM\n1 HUSB @I3@\n1 CHIL @I5@\n"
    "0 @F3@ FAM\n1 HUSB @I4@\n1 WIFE @I8@\n1 CHIL @I6@\n0 TRLR\n";

// The interior of a screen row inside a full-width window, trailing blanks removed.
std::string inside(int row) {
    std::string s = headless_row(row).substr(1, 78);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

}  // namespace

class RelateFlow : public GedcomDrive {
protected:
    printer_capture printer;

    void SetUp() override {
        GedcomDrive::SetUp();
        printer.start("ks_relate_flow_");
        convert(cousins_ged);
        close_database(0);
        dos_chdir("C:\\");
        headless_start();
        output_route = 0;
        esc_enabled = 0;
    }
    void TearDown() override {
        output_route = 0;
        esc_enabled = 0;
        subject_window = family_window = 0;
        printer.stop();
        GedcomDrive::TearDown();
    }
    std::string printed() { return printer.printed(); }
    // Runs the handler until the queued keys run out; false when it returned.
    bool run_until_out_of_keys() {
        try {
            menu_show_relationships();
        } catch (const headless_out_of_keys&) { return true; }
        return false;
    }
    // The database chosen, Ruth found by name, Nell by id.
    // Each run chooses the database from the chooser again.
    void choose_both() {
        database_in_use[0] = 0;
        headless_keys({PC_ENTER});
        headless_type("Ruth Greave\r");
        headless_keys({'y'});
        headless_type("6\r");
    }
    std::string cwd() {
        char dir[DOS_CWD_SIZE];
        dos_getcwd(dir, sizeof dir);
        return dir;
    }
};

TEST_F(RelateFlow, BothPersonsThenTheWordsOnTheScreen) {
    choose_both();
    headless_keys({'n'});
    ASSERT_TRUE(run_until_out_of_keys()) << "waits for a key after the words";
    // Subject window: both persons with their life spans.
    EXPECT_NE(headless_row(0).find("[ Subject (6) ]"), std::string::npos) << "the box drew the second person last";
    EXPECT_EQ(inside(2), " Ruth Greave b 1901 d 1980");
    EXPECT_EQ(inside(3), "    and");
    EXPECT_EQ(inside(4), " Nell Greave");
    EXPECT_NE(headless_row(6).find("[ Show relationships ]"), std::string::npos);
    EXPECT_EQ(inside(8), "   Ruth Greave is the:");
    EXPECT_EQ(inside(10), " FIRST COUSIN" + std::string(26, ' ') + "(3-3)   Walter Greave");
    EXPECT_EQ(inside(11), " of Nell Greave.");
    EXPECT_EQ(headless_attr(10, 2), 30);
    EXPECT_EQ(printed(), "") << "nothing printed on the screen's way";
    EXPECT_EQ(output_route, 0);
}

TEST_F(RelateFlow, PrintoutGoesToPaperWithItsFormFeed) {
    choose_both();
    headless_keys({'y'});
    ASSERT_TRUE(run_until_out_of_keys());
    std::string paper = printed();
    EXPECT_EQ(paper,
              "\r\n\r\n               Walter Greave"
              "\r\nHugh Greave" +
                  std::string(30, ' ') +
                  "Owen Greave"
                  "\r\nRuth Greave" +
                  std::string(30, ' ') +
                  "Nell Greave"
                  "\r\n\r\n   Ruth Greave is the:\r\n"
                  "       FIRST COUSIN  (3-3)"
                  "\r\n   of Nell Greave.\r\n\r\n\f");
    EXPECT_EQ(inside(8), "") << "the window stays empty";
    EXPECT_EQ(output_route, 0);
}

// The printout question: the continue bar under it, Enter takes its default
// (no), and a printout says where it went until the next key.
TEST_F(RelateFlow, PrintoutQuestionDefaultAndWhereItWent) {
    // Each run stops where the keys end, the database still open.
    auto again = [this] {
        close_database(1);
        dos_chdir("C:\\");
        headless_start();
        choose_both();
    };
    choose_both();
    ASSERT_TRUE(run_until_out_of_keys());
    EXPECT_NE(inside(8).find("Do you want a printout? [y,N] :"), std::string::npos) << inside(8);
    EXPECT_EQ(headless_row(24).substr(0, 14), "  ESC-Continue");
    EXPECT_EQ(headless_row(24).find("F5-Detail"), std::string::npos);

    again();
    headless_keys({PC_ENTER});
    ASSERT_TRUE(run_until_out_of_keys());
    EXPECT_EQ(inside(8), "   Ruth Greave is the:") << "Enter: on the screen";
    EXPECT_EQ(printed(), "");

    again();
    headless_keys({'y'});
    ASSERT_TRUE(run_until_out_of_keys());
    std::string told = "Printed to " + printer.file.string();
    EXPECT_EQ(headless_row(24).find(told), (80 - told.size()) / 2 - 1) << headless_row(24);
    EXPECT_NE(printed().find("FIRST COUSIN"), std::string::npos);
}

TEST_F(RelateFlow, UnrelatedPrintoutPrintsNothing) {
    headless_keys({PC_ENTER});
    headless_type("5\r7\r");
    headless_keys({'y'});
    ASSERT_TRUE(run_until_out_of_keys());
    EXPECT_EQ(printed(), "");
    EXPECT_EQ(inside(8), "  Ruth Greave");
    EXPECT_EQ(inside(10), "    is NOT a relative");
    EXPECT_EQ(inside(11), " of Ivo Stranger.");
}

TEST_F(RelateFlow, RelativeByMarriagePrintsAndTellsWhereItWent) {
    headless_keys({PC_ENTER});
    headless_type("5\r8\r");
    headless_keys({'y'});
    ASSERT_TRUE(run_until_out_of_keys());
    std::string paper = printed();
    EXPECT_NE(paper.find("NIECE OF HUSBAND"), std::string::npos) << paper;
    EXPECT_EQ(paper.back(), '\f');
    EXPECT_NE(headless_row(24).find("Printed to " + printer.file.string()), std::string::npos) << headless_row(24);
}

TEST_F(RelateFlow, NextPassAndTheWaysOut) {
    // A key after the words starts the next pass; Esc at the first name leaves.
    choose_both();
    headless_keys({'n', 'x', PC_ESC});
    EXPECT_FALSE(run_until_out_of_keys());
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(subject_window, 0);
    EXPECT_EQ(headless_row(0).find("[ Subject ]"), std::string::npos) << "both windows closed";
    EXPECT_EQ(cwd(), "C:\\") << "database closed, directory restored";
    EXPECT_EQ(esc_enabled, 0);

    // Esc at the second name goes back to the first; Esc there leaves.
    headless_start();
    headless_keys({PC_ENTER});
    headless_type("5\r");
    headless_keys({PC_ESC, PC_ESC});
    EXPECT_FALSE(run_until_out_of_keys());
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(cwd(), "C:\\");

    // Esc at the printout question leaves at once, printing nothing.
    headless_start();
    choose_both();
    headless_keys({PC_ESC});
    EXPECT_FALSE(run_until_out_of_keys());
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(headless_row(6).find("[ Show relationships ]"), std::string::npos);
    EXPECT_EQ(cwd(), "C:\\");
    EXPECT_EQ(output_route, 0);
    EXPECT_EQ(printed(), "");

    // No directory chosen: back at once.
    headless_start();
    headless_keys({PC_ESC});
    EXPECT_FALSE(run_until_out_of_keys());
    EXPECT_EQ(esc_enabled, 0);
}

// At the second name the bottom line names the name prompt's keys, whether
// the first person was typed by id or accepted from a search, and F2 there
// brings up the last names to choose from.
TEST_F(RelateFlow, SecondNamePromptShowsItsKeys) {
    // Each run is cut off at the second name, the database still open.
    auto up_to_second_name = [&](const char* first) {
        close_database(0);
        dos_chdir("C:\\");
        headless_start();
        database_in_use[0] = 0;
        headless_keys({PC_ENTER});
        headless_type(first);
        if (first[0] == 'R') headless_keys({'y'});
    };
    for (const char* first : {"5\r", "Ruth Greave\r"}) {
        SCOPED_TRACE(first);
        up_to_second_name(first);
        ASSERT_TRUE(run_until_out_of_keys());
        EXPECT_EQ(inside(12).substr(0, 38), "          Enter second subject's name:");
        EXPECT_EQ(headless_row(24).substr(0, 50), "  F1-Help  F2-Family names  F3-Database  ESC-Menu ");
    }
    // F2, Enter on the first last name: the search offers a Greave.
    up_to_second_name("5\r");
    headless_keys({PC_F2, PC_ENTER});
    ASSERT_TRUE(run_until_out_of_keys());
    EXPECT_NE(inside(12).find("Enter second subject's name: Greave"), std::string::npos) << inside(12);
    EXPECT_NE(headless_row(1).find("Greave"), std::string::npos) << headless_row(1);
    close_database(0);
}

TEST_F(RelateFlow, DirectoryWithoutTheFilesIsSaid) {
    std::filesystem::create_directories(root / "A0");
    headless_keys({PC_ENTER, HEADLESS_WAIT});
    EXPECT_TRUE(run_until_out_of_keys()) << "the sorry box waits for a key";
    EXPECT_NE(headless_row(21).find("KINSCRIBE files not found!"), std::string::npos) << headless_row(21);
    headless_start();
    headless_keys({PC_ENTER, HEADLESS_WAIT, 'x'});
    EXPECT_FALSE(run_until_out_of_keys());
    EXPECT_EQ(esc_enabled, 0);
    EXPECT_EQ(cwd(), "C:\\");

    // A root with no subdirectory at all (nothing converted yet): the same
    // words, where there is nothing to choose.
    for (const auto& entry : std::filesystem::directory_iterator(root))
        if (entry.is_directory()) std::filesystem::remove_all(entry.path());
    headless_start();
    EXPECT_TRUE(run_until_out_of_keys()) << "the sorry box waits for a key";
    EXPECT_NE(headless_row(21).find("KINSCRIBE files not found!"), std::string::npos) << headless_row(21);
}
