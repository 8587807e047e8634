// The two printed reports about the current subject: the ancestor list and
// the full family report, with the printer writing to a temporary file.
#include <iconv.h>
#include <unistd.h>

#include <sstream>

#include "browser/detail.h"
#include "browser/family_box.h"
#include "browser/reports.h"
#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/printer/printer.h"
#include "session/subject_box.h"
#include "small_disk.h"
#include "platform/term/term.h"
#include "relate/relate.h"
#include "ui/output.h"
#include "captured_output.h"
#include "printer_capture.h"
#include "screen_look.h"
#include "test_gedcom_support.h"

namespace {

// Ruth's family over three generations (her mother's parents unknown), a
// cousin Nell whose mother is unknown, Ruth's 20 children, her husband Sam
// without parents, and a line of eleven generations from Top down to P9.
std::string reports_gedcom() {
    std::ostringstream g;
    g << "0 HEAD\n1 CHAR ASCII\n"
         "0 @I1@ INDI\n1 NAME Walter /Greave/\n1 SEX M\n1 BIRT\n2 DATE 3 MAY 1850\n1 FAMS @F1@\n"
         "0 @I2@ INDI\n1 NAME Agnes /Pole/\n1 SEX F\n1 FAMS @F1@\n"
         "0 @I3@ INDI\n1 NAME Hugh /Greave/\n1 SEX M\n1 FAMC @F1@\n1 FAMS @F2@\n"
         "0 @I4@ INDI\n1 NAME Owen /Greave/\n1 SEX M\n1 FAMC @F1@\n1 FAMS @F3@\n"
         "0 @I5@ INDI\n1 NAME Ruth /Greave/\n1 SEX F\n1 BIRT\n2 DATE 1901\n1 DEAT\n2 DATE 1980\n"
         "1 FAMC @F2@\n1 FAMS @F4@\n1 FAMS @F5@\n"
         "0 @I6@ INDI\n1 NAME Nell /Greave/\n1 SEX F\n1 FAMC @F3@\n"
         "0 @I8@ INDI\n1 NAME Mabel /Greave/\n1 SEX F\n1 FAMC @F1@\n"
         "0 @I9@ INDI\n1 NAME Jane /Moss/\n1 SEX F\n1 FAMS @F2@\n"
         "0 @I10@ INDI\n1 NAME Kit /Greave/\n1 SEX M\n1 FAMC @F2@\n"
         "0 @I11@ INDI\n1 NAME Bea /Greave/\n1 SEX F\n1 FAMC @F2@\n"
         "0 @I12@ INDI\n1 NAME Sam /Reed/\n1 SEX M\n1 FAMS @F4@\n1 FAMS @F5@\n";
    for (int c = 20; c < 40; ++c) g << "0 @I" << c << "@ INDI\n1 NAME Child" << c << " /Reed/\n1 SEX M\n1 FAMC @F4@\n";
    for (int p = 100; p <= 110; ++p) {
        g << "0 @I" << p << "@ INDI\n1 NAME " << (p == 100 ? std::string("Top") : "P" + std::to_string(p - 101))
          << " /Line/\n1 SEX M\n";
        if (p > 100) g << "1 FAMC @F" << p - 61 << "@\n";
        if (p < 110) g << "1 FAMS @F" << p - 60 << "@\n";
    }
    g << "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n1 CHIL @I8@\n"
         "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I9@\n1 CHIL @I5@\n1 CHIL @I10@\n1 CHIL @I11@\n"
         "0 @F3@ FAM\n1 HUSB @I4@\n1 CHIL @I6@\n"
         "0 @F4@ FAM\n1 HUSB @I12@\n1 WIFE @I5@\n1 MARR\n2 DATE 1925\n";
    for (int c = 20; c < 35; ++c) g << "1 CHIL @I" << c << "@\n";  // a family holds 15 children
    g << "0 @F5@ FAM\n1 HUSB @I12@\n1 WIFE @I5@\n";
    for (int c = 35; c < 40; ++c) g << "1 CHIL @I" << c << "@\n";
    for (int f = 40; f <= 49; ++f)
        g << "0 @F" << f << "@ FAM\n1 HUSB @I" << f + 60 << "@\n1 CHIL @I" << f + 61 << "@\n";
    // A family of its own with letters beyond ASCII, in UTF-8.
    g << "0 @I13@ INDI\n1 NAME Zo\xC3\xAB /Wei\xC3\x9F/\n1 SEX F\n1 FAMS @F6@\n"
         "0 @I14@ INDI\n1 NAME Michael /Gar\xC3\xA7on/\n1 SEX M\n1 FAMS @F6@\n"
         "0 @I15@ INDI\n1 NAME Ren\xC3\xA9"
         "e /Gar\xC3\xA7on/\n1 SEX F\n1 FAMC @F6@\n"
         "0 @F6@ FAM\n1 HUSB @I14@\n1 WIFE @I13@\n1 CHIL @I15@\n";
    g << "0 TRLR\n";
    return g.str();
}

const std::string rule = "----------------------";

}  // namespace

class RelateReports : public GedcomDrive {
protected:
    printer_capture printer;

    void SetUp() override {
        GedcomDrive::SetUp();
        printer.start("ks_reports_");
        headless_start();
        output_route = 0;
        convert(reports_gedcom());
    }
    void TearDown() override {
        output_route = 0;
        subject_window = family_window = 0;
        printer.stop();
        GedcomDrive::TearDown();
    }
    std::string printed() { return printer.printed(true); }
    // The ancestor list as the print menu runs it: printer only, then the form feed.
    std::string ancestor_list(int subject) {
        output_route = 2;
        trace_ancestors(subject, RELATE_ANCESTORS);
        print_formatted("%c", 12);
        output_route = 0;
        return printed();
    }
    static std::string heading(int g) { return "\r\n" + rule + " Generation " + std::to_string(g) + " " + rule; }
    // The family screen with a subject shown, as the browser leaves it.
    void browse(int subject, int mode) {
        subject_window = win_open(0, 0, DEFAULT_SUBJECT_BOTTOM, 79, 0, 23, 23);
        family_window = win_open(DEFAULT_FAMILY_TOP, 0, DEFAULT_FAMILY_BOTTOM, 79, 0, 23, 30);
        shown_subject = -1;
        box_mode = mode;
        fill_family_box(subject);
    }
    // The stored rows of a mode, as they are printed.
    std::string rows_of(int subject, int mode) {
        box_mode = mode;
        fill_family_box(subject);
        std::string text;
        for (int r = 0; r < box_rows; ++r) text += std::string("\r\n") + box_row[r].text;
        return text;
    }
};

TEST_F(RelateReports, AncestorListByGeneration) {
    EXPECT_EQ(ancestor_list(5), "\r\n\r\nRuth Greave  b 1901 d 1980" + heading(1) +
                                    "\r\n2. Hugh Greave \r\n3. Jane Moss " + heading(2) +
                                    "\r\n4. Walter Greave  b 3 MAY 1850\r\n5. Agnes Pole \f");
    EXPECT_EQ(headless_row(0), std::string(80, ' ')) << "printer only: nothing on the screen";
}

TEST_F(RelateReports, AncestorListEdges) {
    // A father known and no mother: number 3 with empty names.
    EXPECT_EQ(ancestor_list(6), "\r\n\r\nNell Greave " + heading(1) + "\r\n2. Owen Greave \r\n3.   " + heading(2) +
                                    "\r\n4. Walter Greave  b 3 MAY 1850\r\n5. Agnes Pole \f");
    // No parent family: the subject's line alone, after a longer list, with
    // nothing of that list left in the table.
    EXPECT_EQ(ancestor_list(12), "\r\n\r\nSam Reed \f");
    for (int k = 0; k < ANCESTOR_TABLE_SIZE; ++k) ASSERT_EQ(second_ancestors[k], k == 1 ? 12 : 0) << k;

    // Ten generations of fathers: the ninth is numbered 512 and the tenth,
    // beyond the table's reach, is never listed.
    std::string line = ancestor_list(110);
    std::string expected = "\r\n\r\nP9 Line ";
    for (int g = 1, number = 2; g <= 9; ++g, number *= 2)
        expected += heading(g) + "\r\n" + std::to_string(number) + ". P" + std::to_string(9 - g) + " Line \r\n" +
                    std::to_string(number + 1) + ".   ";
    EXPECT_EQ(line, expected + "\f");
    EXPECT_EQ(second_ancestors[512], 101);
    EXPECT_EQ(line.find("Top"), std::string::npos);
}

TEST_F(RelateReports, FullFamilyReportPrintsEveryPartInOrder) {
    browse(5, BOX_SIBLINGS);
    // What each mode stores, every row even beyond the window's last line.
    std::string children = rows_of(5, BOX_CHILDREN);
    std::string siblings = rows_of(5, BOX_SIBLINGS);
    std::string uncles = rows_of(5, BOX_UNCLES);
    ASSERT_NE(children.find("Child39"), std::string::npos) << "the fixture's children fill more than the window";
    ASSERT_NE(siblings.find("Kit"), std::string::npos);
    ASSERT_NE(uncles.find("Owen"), std::string::npos);
    box_mode = BOX_SIBLINGS;
    fill_family_box(5);

    headless_keys({});
    EXPECT_EQ(full_family_report(), 0);
    EXPECT_EQ(headless_keys_left(), 0);
    std::string paper = printed();

    ASSERT_EQ(paper.rfind("\r\nSUBJECT: Ruth Greave", 0), 0u) << paper;
    size_t detail = paper.find("\r\n\r\n Ruth Greave was born");
    ASSERT_NE(detail, std::string::npos) << paper;
    std::string tail = "\r\n" + children + "\r\n" + siblings + "\r\n" + uncles + "\r\n\r\n\f";
    ASSERT_GE(paper.size(), tail.size());
    EXPECT_EQ(paper.substr(paper.size() - tail.size()), tail) << paper;
    EXPECT_LT(detail, paper.size() - tail.size());
    EXPECT_EQ(paper.find('\f'), paper.size() - 1) << "one form feed, at the end";
    // Where it went, on the bottom line until the next key brings the bar back.
    std::string told = "Printed to " + printer.file.string();
    EXPECT_NE(headless_row(24).find(told), std::string::npos) << headless_row(24);
    headless_keys({'x'});
    key_get();
    EXPECT_EQ(headless_row(24).substr(0, 9), "  F1-Help") << headless_row(24);
    EXPECT_NE(headless_row(24).find("F6-Print"), std::string::npos);

    EXPECT_EQ(output_route, 0);
    EXPECT_EQ(box_mode, BOX_SIBLINGS) << "the browser's mode again";
    EXPECT_NE(siblings.find(box_row[0].text), std::string::npos) << "the family box was filled again in that mode";
    EXPECT_EQ(shown_subject, 5);
    EXPECT_EQ(subject_id, 5);
}

// A printout that did not reach the printer whole (a full disk, a command
// that fails with or without reading its input) is never told as printed.
TEST_F(RelateReports, FullFamilyReportThatIsLostIsNotToldAsPrinted) {
    small_disk disk;
    const bool full_disk = disk.mount_kib(16);
    if (full_disk) disk.fill();
    const struct {
        std::string destination, told;
    } cases[] = {
        {"|cat > /dev/null; exit 3", "Printout incomplete: |cat > /dev/null; exit 3 failed"},
        {"|exit 4", "Printout incomplete: |exit 4 failed"},
        {(disk.dir / "FULL.PRN").string(), "Printout incomplete: no room left for " + (disk.dir / "FULL.PRN").string()},
    };
    for (const auto& c : cases) {
        if (!full_disk && c.told.find("no room") != std::string::npos) {
            std::printf("[  SKIPPED ] the full disk: %s\n", disk.why_not.c_str());
            continue;
        }
        SCOPED_TRACE(c.destination);
        browse(5, BOX_SIBLINGS);
        setenv("KINSCRIBE_PRINTER", c.destination.c_str(), 1);
        // Enter at the ready prompt; the text that finds the disk full asks
        // for paper, and Esc gives the printout up.
        headless_keys({PC_ENTER, PC_ESC});
        menu_full_family();
        EXPECT_NE(headless_row(24).find(c.told), std::string::npos) << headless_row(24);
        EXPECT_EQ(headless_row(24).find("Printed to"), std::string::npos) << headless_row(24);
        printer_close();
        headless_start();
    }
    setenv("KINSCRIBE_PRINTER", printer.file.c_str(), 1);
}

// A printer with no room left: one Esc at PRINTER NOT READY ends the whole
// printout, the report is told incomplete, and the next key brings back the
// family screen's bar.
TEST_F(RelateReports, OneEscGivesUpAPrintoutThatFindsNoRoom) {
    const struct {
        const char* report;
        void (*run)();
    } reports[] = {{"full family", menu_full_family}, {"ancestor list", menu_ancestor_list}};
    for (const auto& r : reports) {
        SCOPED_TRACE(r.report);
        headless_start();
        browse(5, BOX_SIBLINGS);
        subject_id = 5;
        setenv("KINSCRIBE_PRINTER", "/dev/full", 1);
        headless_keys({PC_ENTER, PC_ESC});  // print; give up
        r.run();
        EXPECT_EQ(headless_keys_left(), 0);
        EXPECT_EQ(headless_row(13).find("PRINTER NOT READY!"), std::string::npos) << "no prompt left open";
        EXPECT_NE(headless_row(24).find("Printout incomplete: no room left for /dev/full"), std::string::npos)
            << headless_row(24);
        EXPECT_EQ(output_route, 0);
        headless_keys({'x'});
        key_get();
        EXPECT_NE(headless_row(24).find("F6-Print"), std::string::npos) << headless_row(24);
        printer_close();
    }
    setenv("KINSCRIBE_PRINTER", printer.file.c_str(), 1);
    // The next printout goes out whole.
    headless_keys({PC_ENTER});
    menu_ancestor_list();
    EXPECT_EQ(printed().back(), '\f');
}

// A printer command that fails: what the shell says about it appears in the
// "[ Sorry ]" box after the printout, and nothing of it on the terminal.
TEST_F(RelateReports, FailingPrinterCommandIsToldInTheMessageBox) {
    browse(5, BOX_SIBLINGS);
    setenv("KINSCRIBE_PRINTER", "|no-such-command-ks", 1);
    key_hot_set(PC_F10, screen_look::look, 0);
    headless_keys({PC_ENTER, HEADLESS_WAIT, PC_F10, PC_ENTER});
    captured_output terminal;
    ASSERT_NE(terminal.file, nullptr);
    menu_full_family();
    const std::string written = terminal.end();
    key_hot_clear_all();
    EXPECT_EQ(headless_keys_left(), 0);
    EXPECT_EQ(written, "");
    ASSERT_EQ(screen_look::seen.size(), 25u);
    EXPECT_NE(screen_look::seen[20].find("[ Sorry ]"), std::string::npos) << screen_look::seen[20];
    EXPECT_NE(screen_look::seen[21].find("no-such-command-ks: not found"), std::string::npos) << screen_look::seen[21];
    EXPECT_NE(headless_row(24).find("Printout incomplete: |no-such-command-ks failed"), std::string::npos)
        << headless_row(24);
    EXPECT_EQ(headless_row(21).find("not found"), std::string::npos) << "the box is closed";
    setenv("KINSCRIBE_PRINTER", printer.file.c_str(), 1);
}

TEST_F(RelateReports, FullFamilyReportWaitsForTheUserWhenThePrinterIsOff) {
    browse(5, BOX_UNCLES);
    std::string window_before = headless_row(8);
    // A destination that cannot be opened: not ready; Enter retries, Esc gives up.
    setenv("KINSCRIBE_PRINTER", (printer.file.string() + ".dir/none/x.prn").c_str(), 1);
    headless_keys({PC_ENTER, PC_ESC});
    EXPECT_EQ(full_family_report(), 0);
    EXPECT_EQ(headless_keys_left(), 0) << "shown twice";
    EXPECT_FALSE(std::filesystem::exists(printer.file));
    EXPECT_EQ(box_mode, BOX_UNCLES);
    EXPECT_EQ(output_route, 0);
    EXPECT_EQ(headless_row(8), window_before) << "nothing changed on the screen";

    // Ready again after a retry: the report is printed.
    setenv("KINSCRIBE_PRINTER", printer.file.c_str(), 1);
    EXPECT_EQ(full_family_report(), 0);
    EXPECT_EQ(printed().back(), '\f');
}

TEST_F(RelateReports, PrintoutOfAFamilyWithAccentsIsUtf8) {
    browse(14, BOX_CHILDREN);
    headless_keys({});
    EXPECT_EQ(full_family_report(), 0);
    std::string paper = printed();
    EXPECT_NE(paper.find("SUBJECT: Michael Gar\xC3\xA7on"), std::string::npos) << paper;
    EXPECT_NE(paper.find("Ren\xC3\xA9"
                         "e Gar\xC3\xA7on"),
              std::string::npos)
        << paper;
    EXPECT_NE(paper.find("Zo\xC3\xAB Wei\xC3\x9F"), std::string::npos) << paper;
    EXPECT_EQ(paper.find('\x87'), std::string::npos) << "no PC byte left as it was";
    // The C library's decoder takes every byte of it as UTF-8.
    iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string wide(paper.size() * 4, '\0');
    char* in = paper.data();
    char* out = wide.data();
    size_t in_left = paper.size(), out_left = wide.size();
    EXPECT_NE(iconv(cd, &in, &in_left, &out, &out_left), static_cast<size_t>(-1))
        << "invalid at " << paper.size() - in_left;
    EXPECT_EQ(in_left, 0u);
    iconv_close(cd);

    setenv("KINSCRIBE_PRINTER_CHARSET", "CP437", 1);
    EXPECT_EQ(full_family_report(), 0);
    unsetenv("KINSCRIBE_PRINTER_CHARSET");
    paper = printed();
    EXPECT_NE(paper.find("SUBJECT: Michael Gar\x87on"), std::string::npos) << "the PC's own bytes for a PC printer";
    EXPECT_EQ(paper.find("\xC3\xA7"), std::string::npos);
}
