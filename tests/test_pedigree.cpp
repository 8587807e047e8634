// The pedigree screen on the demo family, headless: the boxes and their
// places, the arrows, Enter making a new subject, Esc leaving the screen as
// it was, and the chart printed.
#include <cstring>
#include <string>

#include "browser/browse.h"
#include "browser/family_box.h"
#include "browser/pedigree.h"
#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "session/subject_box.h"
#include "ui/output.h"
#include "ui/ui.h"
#include "printer_capture.h"
#include "test_gedcom_support.h"

namespace {

// Arthur Hartwell (13): parents John Thomas Hartwell (4) and Elizabeth Crane
// (11); grandparents Thomas Edward Hartwell (1), Margaret Ellison (2),
// William Crane (9) and Ann Bright (10).
constexpr int ARTHUR = 13;

class Pedigree : public GedcomDrive {
protected:
    void SetUp() override {
        GedcomDrive::SetUp();
        convert_demo();
        box_mode = BOX_CHILDREN;
        output_route = 0;
    }
    void TearDown() override {
        subject_window = family_window = 0;
        esc_enabled = 0;
        GedcomDrive::TearDown();
    }
    // The family screen for Arthur; the keys run until they run out.
    void browse(std::initializer_list<int> keys) {
        headless_start();
        open_family_screen(box_mode_title(BOX_CHILDREN));
        esc_enabled = 1;
        shown_subject = -1;
        headless_keys(keys);
        EXPECT_THROW(browse_subject(ARTHUR), headless_out_of_keys);
    }
    static std::string chart_row(int r) {
        return std::string(reinterpret_cast<const char*>(pedigree_chart[r]), PEDIGREE_COLS);
    }
    static std::string screen_at(int row, int col, size_t len) {
        return headless_row(PEDIGREE_TOP + row).substr(static_cast<size_t>(col), len);
    }
};

}  // namespace

TEST_F(Pedigree, FourGenerationsInFifteenBoxes) {
    build_pedigree(ARTHUR);
    const int ids[PEDIGREE_BOXES + 1] = {0, 13, 4, 11, 1, 2, 9, 10};
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(pedigree_ids[k], ids[k]) << k;
    EXPECT_NE(pedigree_ids[10], 0) << "Margaret Ellison's parents are recorded";

    // Each grandparent in the third column, name and years on two lines.
    struct shown {
        int row;
        const char* name;
        const char* years;
    };
    const shown grandparents[] = {{2, "Thomas Edward H", "1821-1889"},
                                  {6, "Margaret Elliso", "1824-1861"},
                                  {10, "William Crane", "1818-1880"},
                                  {14, "Ann Bright", "1822-1879"}};
    for (const shown& g : grandparents) {
        EXPECT_EQ(chart_row(g.row).substr(35, std::strlen(g.name)), g.name);
        EXPECT_EQ(chart_row(g.row + 1).substr(35, std::strlen(g.years)), g.years);
        EXPECT_EQ(static_cast<unsigned char>(chart_row(g.row)[34]), 179) << "the box's side";
    }
    EXPECT_EQ(chart_row(8).substr(1, 12), "Arthur Hartw");
    EXPECT_EQ(chart_row(9).substr(1, 9), "1871-1944");
    EXPECT_EQ(chart_row(4).substr(17, 14), "John Thomas Ha");
    EXPECT_EQ(chart_row(12).substr(17, 14), "Elizabeth Cran");
    EXPECT_EQ(chart_row(0).substr(0, 27), "Pedigree of Arthur Hartwell");

    // Fifteen boxes: count the top-left corners and the shared ones.
    int corners = 0;
    for (int r = 0; r < PEDIGREE_ROWS; ++r)
        for (int c = 0; c < PEDIGREE_COLS; ++c) {
            unsigned char ch = pedigree_chart[r][c];
            bool box_corner = ch == 218 && (c + 1 < PEDIGREE_COLS && pedigree_chart[r][c + 1] == 196);
            bool shared = ch == 195;
            corners += box_corner || shared;
        }
    EXPECT_EQ(corners, PEDIGREE_BOXES);
    // A great-grandparent's box holds the name cut to fit and the years at its end.
    for (int j = 0; j < 8; ++j) EXPECT_EQ(static_cast<unsigned char>(chart_row(2 * j + 1)[79]), 179) << j;
}

TEST_F(Pedigree, ArrowsAndEnterChooseTheSubject) {
    struct key_case {
        const char* what;
        std::initializer_list<int> keys;
        int subject;
    };
    const key_case cases[] = {
        {"Right to the father, Right to his father", {PC_F7, PC_RIGHT, PC_RIGHT, PC_ENTER}, 1},
        {"Down to the mother, Right, Down to her mother", {PC_F7, PC_RIGHT, PC_DOWN, PC_RIGHT, PC_DOWN, PC_ENTER}, 10},
        {"Up back to the father", {PC_F7, PC_RIGHT, PC_DOWN, PC_UP, PC_ENTER}, 4},
        {"Left back to the child", {PC_F7, PC_RIGHT, PC_RIGHT, PC_LEFT, PC_ENTER}, 4},
        {"Enter on the subject changes nothing", {PC_F7, PC_LEFT, PC_UP, PC_ENTER}, ARTHUR},
        {"Esc changes nothing", {PC_F7, PC_RIGHT, PC_ESC}, ARTHUR},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.what);
        browse(c.keys);
        EXPECT_EQ(subject_id, c.subject);
        for (int r = 0; r < 25; ++r) EXPECT_EQ(headless_row(r).find("Pedigree of"), std::string::npos) << r;
        bool family_box = false;
        for (int r = PEDIGREE_TOP; r < 24; ++r)
            family_box = family_box || headless_row(r).find("SON ") != std::string::npos;
        EXPECT_TRUE(family_box) << "the family box of the new subject";
    }
    // The highlight sits on the box of the person Enter would choose.
    browse({PC_F7, PC_RIGHT, PC_DOWN});
    EXPECT_EQ(screen_at(12, 17, 14), "Elizabeth Cran");
    EXPECT_EQ(headless_attr(PEDIGREE_TOP + 12, 17), 113);
    EXPECT_EQ(headless_attr(PEDIGREE_TOP + 4, 17), 30);
}

// The bottom line names the chart's keys, and after Esc the browser's bar
// is back as it was.
TEST_F(Pedigree, TheBottomLineNamesTheChartsKeys) {
    browse({});
    hint_bar_browser();
    const std::string browser_bar = headless_row(24);
    headless_keys({PC_F7});
    EXPECT_THROW(browse_subject(ARTHUR), headless_out_of_keys);
    EXPECT_EQ(headless_row(24).substr(0, 62), "  Arrows-Move  Enter-Make subject  F6-Print chart  ESC-Return ");
    EXPECT_EQ(headless_attr(24, 2), 116);
    EXPECT_EQ(headless_attr(24, 8), 112);
    EXPECT_EQ(headless_row(23).find("Esc"), std::string::npos) << "no second line of keys in the chart";

    browse({});
    hint_bar_browser();
    headless_keys({PC_F7, PC_RIGHT, PC_ESC});
    EXPECT_THROW(browse_subject(ARTHUR), headless_out_of_keys);
    EXPECT_EQ(headless_row(24), browser_bar);
}

TEST_F(Pedigree, EscLeavesTheScreenAsItWas) {
    browse({});
    screen_snapshot before;
    screen_save(&before);
    browse({PC_F7, PC_RIGHT, PC_ESC});
    EXPECT_EQ(std::memcmp(before.cells, screen_buf, sizeof screen_buf), 0);
}

TEST_F(Pedigree, F6PrintsTheChartAsText) {
    printer_capture printer;
    printer.start("ks_pedigree_");
    browse({PC_F7, PC_F6, PC_ENTER});
    std::string paper = printer.printed();
    printer.stop();
    EXPECT_EQ(paper.substr(0, 29), "\r\nPedigree of Arthur Hartwell");
    EXPECT_NE(paper.find("Ann Bright"), std::string::npos);
    // The box lines leave as the printer's letters (the code page's, or Unicode's).
    bool boxed = paper.find("\xB3Thomas Edward H\xB3") != std::string::npos ||
                 paper.find("\u2502Thomas Edward H\u2502") != std::string::npos;
    EXPECT_TRUE(boxed) << paper;
    EXPECT_EQ(paper.back(), '\f');
    // The chart alone: no line of the screen's keys, no blank rows after it.
    EXPECT_EQ(paper.find("Esc"), std::string::npos) << paper;
    EXPECT_EQ(paper.find("ESC"), std::string::npos) << paper;
    EXPECT_EQ(paper.find("\r\n\r\n"), std::string::npos) << paper;
    EXPECT_NE(headless_row(24).find("Printed to " + printer.file.string()), std::string::npos) << headless_row(24);
    EXPECT_NE(headless_row(PEDIGREE_TOP + 2).find("Thomas Edward H"), std::string::npos) << "the chart is still shown";
}

TEST(PedigreeHelp, BrowserHelpNamesF7) {
    headless_start();
    EXPECT_THROW(browser_help(), headless_out_of_keys);
    bool named = false;
    for (int r = 0; r < 24; ++r)
        named = named || headless_row(r).find("Pressing 'F7' will show the subject's pedigree") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_NE(headless_row(22).find("Pressing 'F7'"), std::string::npos) << "the last line inside the window";
}
