// The family browser's keys, headless, on small converted families: moving
// the highlight and scrolling, changing subject and mode, walking back, the
// detail and print menu keys, and View families from the directory chooser
// to the main menu.
#include <string>
#include <vector>

#include "browser/browse.h"
#include "browser/family_box.h"
#include "browser/reports.h"
#include "choose/choose.h"
#include "search/subject_search.h"
#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/term/term.h"
#include "session/subject_box.h"
#include "ui/output.h"
#include "gedcom_text.h"
#include "printer_capture.h"
#include "test_gedcom_support.h"

namespace {

using namespace gedcom_text;

// John (1): parents Adam (2) and Eve (3), sister Mary (4); wives Sarah (9)
// and an unrecorded one; children Peter (10, married to Kate 11, son Jim 12)
// and Lucy (13, married to nobody recorded).
const std::string john =
    gedcom(indi(1, "John /Smith/", 'M', famc(1) + fams(2) + fams(3)) + indi(2, "Adam /Smith/", 'M', fams(1)) +
           indi(3, "Eve /Jones/", 'F', fams(1)) + indi(4, "Mary /Smith/", 'F', famc(1)) +
           indi(9, "Sarah /White/", 'F', fams(2)) + indi(10, "Peter /Smith/", 'M', famc(2) + fams(8)) +
           indi(11, "Kate /Green/", 'F', fams(8)) + indi(12, "Jim /Smith/", 'M', famc(8)) +
           indi(13, "Lucy /Smith/", 'F', famc(3) + fams(9)) + fam(1, 2, 3, {4, 1}) + fam(2, 1, 9, {10}) +
           fam(3, 1, 0, {13}) + fam(8, 10, 11, {12}) + fam(9, 0, 13, {}));

class Browse : public GedcomDrive {
protected:
    void SetUp() override {
        GedcomDrive::SetUp();
        box_mode = BOX_CHILDREN;
        output_route = 0;
    }
    void TearDown() override {
        subject_window = family_window = 0;
        box_mode = BOX_CHILDREN;
        esc_enabled = 0;
        GedcomDrive::TearDown();
    }
    // A fresh family screen, then browse_subject from start with the keys;
    // the run ends where the keys run out (or at Esc, when end_with_esc).
    void run(int start, std::initializer_list<int> keys, bool end_with_esc = false) {
        headless_start();
        esc_enabled = 1;
        subject_window = win_open(0, 0, DEFAULT_SUBJECT_BOTTOM, 79, 0, 23, 23);
        family_window = win_open(DEFAULT_FAMILY_TOP, 0, DEFAULT_FAMILY_BOTTOM, 79, 0, 23, 30);
        shown_subject = -1;
        headless_keys(keys);
        if (end_with_esc) {
            headless_keys({PC_ESC});
            browse_subject(start);
        } else {
            EXPECT_THROW(browse_subject(start), headless_out_of_keys);
        }
    }
    // A fresh family screen, with the mouse read as the start-up sets it
    // when with_mouse.
    void open_screen(bool with_mouse = false) {
        headless_start();
        if (with_mouse) {
            mouse_init();
            mouse_support(3);
        }
        esc_enabled = 1;
        subject_window = win_open(0, 0, DEFAULT_SUBJECT_BOTTOM, 79, 0, 23, 23);
        family_window = win_open(DEFAULT_FAMILY_TOP, 0, DEFAULT_FAMILY_BOTTOM, 79, 0, 23, 30);
        shown_subject = -1;
    }
    int family_top() { return DEFAULT_FAMILY_TOP + (spouse_count > 1 ? spouse_count - 1 : 0); }
    std::string line(int r) { return headless_row(family_top() + 1 + r).substr(1, 78); }
    int line_attr(int r, int col) { return headless_attr(family_top() + 1 + r, 1 + col); }
    void load_demo() { convert_demo(); }
};

// Looks at one screen row at a time, so a text that wraps onto a second row is not found.
bool screen_has(const std::string& text) {
    for (int r = 0; r < 25; ++r)
        if (headless_row(r).find(text) != std::string::npos) return true;
    return false;
}

// One row of a key table: what labels a failure, keys are pressed in order from a fresh screen,
// and subject is the subject_id expected once they are used up.
struct key_case {
    const char* what;
    std::vector<int> keys;
    int subject;
};

}  // namespace

TEST_F(Browse, BrowseKeysChooseTheNextSubject) {
    convert(john);
    // John's rows are Peter & Kate (10 and 11), then Jim (12), then Lucy (13). Each case starts
    // again on Peter, so Down and Enter give 12, and any number of further Downs ends at 13.
    const std::vector<key_case> cases = {
        {"Enter on the first row's left name", {PC_ENTER}, 10},
        {"Right, then Enter on the spouse", {PC_RIGHT, PC_ENTER}, 11},
        {"Right, Left, Enter", {PC_RIGHT, PC_LEFT, PC_ENTER}, 10},
        {"Down to the grandson", {PC_DOWN, PC_ENTER}, 12},
        {"Up at the first row does nothing", {PC_UP, PC_ENTER}, 10},
        {"Down past the last row stays there", {PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN, PC_ENTER}, 13},
        {"Right to a marriage without a partner is passed over", {PC_DOWN, PC_DOWN, PC_RIGHT, PC_ENTER}, 13},
        {"f", {'f'}, 2},
        {"F", {'F'}, 2},
        {"m", {'m'}, 3},
        {"M", {'M'}, 3},
        {"s", {'s'}, 9},
        {"S", {'S'}, 9},
        {"1", {'1'}, 9},
        {"2 names a spouse nobody recorded", {'2'}, 1},
        {"3 is beyond the spouses", {'3'}, 1},
        {"other letters", {'x', 'q', '9'}, 1},
        {"unbound function keys", {PC_F8, PC_F9}, 1},
        {"the father's wife is the mother", {'f', 's'}, 3},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.what);
        // The steps of run() are written out because the keys come from a vector, and run() takes
        // an initializer_list, which cannot be built from one at run time.
        headless_start();
        esc_enabled = 1;
        subject_window = win_open(0, 0, DEFAULT_SUBJECT_BOTTOM, 79, 0, 23, 23);
        family_window = win_open(DEFAULT_FAMILY_TOP, 0, DEFAULT_FAMILY_BOTTOM, 79, 0, 23, 30);
        shown_subject = -1;
        // Keys are added to the queue one by one; a later call does not replace the earlier ones.
        for (int k : c.keys) headless_keys({k});
        // The exception is part of the check: it shows that none of the keys ended the browser,
        // not even the unbound ones.
        EXPECT_THROW(browse_subject(1), headless_out_of_keys);
        EXPECT_EQ(subject_id, c.subject);
    }
    // Esc returns.
    run(1, {PC_DOWN}, true);
    EXPECT_EQ(subject_id, 1);
}

TEST_F(Browse, BrowseHistoryWalksBackAndHomeGoesToTheFirst) {
    convert(john);
    // A is John (1), B is Peter (10) and C is Jim (12), reached by Enter on the first row. In the
    // case that goes on to B's wife, the history runs 1, 10, 12, then 1, 10 after PgUp, then 1,
    // 10, 11 with Kate, so the last PgUp lands on 10.
    const std::vector<key_case> cases = {
        {"A, B, C", {PC_ENTER, PC_ENTER}, 12},
        {"PgUp to B", {PC_ENTER, PC_ENTER, PC_PGUP}, 10},
        {"PgUp again to A", {PC_ENTER, PC_ENTER, PC_PGUP, PC_PGUP}, 1},
        {"and again does nothing", {PC_ENTER, PC_ENTER, PC_PGUP, PC_PGUP, PC_PGUP}, 1},
        {"Home from C", {PC_ENTER, PC_ENTER, PC_HOME}, 1},
        {"PgUp after Home does nothing", {PC_ENTER, PC_ENTER, PC_HOME, PC_PGUP}, 1},
        // Going back keeps the subject gone back to: a new subject after it
        // is followed by a way back to it, not past it.
        {"back to B, on to B's wife, back to B", {PC_ENTER, PC_ENTER, PC_PGUP, 's', PC_PGUP}, 10},
        {"Home, a new subject, back to the first", {PC_ENTER, PC_HOME, 'f', PC_PGUP}, 1},
        {"PgUp with nowhere to go", {PC_PGUP}, 1},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.what);
        headless_start();
        esc_enabled = 1;
        subject_window = win_open(0, 0, DEFAULT_SUBJECT_BOTTOM, 79, 0, 23, 23);
        family_window = win_open(DEFAULT_FAMILY_TOP, 0, DEFAULT_FAMILY_BOTTOM, 79, 0, 23, 30);
        shown_subject = -1;
        for (int k : c.keys) headless_keys({k});
        EXPECT_THROW(browse_subject(1), headless_out_of_keys);
        EXPECT_EQ(subject_id, c.subject);
    }
    run(1, {PC_ENTER, PC_ENTER, PC_HOME});
    // Home cuts the history back to the first subject but keeps that entry. The count is therefore
    // 1, not 0, and a later PgUp has nowhere to go.
    EXPECT_EQ(history_count, 1);
    EXPECT_EQ(first_subject, 1);
}

// A line of 31 men, each the father of the one before: after 30 moves the
// history holds the 24 most recent subjects.
TEST_F(Browse, BrowseHistoryKeepsTheMostRecentSubjects) {
    std::string records;
    for (int id = 1; id <= 31; ++id) {
        // Family f has man f + 1 as husband and man f as child, so man id is a child in family id
        // and a father in family id - 1. Man 31 has no parents and man 1 has no children, hence
        // the two conditions.
        std::string links = (id < 31 ? famc(id) : "") + (id > 1 ? fams(id - 1) : "");
        records += indi(id, "Gen" + std::to_string(id) + " /Line/", 'M', links);
    }
    for (int f = 1; f <= 30; ++f) records += fam(f, f + 1, 0, {f});
    convert(gedcom(records));

    headless_start();
    subject_window = win_open(0, 0, DEFAULT_SUBJECT_BOTTOM, 79, 0, 23, 23);
    family_window = win_open(DEFAULT_FAMILY_TOP, 0, DEFAULT_FAMILY_BOTTOM, 79, 0, 23, 30);
    shown_subject = -1;
    // Thirty steps to the father lead from man 1 to man 31, which makes 31 subjects visited, seven
    // more than the history holds.
    for (int i = 0; i < 30; ++i) headless_keys({'f'});
    EXPECT_THROW(browse_subject(1), headless_out_of_keys);
    EXPECT_EQ(subject_id, 31);
    // Stops the test if the count is wrong, before the loop reads 24 entries.
    ASSERT_EQ(history_count, 24);
    // The seven oldest, 1 to 7, have dropped out: entry 0 is man 8 and entry 23 is man 31, the
    // current subject.
    for (int i = 0; i < 24; ++i) EXPECT_EQ(subject_history[i], 8 + i);

    // The counts lie on both sides of the limit. The current subject takes one of the 24 entries,
    // so 23 steps back are possible, and 24 or 30 must end where 23 does.
    for (int back : {1, 10, 23, 24, 30}) {
        SCOPED_TRACE(back);
        headless_start();
        subject_window = win_open(0, 0, DEFAULT_SUBJECT_BOTTOM, 79, 0, 23, 23);
        family_window = win_open(DEFAULT_FAMILY_TOP, 0, DEFAULT_FAMILY_BOTTOM, 79, 0, 23, 30);
        shown_subject = -1;
        for (int i = 0; i < 30; ++i) headless_keys({'f'});
        for (int i = 0; i < back; ++i) headless_keys({PC_PGUP});
        EXPECT_THROW(browse_subject(1), headless_out_of_keys);
        // One step back from 31 gives 30, ten give 21, and 23 or more give 8, the oldest man still
        // held.
        EXPECT_EQ(subject_id, 31 - (back < 23 ? back : 23));
    }
}

TEST_F(Browse, BrowseFunctionKeysChangeModeAndKeepTheSubject) {
    convert(john);
    // Down comes first so that the highlight is off the first row when the mode changes; otherwise
    // the checks below could not tell a reset from a highlight that never moved.
    run(1, {PC_DOWN, PC_F3});
    EXPECT_EQ(box_mode, BOX_SIBLINGS);
    EXPECT_EQ(subject_id, 1);
    EXPECT_NE(headless_row(family_top()).find("[ Siblings/In-laws ]"), std::string::npos);
    EXPECT_EQ(line(0).substr(0, 18), " SISTER Mary Smith");
    // The highlight is back on the first row's left name.
    EXPECT_EQ(hl_row, 0);
    EXPECT_EQ(hl_id, 4);
    // In " SISTER Mary Smith" the name starts at column 8. The space before it keeps the plain
    // attribute 31, so the highlight covers the name and not the relation.
    EXPECT_EQ(line_attr(0, 8), 113);
    EXPECT_EQ(line_attr(0, 7), 31);

    // The mode stays for the next subject.
    run(1, {PC_F3, PC_ENTER});
    EXPECT_EQ(subject_id, 4);
    EXPECT_EQ(box_mode, BOX_SIBLINGS);
    EXPECT_EQ(line(0).substr(0, 18), " BROTHER John Smit");

    run(1, {PC_F4});
    EXPECT_EQ(box_mode, BOX_UNCLES);
    EXPECT_NE(headless_row(family_top()).find("[ Uncles/Aunts/Cousins ]"), std::string::npos);
    // John's parents have no parents recorded: no uncles.
    EXPECT_EQ(line(3).substr(5, 6), "NONE !");
    EXPECT_EQ(line_attr(3, 5), 31);
    // run() does not reset box_mode, so this run begins in the mode the last one left. F2 has to
    // bring back children mode itself.
    run(1, {PC_F4, PC_F2});
    EXPECT_EQ(box_mode, BOX_CHILDREN);
    EXPECT_NE(headless_row(family_top()).find("[ Children/Grandchildren ]"), std::string::npos);
    EXPECT_EQ(line(0).substr(0, 16), " SON Peter Smith");
}

TEST_F(Browse, BrowseEmptyBoxIgnoresEnterAndArrows) {
    convert(john);
    // Mary has no marriage and so no rows. The arrows must not move the highlight onto a row that
    // does not exist, and Enter must not take a subject from one.
    run(4, {PC_DOWN, PC_RIGHT, PC_UP, PC_LEFT, PC_ENTER});
    EXPECT_EQ(subject_id, 4);
    EXPECT_EQ(box_rows, 0);
    EXPECT_EQ(line(3).substr(5, 6), "NONE !");
}

TEST_F(Browse, BrowseHighlightMovesOverNames) {
    convert(john);
    run(1, {PC_RIGHT});
    // " SON Peter Smith & Kate Green": Kate from column 19, Peter back in 31.
    EXPECT_EQ(hl_id, 11);
    // "Kate Green" is ten characters long and fills columns 19 to 28.
    for (int c = 19; c < 29; ++c) EXPECT_EQ(line_attr(0, c), 113) << c;
    EXPECT_EQ(line_attr(0, 5), 31);
    EXPECT_EQ(line(0).substr(0, 29), " SON Peter Smith & Kate Green");
    // Jim's row has a single name, so moving down from the right-hand column lands on that name.
    // It starts at column 12, after three spaces, the eight letters of GRANDSON and one more
    // space.
    run(1, {PC_RIGHT, PC_DOWN});
    EXPECT_EQ(hl_id, 12);
    EXPECT_EQ(line_attr(0, 19), 31);
    EXPECT_EQ(line_attr(1, 12), 113);
}

// Twenty rows with sixteen visible: the markers follow the scrolling.
TEST_F(Browse, BrowseScrollsRowsBelowAndAbove) {
    std::string records = indi(1, "Pa /Big/", 'M', fams(1)) + indi(2, "Ma /Big/", 'F', fams(1));
    std::vector<int> kids;
    for (int i = 0; i < 15; ++i) {
        kids.push_back(10 + i);
        records += indi(10 + i, "Kid" + std::to_string(i) + " /Big/", 'M', famc(1) + (i == 0 ? fams(2) : ""));
    }
    records += indi(3, "Wife /Kay/", 'F', fams(2));
    std::vector<int> grandkids;
    for (int i = 0; i < 5; ++i) {
        grandkids.push_back(40 + i);
        records += indi(40 + i, "Gk" + std::to_string(i) + " /Big/", 'F', famc(2));
    }
    convert(gedcom(records + fam(1, 1, 2, kids) + fam(2, 10, 3, grandkids)));

    run(1, {});
    ASSERT_EQ(box_rows, 20);
    EXPECT_EQ(line(15).substr(70, 6), "<more>");
    EXPECT_EQ(line(0).substr(70, 6), "      ");

    run(1, std::initializer_list<int>{PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN,
                                      PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN});
    EXPECT_EQ(hl_line, 15);
    EXPECT_EQ(line(0).substr(0, 24), " SON Kid0 Big & Wife Kay");
    run(1, std::initializer_list<int>{PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN,
                                      PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN});
    EXPECT_EQ(hl_row, 16);
    EXPECT_EQ(hl_line, 15);
    EXPECT_EQ(line(0).substr(0, 24), "   GRANDDAUGHTER Gk0 Big");
    EXPECT_EQ(line(0).substr(70, 6), "<more>");
    EXPECT_EQ(line(15).substr(0, 15), " SON Kid11 Big ");
    EXPECT_EQ(line(15).substr(70, 6), "<more>");
    EXPECT_EQ(line(14).substr(0, 15), " SON Kid10 Big ");
    EXPECT_EQ(line(14).substr(70, 6), "      ");
    EXPECT_EQ(line_attr(15, 5), 113);

    // To the last row: no bottom marker; then all the way up again.
    std::vector<int> down(19, PC_DOWN);
    std::vector<int> up(19, PC_UP);
    headless_start();
    subject_window = win_open(0, 0, DEFAULT_SUBJECT_BOTTOM, 79, 0, 23, 23);
    family_window = win_open(DEFAULT_FAMILY_TOP, 0, DEFAULT_FAMILY_BOTTOM, 79, 0, 23, 30);
    shown_subject = -1;
    for (int k : down) headless_keys({k});
    EXPECT_THROW(browse_subject(1), headless_out_of_keys);
    EXPECT_EQ(hl_row, 19);
    EXPECT_EQ(line(15).substr(0, 15), " SON Kid14 Big ");
    EXPECT_EQ(line(15).substr(70, 6), "      ");
    EXPECT_EQ(line(0).substr(70, 6), "<more>");

    headless_start();
    subject_window = win_open(0, 0, DEFAULT_SUBJECT_BOTTOM, 79, 0, 23, 23);
    family_window = win_open(DEFAULT_FAMILY_TOP, 0, DEFAULT_FAMILY_BOTTOM, 79, 0, 23, 30);
    shown_subject = -1;
    for (int k : down) headless_keys({k});
    for (int k : up) headless_keys({k});
    EXPECT_THROW(browse_subject(1), headless_out_of_keys);
    EXPECT_EQ(hl_row, 0);
    EXPECT_EQ(hl_line, 0);
    EXPECT_EQ(line(0).substr(0, 24), " SON Kid0 Big & Wife Kay");
    EXPECT_EQ(line(0).substr(70, 6), "      ");
    EXPECT_EQ(line(15).substr(0, 15), " SON Kid10 Big ");
    EXPECT_EQ(line(15).substr(70, 6), "<more>");
    EXPECT_EQ(line_attr(0, 5), 113);
}

// A subject with five marriages of 15 children, each child married with one
// child of their own: 150 rows in children mode.
std::string five_marriages() {
    std::string records;
    std::string subject_links;
    std::string families;
    for (int m = 0; m < 5; ++m) {
        subject_links += fams(1 + m);
        records += indi(2 + m, "Wife" + std::to_string(m) + " /Many/", 'F', fams(1 + m));
        std::vector<int> kids;
        for (int i = 0; i < 15; ++i) {
            // n counts the children across all marriages, 0 to 74. The offsets keep the ids apart:
            // children 100 to 174, partners 200 to 274, grandchildren 300 to 374. Families 10 to
            // 84 stay clear of the subject's own marriages, 1 to 5.
            int n = m * 15 + i;
            int kid = 100 + n, partner = 200 + n, grandchild = 300 + n, family = 10 + n;
            kids.push_back(kid);
            records += indi(kid, "Child" + std::to_string(n) + " /Many/", 'M', famc(1 + m) + fams(family));
            records += indi(partner, "Partner" + std::to_string(n) + " /Other/", 'F', fams(family));
            records += indi(grandchild, "Grandchild" + std::to_string(n) + " /Many/", 'F', famc(family));
            families += fam(family, kid, partner, {grandchild});
        }
        families += fam(1 + m, 1, 2 + m, kids);
    }
    return gedcom(indi(1, "Pa /Many/", 'M', subject_links) + records + families);
}

// Every row is kept: End and PgDn reach the last one, and the full family
// report prints all 150.
TEST_F(Browse, BrowseEndAndPageDownReachTheLastOf150Rows) {
    convert(five_marriages());
    run(1, {PC_END});
    // Child n takes row 2n and his daughter row 2n + 1, so 75 children make 150 rows and
    // Grandchild74, id 374, is in row 149.
    ASSERT_EQ(box_rows, 150);
    EXPECT_EQ(hl_row, 149);
    // Five spouses move the window's top down, so the last line is read from box_last_row and not
    // taken as 15.
    EXPECT_EQ(hl_line, box_last_row);
    EXPECT_EQ(hl_id, 374);
    EXPECT_EQ(line(box_last_row).substr(0, 27), "   GRANDDAUGHTER Grandchild");
    EXPECT_NE(line(box_last_row).find("Grandchild74 Many"), std::string::npos);
    EXPECT_EQ(line(box_last_row).substr(70, 6), "      ") << "no marker below the last row";
    EXPECT_EQ(line(0).substr(70, 6), "<more>");
    EXPECT_EQ(line_attr(box_last_row, 17), 113);
    EXPECT_EQ(std::string(box_row[148].text), " SON Child74 Many & Partner74 Other");

    // A page is the window's rows; pages stop at the last row.
    run(1, {PC_PGDN});
    // A page moves the highlight by as many rows as the window shows, and the list scrolls just
    // far enough to put that row on the last line.
    EXPECT_EQ(hl_row, box_last_row + 1);
    EXPECT_EQ(hl_line, box_last_row);
    // The two pages on top of the quotient make sure the keys ask for more than 150 rows, whatever
    // the window's height.
    std::vector<int> pages(static_cast<size_t>(150 / (box_last_row + 1) + 2), PC_PGDN);
    headless_start();
    subject_window = win_open(0, 0, DEFAULT_SUBJECT_BOTTOM, 79, 0, 23, 23);
    family_window = win_open(DEFAULT_FAMILY_TOP, 0, DEFAULT_FAMILY_BOTTOM, 79, 0, 23, 30);
    shown_subject = -1;
    for (int k : pages) headless_keys({k});
    // One step up tests the stop at the end: if the surplus pages had been counted past row 149, a
    // single Up would not give row 148, Child74 with id 174.
    headless_keys({PC_UP});
    EXPECT_THROW(browse_subject(1), headless_out_of_keys);
    EXPECT_EQ(hl_row, 148);
    EXPECT_EQ(hl_id, 174);

    // The printout holds every row of the children mode, in order.
    printer_capture printer;
    printer.start("ks_browse_rows_");
    output_route = 0;
    // The report takes no arguments: it prints the subject and mode that the run above left in the
    // globals.
    EXPECT_EQ(full_family_report(), 0);
    std::string paper = printer.printed();
    printer.stop();
    size_t at = 0;
    for (int n = 0; n < 75; ++n) {
        std::string son = "\r\n SON Child" + std::to_string(n) + " Many & Partner" + std::to_string(n) + " Other\r\n";
        std::string grandchild = "   GRANDDAUGHTER Grandchild" + std::to_string(n) + " Many";
        // The search goes on from the previous match, so pairs out of order are not found. Son and
        // daughter are sought as one text, which leaves no room for a row between them. The
        // surname after the number keeps Child1 from matching Child10.
        at = paper.find(son + grandchild, at);
        ASSERT_NE(at, std::string::npos) << "row of child " << n << " missing from the printout";
    }
}

// Grandpa (5) and Granny (6) with their son Pa (1), who has 15 children with
// Ma (2) and 15 with Mona (3), each child married with one child: 60 rows in
// Pa's children mode, 31 in Grandpa's.
std::string sixty_rows() {
    std::string records = indi(5, "Grandpa /Row/", 'M', fams(1)) + indi(6, "Granny /Row/", 'F', fams(1)) +
                          indi(1, "Pa /Row/", 'M', famc(1) + fams(2) + fams(3)) + indi(2, "Ma /Row/", 'F', fams(2)) +
                          indi(3, "Mona /Row/", 'F', fams(3));
    std::string families = fam(1, 5, 6, {1});
    std::vector<int> kids[2];
    for (int i = 0; i < 30; ++i) {
        int kid = 100 + i, partner = 200 + i, grandchild = 300 + i, family = 10 + i;
        kids[i / 15].push_back(kid);
        records += indi(kid, "Kid" + std::to_string(i) + " /Row/", 'M', famc(2 + i / 15) + fams(family));
        records += indi(partner, "Partner" + std::to_string(i) + " /Other/", 'F', fams(family));
        records += indi(grandchild, "Grandkid" + std::to_string(i) + " /Row/", 'F', famc(family));
        families += fam(family, kid, partner, {grandchild});
    }
    return gedcom(records + families + fam(2, 1, 2, kids[0]) + fam(3, 1, 3, kids[1]));
}

// PgUp pages the box back up while it is paged down; only on its first page
// does it walk back through the subjects. Each run goes from Grandpa to Pa
// with Enter first, so that there is a subject to walk back to.
TEST_F(Browse, BrowsePageUpPagesBackBeforeItWalksBack) {
    convert(sixty_rows());
    struct page_case {
        const char* what;
        std::vector<int> keys;
        int subject, pages_down;
    };
    const std::vector<page_case> cases = {
        {"PgDn, PgUp: Pa's first page", {PC_ENTER, PC_PGDN, PC_PGUP}, 1, 0},
        {"PgDn twice, PgUp twice: the first page", {PC_ENTER, PC_PGDN, PC_PGDN, PC_PGUP, PC_PGUP}, 1, 0},
        {"PgDn twice, PgUp once: one page up", {PC_ENTER, PC_PGDN, PC_PGDN, PC_PGUP}, 1, 1},
        {"End, then PgUp four times: the first page", {PC_ENTER, PC_END, PC_PGUP, PC_PGUP, PC_PGUP, PC_PGUP}, 1, 0},
        {"PgDn, PgUp, PgUp: back to Grandpa", {PC_ENTER, PC_PGDN, PC_PGUP, PC_PGUP}, 5, 0},
        {"Down on the first page, PgUp: back to Grandpa", {PC_ENTER, PC_DOWN, PC_DOWN, PC_PGUP}, 5, 0},
    };
    for (const page_case& c : cases) {
        SCOPED_TRACE(c.what);
        open_screen();
        for (int k : c.keys) headless_keys({k});
        EXPECT_THROW(browse_subject(5), headless_out_of_keys);
        EXPECT_EQ(subject_id, c.subject);
        EXPECT_EQ(hl_row, c.pages_down * (box_last_row + 1));
    }
    // The first page as it was drawn: first row on top, no marker above it,
    // the marker below, the highlight on the first name.
    run(5, {PC_ENTER, PC_PGDN, PC_PGUP});
    ASSERT_EQ(box_rows, 60);
    ASSERT_EQ(box_last_row, 14) << "Pa's two wives take a line of the family box";
    EXPECT_EQ(hl_line, 0);
    EXPECT_EQ(line(0).substr(0, 31), " SON Kid0 Row & Partner0 Other ");
    EXPECT_EQ(line(0).substr(70, 6), "      ");
    EXPECT_EQ(line(14).substr(0, 15), " SON Kid7 Row &");
    EXPECT_EQ(line(14).substr(70, 6), "<more>");
    EXPECT_EQ(line_attr(0, 5), 113);
}

// A click chooses what is under the pointer, however far the pointer jumped
// to get there: the row's left name, or its right one when the pointer is
// on it; a click off the rows chooses nobody. Pa's box: rows of a son and
// his partner, each followed by the son's child.
TEST_F(Browse, BrowseClickChoosesTheRowUnderThePointer) {
    convert(sixty_rows());
    run(1, {});
    ASSERT_EQ(spouse_count, 2);
    const int partner_col = box_row[4].right_col + 2;
    const int first_line = DEFAULT_FAMILY_TOP + 2;  // two wives: the box starts a line lower
    auto click_line = [&](int line, int col, int button = 1) {
        headless_mouse(first_line + line, 1 + col, button);
        headless_mouse(first_line + line, 1 + col, 0);
    };
    struct click_case {
        const char* what;
        std::vector<int> keys;  // before the click
        int line, col, subject;
    };
    const std::vector<click_case> cases = {
        {"line 4, Kid2's row", {}, 4, 40, 102},
        {"the partner's name on that row", {}, 4, partner_col, 202},
        {"after Down, line 4 is still Kid2", {PC_DOWN}, 4, 40, 102},
        {"after PgDn the box starts at row 1: line 4 holds Grandkid2", {PC_PGDN}, 4, 40, 302},
        {"a line below the box", {}, 15, 40, 1},
        {"the family window's top border", {}, -1, 40, 1},
        {"the window's left border", {}, 4, -1, 1},
    };
    for (const click_case& c : cases) {
        SCOPED_TRACE(c.what);
        open_screen(true);
        for (int k : c.keys) headless_keys({k});
        click_line(c.line, c.col);
        EXPECT_THROW(browse_subject(1), headless_out_of_keys);
        EXPECT_EQ(subject_id, c.subject);
    }
    // The pointer moving onto a row takes the highlight there; Enter chooses it.
    open_screen(true);
    headless_mouse(first_line + 6, 10, 0);
    EXPECT_THROW(browse_subject(1), headless_out_of_keys);
    EXPECT_EQ(hl_row, 6);
    EXPECT_EQ(line_attr(6, 5), 113);
    EXPECT_EQ(line_attr(0, 5), box_row[0].attr) << "the old highlight is gone";
    // The right button is Esc: back to the name prompt.
    open_screen(true);
    click_line(2, 20, 2);
    browse_subject(1);
    EXPECT_EQ(subject_id, 1);
}

TEST_F(Browse, BrowseDetailHelpAndPrintMenuReturnToTheSameHighlight) {
    convert(john);
    // The keys run out while the detail window is open, so its contents can be read from the
    // screen.
    run(1, {PC_DOWN, PC_F5});
    EXPECT_NE(headless_row(family_top()).find("[ Detail ]"), std::string::npos);
    EXPECT_EQ(line(0).substr(0, 11), " John Smith");
    // Enter after Esc shows where the highlight came back: Jim (12) is in the second row, while a
    // highlight reset to the first would give Peter (10).
    run(1, {PC_DOWN, PC_F5, PC_ESC, PC_ENTER});
    EXPECT_EQ(subject_id, 12);

    run(1, {PC_F1});
    EXPECT_NE(headless_row(1).find("[ KINSCRIBE HELP ]"), std::string::npos);
    run(1, {PC_DOWN, PC_F1, PC_ESC, PC_ENTER});
    EXPECT_EQ(subject_id, 12);

    run(1, {PC_DOWN, PC_F6});
    EXPECT_NE(headless_row(10).find("[ Print Menu ]"), std::string::npos);
    // Here the highlight is on the right-hand name, so its column has to survive the menu as well
    // as its row.
    run(1, {PC_RIGHT, PC_F6, PC_ESC});
    EXPECT_EQ(hl_id, 11);
    EXPECT_EQ(line_attr(0, 19), 113);
    run(1, {PC_DOWN, PC_F6, PC_ESC, PC_ENTER});
    EXPECT_EQ(subject_id, 12);
    EXPECT_EQ(headless_row(24).substr(0, 9), "  F1-Help");
}

// View families from the directory chooser: a subject by id, Esc back to the
// name prompt, Esc again to the menu with the database closed.
TEST_F(Browse, BrowseFamiliesFromChooserToMenu) {
    load_demo();
    database_close_files();
    ASSERT_EQ(dos_chdir("C:\\"), 0);

    headless_start();
    headless_keys({PC_ENTER});
    headless_type("1");
    headless_keys({PC_ENTER, PC_F3, PC_ESC});
    EXPECT_THROW(browse_families(), headless_out_of_keys);
    EXPECT_TRUE(screen_has("Enter subject's name: "));
    EXPECT_EQ(box_mode, BOX_SIBLINGS);
    database_close_files();
    dos_chdir("C:\\");

    headless_start();
    headless_keys({PC_ENTER});
    headless_type("1");
    headless_keys({PC_ENTER, PC_ESC, PC_ESC});
    browse_families();
    char cwd[DOS_CWD_SIZE];
    dos_getcwd(cwd, sizeof cwd);
    EXPECT_STREQ(cwd, "C:\\");
    EXPECT_EQ(indiv_file, nullptr);
    EXPECT_EQ(win_active_handle(), 0);
    EXPECT_EQ(subject_window, 0);
    EXPECT_EQ(family_window, 0);
    EXPECT_EQ(headless_row(0).find("[ Subject"), std::string::npos);

    // A directory without the database files.
    std::filesystem::create_directories(root / "NODB" / "EMPTY");
    ASSERT_EQ(dos_chdir("C:\\NODB"), 0);
    headless_start();
    database_in_use[0] = 0;
    headless_keys({PC_ENTER});
    EXPECT_THROW(browse_families(), headless_out_of_keys);
    EXPECT_TRUE(screen_has("KINSCRIBE files not found!"));
    EXPECT_FALSE(screen_has("[ Subject ]")) << "no family screen without a database";
}

// The database in use: once chosen, View families opens it again without
// asking; F3 at the name prompt takes another from the chooser, whose bar
// starts on the one in use, and Esc there keeps the one in use.
TEST_F(Browse, DatabaseInUseAndF3ForAnother) {
    write_host("A.GED", "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Alpha/\n0 TRLR\n");
    write_host("B.GED", "0 HEAD\n0 @I1@ INDI\n1 NAME Bea /Beta/\n0 TRLR\n");
    ASSERT_EQ(dos_chdir("C:\\"), 0);
    ASSERT_TRUE(convert_staged("C:\\A.GED", "A0"));
    ASSERT_TRUE(convert_staged("C:\\B.GED", "B0"));
    name_prompt_new_database = choose_another_database;
    auto view = [&](std::initializer_list<int> keys, const char* person) {
        headless_start();
        headless_keys(keys);
        headless_type("1\r");
        EXPECT_THROW(browse_families(), headless_out_of_keys);
        EXPECT_TRUE(screen_has(person)) << person;
        database_close_files();
        dos_chdir("C:\\");
    };
    // The chooser lists A0\ and B0\ side by side: Enter takes A0, F3 B Enter B0.
    view({PC_ENTER, PC_F3, 'B', PC_ENTER}, "Bea Beta");
    EXPECT_STREQ(database_in_use, "C:\\B0");
    view({}, "Bea Beta");                 // no chooser
    view({PC_F3, PC_ENTER}, "Bea Beta");  // the bar started on B0
    view({PC_F3, PC_ESC}, "Bea Beta");    // Esc keeps it
    view({PC_F3, PC_LEFT, PC_ENTER}, "Ann Alpha");
    // A database removed since is forgotten: the chooser asks again.
    std::filesystem::remove_all(root / "A0");
    view({PC_ENTER}, "Bea Beta");
    name_prompt_new_database = nullptr;
}
