// The detail report on small converted families: the narrative with its
// dates and ages, the keys of its screen, and the printed route.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <string>
#include <vector>

#include "browser/detail.h"
#include "dates/dates.h"
#include "db/database.h"
#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/printer/printer.h"
#include "platform/term/term.h"
#include "relate/relate.h"
#include "session/subject_box.h"
#include "ui/output.h"
#include "gedcom_text.h"
#include "printer_capture.h"
#include "test_gedcom_support.h"

namespace {

using namespace gedcom_text;

// A man born 12 JAN 1900, married once to a woman born 20 MAR 1902, with
// three children, who lost his father on 1 JUN 1940 and died 9 JUL 1975.
const std::string john = gedcom(
    indi(1, "John /Smith/", 'M', born("12 JAN 1900") + died("9 JUL 1975") + famc(1) + fams(2)) +
    indi(2, "Adam /Smith/", 'M', born("1870") + died("1 JUN 1940") + fams(1)) +
    indi(3, "Mary /Jones/", 'F', born("20 MAR 1902") + fams(2)) +
    indi(4, "Ann /Smith/", 'F', born("3 MAY 1927") + famc(2)) + indi(5, "Bob /Smith/", 'M', born("1930") + famc(2)) +
    indi(6, "Cy /Smith/", 'M', born("4 MAR 1935") + famc(2)) + fam(1, 2, 0, {1}) +
    fam(2, 1, 3, {4, 5, 6}, "5 JUN 1926"));

// Fixture for the report tests. A test converts a family, calls screen_for to open the windows and
// draw the subject box, queues keys with headless_keys, then runs show_detail or show_detail_of.
// When the report asks for a key and the queue is empty, headless_out_of_keys is thrown, which
// stands for "still waiting"; the exception leaves the report on the headless screen, where
// window_lines and screen_has read it. A call that returns without throwing has closed its window.
class Detail : public GedcomDrive {
protected:
    void SetUp() override {
        GedcomDrive::SetUp();
        // The route is a global that the printing tests change, so a test must not begin with a
        // value left by an earlier one.
        output_route = 0;
    }
    void TearDown() override {
        // The window numbers, the route and the Esc switch are globals that outlive the fixture;
        // they are put back before the base class takes its drive down.
        subject_window = family_window = 0;
        output_route = 0;
        esc_enabled = 0;
        GedcomDrive::TearDown();
    }
    // The family screen with the subject box drawn for the person.
    void screen_for(int person) {
        // Runs again before each show within a test, so that one case's windows and screen text
        // are not read as the next one's.
        headless_start();
        esc_enabled = 1;
        subject_window = win_open(0, 0, DEFAULT_SUBJECT_BOTTOM, 79, 0, 23, 23);
        family_window = win_open(DEFAULT_FAMILY_TOP, 0, DEFAULT_FAMILY_BOTTOM, 79, 0, 23, 30);
        // The same person is drawn many times in one test; -1 is no person's number, so the box
        // does not pass for one that already shows this person.
        shown_subject = -1;
        show_subject_box(person);
    }
    // The report's lines as the window shows them, blanks at the end cut,
    // read while it waits for a key.
    std::vector<std::string> report(int person) {
        screen_for(person);
        // No key is queued here, so the first wait throws. The window has not been closed at that
        // point, and its rows can still be read.
        EXPECT_THROW(show_detail(person), headless_out_of_keys);
        return window_lines();
    }
    std::vector<std::string> window_lines() {
        // Row of the report's top border: it moves down by one for each spouse past the first. One
        // spouse, or none, gives row 6; three give row 8. The text rows run from the next one to
        // row 22, so there are 16 of them with one spouse and 14 with three.
        int top = 5 + (spouse_count > 1 ? spouse_count : 1);
        std::vector<std::string> lines;
        for (int r = top + 1; r < 23; ++r) {
            // Columns 0 and 79 hold the frame; the 78 between them are text.
            std::string s = headless_row(r).substr(1, 78);
            // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the
            // whole row is erased and becomes an empty string.
            s.erase(s.find_last_not_of(' ') + 1);
            lines.push_back(s);
        }
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        // Empty rows below the text have been dropped, but those between paragraphs stay, so the
        // expected lists hold "" where the report leaves a line.
        return lines;
    }
    // Looks over all 25 rows, borders and bottom bar included. A text broken across two rows is
    // not found.
    bool screen_has(const std::string& text) {
        for (int r = 0; r < 25; ++r)
            if (headless_row(r).find(text) != std::string::npos) return true;
        return false;
    }
};

using lines = std::vector<std::string>;

}  // namespace

TEST_F(Detail, DetailNarrativeWithAgesAndLosses) {
    convert(john);
    // The whole report is compared, so an extra sentence fails too. The wife was born 797 days
    // after him, which is told as 2 years. Of the three children the first and the last are told
    // with dates; Bob, born 1930, counts among the 3 but gets no line.
    EXPECT_EQ(report(1), (lines{
                             " John Smith was born on Friday January 12, 1900",
                             "",
                             " He married Mary Jones on Saturday June 5, 1926 at age 26",
                             "   She was 2 years younger",
                             "   Had first of 3 children on Tuesday May 3, 1927 at age 27",
                             "   Had last child on Monday March 4, 1935 at age 35",
                             " He was 40 when his father died.",
                             "",
                             " He died on Wednesday July 9, 1975 at age 75",
                         }));
    EXPECT_EQ(described_words, 1);
    // Row 6 is the top border for a single marriage, the same row that window_lines starts from.
    EXPECT_NE(headless_row(6).find("[ Detail ]"), std::string::npos);
    EXPECT_NE(headless_row(24).find("F2-Show picture"), std::string::npos);
}

// Each case: a subject (1) and the lines the report must hold, in order;
// lines marked absent must not appear.
struct narrative_case {
    // Named in the failure output by SCOPED_TRACE, since all cases run inside one test.
    const char* what;
    // The person and family records alone; the loop wraps them with gedcom() before converting.
    std::string records;
    // Each is matched together with the line end after it, so it must reach the end of its line: "
    // He married Di Cox" fails if a date or an age follows the name.
    lines present;
    // Fragments looked for anywhere in the report, so a short one such as "at age" rules out a
    // whole kind of sentence.
    lines absent;
};

// Ages need a date of birth that the reader accepts, or else a christening: with CHR 2 FEB 1901, a
// marriage on 1 MAR 1921 gives 20. Without one, the ages, the comparison with the spouse, the
// dated child sentences and the losses all go, while the marriage sentence stays.
TEST_F(Detail, DetailSentencesFollowTheRecordedDates) {
    // Some of the numbers: Flo, born 1 JAN 1900, is 60 at her husband's death in 1960 and 50 at
    // her mother's in 1950; the husband comes first because a spouse's loss is told before a
    // parent's, whatever the dates. Her father died in 1899, before her birth, so he is not
    // mentioned. A death in the bare year 1975 gives 74 for a birth on 12 JAN 1900, as the year
    // counts from its start, before the birthday. Children born 1952, 1948 and 1950 give first
    // 1948 and last 1952.
    const std::vector<narrative_case> cases = {
        {"christening only: baptised, and ages from it",
         indi(1, "Ann /Lee/", 'F', event("CHR", "2 FEB 1901") + fams(1)) + indi(2, "Ed /Ray/", 'M', fams(1)) +
             fam(1, 2, 1, {}, "1 MAR 1921"),
         {" Ann Lee was baptised on Saturday February 2, 1901",
          " She married Ed Ray on Tuesday March 1, 1921 at age 20"},
         {}},
        {"a bare year is written as recorded", indi(1, "Al /Bee/", 'M', born("1900")), {" Al Bee was born 1900"}, {}},
        {"a birth without a year is still written, and gives no ages",
         indi(1, "Al /Bee/", 'M', born("12 JAN") + fams(1)) + indi(2, "Di /Cox/", 'F', born("1 JAN 1901") + fams(1)) +
             fam(1, 1, 2, {}, "5 JUN 1926"),
         {" Al Bee was born 12 JAN", " He married Di Cox on Saturday June 5, 1926"},
         {"at age", "younger"}},
        {"no birth: no ages, no comparison, no dated child sentence; undated children counted",
         indi(1, "Al /Bee/", 'M', died("1 JAN 1990") + fams(1) + fams(2)) +
             indi(2, "Di /Cox/", 'F', born("1 JAN 1901") + died("1 JAN 1950") + fams(1)) +
             indi(3, "Em /Dow/", 'F', fams(2)) + indi(4, "Kid /Bee/", 'M', born("1 JAN 1930")) +
             indi(5, "K1 /Bee/", 'M') + indi(6, "K2 /Bee/", 'M') + indi(7, "K3 /Bee/", 'M') +
             fam(1, 1, 2, {4}, "5 JUN 1926") + fam(2, 1, 3, {5, 6, 7}),
         {" He married Di Cox on Saturday June 5, 1926", " He married Em Dow", "   Had 3 children"},
         {"was born", "at age", "older", "Had first", "when his wife died"}},
        {"one child",
         indi(1, "Al /Bee/", 'M', born("1 JAN 1900") + fams(1)) + indi(2, "Di /Cox/", 'F', fams(1)) +
             indi(3, "Kid /Bee/", 'M', born("2 JAN 1930")) + fam(1, 1, 2, {3}),
         {" He married Di Cox", "   Had first child on Thursday January 2, 1930 at age 30"},
         {"Had last"}},
        {"a father who died before the birth; a mother lost; a husband lost",
         indi(1, "Flo /Bee/", 'F', born("1 JAN 1900") + died("2 JUN 1980") + famc(1) + fams(2)) +
             indi(2, "Pa /Bee/", 'M', died("1 JUN 1899") + fams(1)) +
             indi(3, "Ma /Bee/", 'F', died(" 3 MAR 1950 ") + fams(1)) +
             indi(4, "Hub /Cox/", 'M', died("2 JUN 1960") + fams(2)) + fam(1, 2, 3, {1}) + fam(2, 4, 1, {}),
         {" She married Hub Cox", " She was 60 when her husband died.", " She was 50 when her mother died.",
          " She died on Monday June 2, 1980 at age 80"},
         {"father"}},
        {"no death of her own: no losses told",
         indi(1, "Flo /Bee/", 'F', born("1 JAN 1900") + famc(1)) +
             indi(3, "Ma /Bee/", 'F', died("3 MAR 1950") + fams(1)) + fam(1, 0, 3, {1}),
         {" Flo Bee was born on Monday January 1, 1900"},
         {"mother", "died"}},
        {"a birth the reader does not accept is written as recorded and gives no ages",
         indi(1, "Al /Bee/", 'M', born("ABT 1784") + fams(1)) + indi(2, "Di /Cox/", 'F', born("1 JAN 1790") + fams(1)) +
             indi(3, "Kid /Bee/", 'M', born("2 JAN 1812")) + fam(1, 1, 2, {3}, "5 JUN 1810"),
         {" Al Bee was born ABT 1784", " He married Di Cox on Tuesday June 5, 1810"},
         {"at age", "older", "younger", "Had "}},
        {"a christening before 1800, as recorded",
         indi(1, "Al /Bee/", 'M', event("CHR", "BEF 1800")),
         {" Al Bee was baptised BEF 1800"},
         {}},
        {"a questioned year, as recorded",
         indi(1, "Di /Bee/", 'F', born("1790?") + died("1850")),
         {" Di Bee was born 1790?", " She died 1850"},
         {"at age"}},
        {"first and last child by their birth dates, an undated one aside",
         indi(1, "Al /Bee/", 'M', born("1920") + fams(1)) + indi(2, "Di /Cox/", 'F', fams(1)) +
             indi(3, "K1 /Bee/", 'M') + indi(4, "K2 /Bee/", 'M', born("1952")) +
             indi(5, "K3 /Bee/", 'M', born("1948")) + indi(6, "K4 /Bee/", 'F', born("1950")) +
             fam(1, 1, 2, {3, 4, 5, 6}),
         {" He married Di Cox", "   Had first of 4 children 1948 at age 28", "   Had last child 1952 at age 32"},
         {"Had 4 children"}},
        {"a death recorded as a year",
         indi(1, "Al /Bee/", 'M', born("12 JAN 1900") + died("1975")),
         {" He died 1975  at age 74"},
         {}},
    };
    for (const narrative_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case converts into the same folder. The database files are closed and the current
        // directory is moved out of T0 before it is removed, so that nothing still in use is
        // deleted and no records of the last case remain.
        database_close_files();
        dos_chdir("C:\\");
        std::filesystem::remove_all(root / "T0");
        convert(gedcom(c.records));
        lines got = report(1);
        std::string all;
        // The window's lines are joined with a line end after each, the last one too, so that the
        // search for a wanted line plus "\n" also works at the end of the report.
        for (const std::string& l : got) all += l + "\n";
        size_t at = 0;
        for (const std::string& want : c.present) {
            // The search starts at the previous match, not after it, so the lines must come in
            // order, but the same text listed twice would be satisfied by one line.
            size_t found = all.find(want + "\n", at);
            EXPECT_NE(found, std::string::npos) << "missing in order: " << want << "\n" << all;
            // After a miss the position stays where it was, so the lines that follow are still
            // checked and one failure does not cause others.
            if (found != std::string::npos) at = found;
        }
        for (const std::string& no : c.absent) EXPECT_EQ(all.find(no), std::string::npos) << no << "\n" << all;
    }
}

// The spouse comparison: 400 days older, 800 days younger, 365 either way
// the same age; three wives also move the window down.
TEST_F(Detail, DetailSpouseAgeComparison) {
    // Al is born 1 JAN 1900. 27 NOV 1898 is 400 days earlier and told as 1 year; 12 MAR 1902 is
    // 800 days later and told as 2, the rest dropped. 1 JAN 1899 is exactly 365 days earlier and
    // still counts as the same age, although 365 / 365 would give 1.
    convert(gedcom(indi(1, "Al /Bee/", 'M', born("1 JAN 1900") + fams(1) + fams(2) + fams(3)) +
                   indi(2, "Old /One/", 'F', born("27 NOV 1898") + fams(1)) +
                   indi(3, "Young /Two/", 'F', born("12 MAR 1902") + fams(2)) +
                   indi(4, "Same /Three/", 'F', born("1 JAN 1899") + fams(3)) + fam(1, 1, 2, {}) + fam(2, 1, 3, {}) +
                   fam(3, 1, 4, {})));
    lines got = report(1);
    // The wives stand in the order of his FAMS lines, not by age, with an empty line between
    // marriages and none after the last.
    EXPECT_EQ(got, (lines{
                       " Al Bee was born on Monday January 1, 1900",
                       "",
                       " He married Old One",
                       "   She was 1 year older",
                       "",
                       " He married Young Two",
                       "   She was 2 years younger",
                       "",
                       " He married Same Three",
                       "   She was the same age",
                   }));
    // Three spouses take two more rows of the subject box than one does, so the border is at 5 + 3
    // = 8 instead of 6.
    EXPECT_NE(headless_row(8).find("[ Detail ]"), std::string::npos);
}

// Three marriages with children and losses make a report longer than its
// window: it shows the first page, and the scrolling keys reach every line.
TEST_F(Detail, DetailLongerThanItsWindowScrolls) {
    std::string records =
        indi(1, "Al /Bee/", 'M', born("1 JAN 1900") + died("1 JAN 1990") + fams(1) + fams(2) + fams(3));
    // For k = 0, 1, 2 the wives are records 10 to 12, born 1901 to 1903 and dead in 1930, 1940 and
    // 1950. Their children are records 20 to 25, and a child's number is also its year of birth:
    // record 23 is born in 1923. The numbers must not meet, since they name the records.
    for (int k = 0; k < 3; ++k) {
        int wife = 10 + k;
        records += indi(
            wife, "Wife" + std::to_string(k) + " /Cox/", 'F',
            born("1 JAN 190" + std::to_string(k + 1)) + died("1 JAN 19" + std::to_string(30 + 10 * k)) + fams(1 + k));
        std::vector<int> kids = {20 + 2 * k, 21 + 2 * k};
        for (int kid : kids) records += indi(kid, "Kid /Bee/", 'M', born("1 JAN 19" + std::to_string(kid)));
        records += fam(1 + k, 1, wife, kids, "1 JUN 192" + std::to_string(k));
    }
    convert(gedcom(records));
    screen_for(1);
    // The rows worked out below hold for three spouses only, so another count stops the test here.
    ASSERT_EQ(spouse_count, 3);
    EXPECT_THROW(show_detail(1), headless_out_of_keys);
    // Rows between the borders at 8 and 23: 14.
    const int rows = 23 - 8 - 1;
    lines page = window_lines();
    // window_lines drops empty rows at the end, so a count of 14 also says that the last row is
    // not blank. The checks of page[0] and page[rows - 1] depend on it.
    ASSERT_EQ(page.size(), static_cast<size_t>(rows));
    EXPECT_EQ(page[0], " Al Bee was born on Monday January 1, 1900");
    // The marker begins at text column 70 of the last row, and nothing follows it. A line shorter
    // than 70 characters would make substr throw.
    EXPECT_EQ(page[rows - 1].substr(70), "<more>");

    struct scroll_case {
        const char* what;
        std::vector<int> keys;
        const char* top_row;  // the window's first row after the keys
    };
    // Down expects an empty top row because the report's second line is the blank one after the
    // birth sentence. The cases that return to the start expect the birth sentence. End has no
    // fixed top row, so it gives null and is judged by the last row.
    const std::vector<scroll_case> cases = {
        {"End shows the last line at the bottom", {PC_END}, nullptr},
        {"Home after End is the first page", {PC_END, PC_HOME}, " Al Bee was born on Monday January 1, 1900"},
        {"Down moves one line", {PC_DOWN}, ""},
        {"Up at the top stays", {PC_UP}, " Al Bee was born on Monday January 1, 1900"},
        {"PgDn then PgUp", {PC_PGDN, PC_PGUP}, " Al Bee was born on Monday January 1, 1900"},
    };
    for (const scroll_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts again at the first page, so the keys of one case do not add to the scrolling of
        // another.
        screen_for(1);
        for (int k : c.keys) headless_keys({k});
        // The queued keys are used up first and the next wait throws, so the screen read below is
        // the one after the last key.
        EXPECT_THROW(show_detail(1), headless_out_of_keys);
        lines got = window_lines();
        ASSERT_FALSE(got.empty());
        // A scroll marker can share the top row with text. The first 70 columns are kept, and the
        // blanks before the marker are then cut.
        std::string top = got[0].substr(0, 70);  // what lies left of a marker
        top.erase(top.find_last_not_of(' ') + 1);
        // A null top_row stands for "check the bottom instead": after End the report's last
        // sentence must be the last row, with no marker behind it.
        if (c.top_row)
            EXPECT_EQ(top, c.top_row);
        else
            EXPECT_EQ(got.back(), " He died on Monday January 1, 1990 at age 89");
    }

    // The whole text across the pages: every marriage, none lost.
    screen_for(1);
    // The first page was kept in "page" above; one PgDn gives the second, and the two are searched
    // together.
    headless_keys({PC_PGDN});
    EXPECT_THROW(show_detail(1), headless_out_of_keys);
    std::string all;
    for (const std::string& l : page) all += l + "\n";
    for (const std::string& l : window_lines()) all += l + "\n";
    // He was born 1 JAN 1900 and the first wife died 1 JAN 1930, yet 29 is expected: the 10957
    // days between are 29.998 years of 365.25 days, and the fraction is dropped. The age of 89 at
    // his death on 1 JAN 1990 fits the same reckoning.
    for (const char* want : {" He married Wife0 Cox", " He married Wife1 Cox", " He married Wife2 Cox",
                             "   Had last child on", " He was 29 when his wife died."})
        EXPECT_NE(all.find(want), std::string::npos) << want << "\n" << all;

    // The other keys act as before after scrolling: F1 help, Esc closes.
    screen_for(1);
    // The help then waits for a key itself and finds none, so the exception comes while the help
    // is on the screen.
    headless_keys({PC_END, PC_F1});
    EXPECT_THROW(show_detail(1), headless_out_of_keys);
    EXPECT_TRUE(screen_has("[ KINSCRIBE HELP ]"));
    EXPECT_TRUE(screen_has("   that is longer than its window.")) << "the help names the scrolling keys";
    EXPECT_TRUE(screen_has("   F2 - Allows you to view")) << "and keeps its first line";
    screen_for(1);
    headless_keys({PC_END, PC_ESC});
    // Called without EXPECT_THROW: Esc must make it return, and if it went on waiting the
    // exception would fail the test.
    show_detail(1);
    EXPECT_FALSE(screen_has("[ Detail ]"));
}

TEST_F(Detail, DetailKeysReachHelpAndPicturesAndEscReturns) {
    convert(john);
    screen_for(1);
    headless_keys({PC_F1});
    EXPECT_THROW(show_detail(1), headless_out_of_keys);
    EXPECT_TRUE(screen_has("[ KINSCRIBE HELP ]"));

    // F2 and F4 tell that this person has no pictures; that message takes
    // the Esc after it, so the report still waits afterwards (an Esc that
    // reached the report would close it).
    for (int key : {PC_F2, PC_F4}) {
        // A fresh screen for each key, so that F4 is tried on its own and not on what F2 left
        // behind.
        screen_for(1);
        headless_keys({key, HEADLESS_WAIT, PC_ESC});
        EXPECT_THROW(show_detail(1), headless_out_of_keys) << key;
        EXPECT_TRUE(screen_has("[ Detail ]"));
        // The message must be gone as well, which shows that it was the one that took the Esc.
        EXPECT_FALSE(screen_has("No pictures assigned to this person."));
    }

    screen_for(1);
    headless_keys({PC_F3});
    // No Esc is queued this time, so the message itself is what waits and can be read from the
    // screen.
    EXPECT_THROW(show_detail(1), headless_out_of_keys);
    EXPECT_TRUE(screen_has("No 'PCX' files found."));

    // After each, the detail keys are on the bottom line again; other keys
    // are ignored; Esc closes the window and leaves the browser's bar.
    screen_for(1);
    // John's report has 9 lines in a window of 16 rows, so Down has nothing to scroll and the
    // first row must stay the same. In the longer report above the same key moves the text by one
    // line.
    headless_keys({PC_F2, HEADLESS_WAIT, PC_ENTER, 'x', PC_DOWN});
    EXPECT_THROW(show_detail(1), headless_out_of_keys);
    EXPECT_NE(headless_row(24).find("Show picture"), std::string::npos);
    EXPECT_EQ(window_lines().at(0), " John Smith was born on Friday January 12, 1900");

    screen_for(1);
    headless_keys({PC_ESC});
    // Returns by itself on Esc. The subject box must still be drawn and the browser's own keys be
    // back on row 24.
    show_detail(1);
    EXPECT_FALSE(screen_has("[ Detail ]"));
    EXPECT_TRUE(screen_has("[ Subject (1) ]"));
    EXPECT_NE(headless_row(24).find("F5-Detail"), std::string::npos);
}

// Printed as well as shown: no key is waited for.
TEST_F(Detail, DetailPrintedRouteDoesNotWait) {
    printer_capture printer;
    // The capture starts before anything is printed, and its text is read before stop().
    printer.start("ks_detail_");
    convert(john);
    screen_for(1);
    output_route = 1;
    // No keys are queued, so a wait would throw and fail the test; a plain return shows that the
    // printed route asks for none.
    show_detail(1);
    // Set back at once, since the route is global and the fixture itself prints nothing.
    output_route = 0;
    std::string printed = printer.printed();
    printer.stop();
    EXPECT_NE(printed.find(" John Smith was born on Friday January 12, 1900"), std::string::npos) << printed;
    EXPECT_NE(printed.find(" He died on Wednesday July 9, 1975 at age 75"), std::string::npos);
    EXPECT_FALSE(screen_has("[ Detail ]")) << "the window is closed";
}

// Real files: every birth or christening recorded is written in the
// life-span line as recorded, those the date reader does not accept too, and
// only those it accepts give an age.
TEST_F(Detail, CorpusBirthsAreWrittenAsRecorded) {
    const std::filesystem::path corpus = std::filesystem::path(KS_SOURCE_DIR) / ".." / "shared" / "corpus";
    // The corpus lies outside the source folder and may be absent; the test is then skipped, not
    // failed.
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no shared corpus at " << corpus;
    int recorded = 0, unparsed = 0, k = 0;
    for (const char* name : {"sample551.ged", "willis.ged", "TGC55CLF.ged"}) {
        SCOPED_TRACE(name);
        std::ifstream in(corpus / name, std::ios::binary);
        ASSERT_TRUE(in);
        // Each file gets its own folder, CORP0 to CORP2, so the conversions do not mix.
        std::string dir = "CORP" + std::to_string(k++);
        write_host(dir + ".GED", std::string(std::istreambuf_iterator<char>(in), {}));
        // The database of the file before is still open when the next conversion begins, so it is
        // closed first.
        database_close_files();
        convert_path(("C:\\" + dir + ".GED").c_str(), dir.c_str());
        // Walks the whole person index: index_first sets the start, index_next gives 1 while there
        // are entries, and read_person_at fills cur_person from the entry's data.
        index_first(&ind_index);
        index_entry entry{};
        while (index_next(&entry, &ind_index) == 1) {
            ASSERT_EQ(read_person_at(entry.data), 1);
            // A birth date comes before a christening, and the mark follows the same choice: " b "
            // for a birth, " bp " for a christening.
            std::string birth = cur_person.birth_date[0] ? cur_person.birth_date : cur_person.chr_date;
            const char* mark = cur_person.birth_date[0] ? " b " : " bp ";
            int month, day, year;
            bool parses = parse_date(birth.c_str(), &month, &day, &year) == 1;
            // Keeping starts before the line is written and its text is fetched after, so the
            // output of life_span_line can be compared as a string.
            out_keep_window_text();
            life_span_line(2);
            std::string line = out_kept_window_text();
            // Empty dates and those of up to three characters are passed over and not counted. The
            // kept text has been fetched by now, so skipping leaves nothing over for the next
            // person.
            if (birth.size() <= 3) continue;
            ++recorded;
            // Adds 1 for a date the reader refuses, 0 otherwise.
            unparsed += !parses;
            // rfind from position 0 can match only at the start, so the line must begin with the
            // mark and the date exactly as recorded.
            EXPECT_EQ(line.rfind(mark + birth, 0), 0u) << line;
            if (!parses) { EXPECT_EQ(line.find("Age:"), std::string::npos) << line; }
        }
    }
    // The lower limits guard against a loop that checked little or nothing and so passed: both
    // enough dates and enough refused ones must have been met.
    EXPECT_GT(recorded, 500);
    EXPECT_GT(unparsed, 50) << "the files hold qualified dates (ABT, BEF, ranges)";
}

namespace {

// Builds an event from the four commonest fields. Sources, cause, type and age keep their
// defaults, and a test sets them afterwards on the event it has just added.
lives_event life_event(const char* tag, const char* date, const char* place = "", const char* value = "") {
    lives_event e;
    e.tag = tag;
    e.date = date;
    e.place = place;
    e.value = value;
    return e;
}

// John, whose birth date was longer than its field and whose death the
// record keeps as a bare year, with the whole life that the store gives of
// him and of his marriage.
const std::string whole_john =
    gedcom(indi(1, "John /Smith/", 'M', born("ABT Saturday, 23rd March 1901") + died("1975") + fams(2)) +
           indi(3, "Mary /Jones/", 'F', fams(2)) + fam(2, 1, 3, {}, "5 JUN 1926"));

// The events are deliberately not in date order, and the undated occupation comes first, so a
// report in the right order must have sorted them. The parish register is named both under the
// birth and for the person, to show that a source is told once. The death date here is complete
// where the record has just 1975.
lives_record john_life() {
    lives_record life;
    life.id = 1;
    life.events.push_back(life_event("OCCU", "", "", "farmer"));
    life.events.push_back(life_event("BIRT", "ABT Saturday, 23rd March 1901", "D\xC3\xBAn Laoghaire, Ireland"));
    life.events.back().sources = {"Civil birth index", "Parish register of St Mary's"};
    life.events.push_back(life_event("BURI", "12 JUL 1975", "St Finbarr's, Cork"));
    life.events.push_back(life_event("RESI", "1931", "Cork", "12 High Street"));
    life.events.push_back(life_event("DEAT", "Wednesday, 9th July 1975", "Cork"));
    life.events.back().cause = "pneumonia";
    life.events.push_back(life_event("EVEN", "1918", "France"));
    life.events.back().type = "Military service";
    life.events.push_back(life_event("EMIG", "12 MAR 1925", "Queenstown"));
    // The literal is split before the "d" because that letter is a hexadecimal digit: joined, it
    // would be read as part of the escape \xB3.
    life.notes = {
        "Known as Jack in \xC5\x81\xC3\xB3"
        "d\xC5\xBA.",
        "Line one\nLine two\n\nLine four"};
    life.sources = {"Parish register of St Mary's"};
    return life;
}

lives_record john_marriage() {
    lives_record life;
    // The number of the couple's family record, FAM 2.
    life.id = 2;
    // The divorce is listed before the marriage, yet the report must open the paragraph with the
    // marriage.
    life.events.push_back(life_event("DIV", "1950"));
    life.events.push_back(life_event("MARR", "5 JUN 1926", "St Mary's, Dublin"));
    life.notes = {"Married by banns."};
    return life;
}

lines text_lines(const std::string& text) {
    // Starts with one line, so an empty text gives {""}, and a text that ended in a line end would
    // give an extra "" at the back. Blanks at the ends of lines are kept, unlike in window_lines.
    lines out(1);
    for (char c : text)
        if (c == '\n')
            out.emplace_back();
        else
            out.back() += c;
    return out;
}

}  // namespace

// The whole life told: places in the record's sentences, the other events in
// date order with the undated one last, the marriage's own events and note in
// its paragraph, the notes with their lines, the sources once each, and each
// date the record field holds less of as the file wrote it.
TEST_F(Detail, DetailTellsTheWholeLife) {
    convert(whole_john);
    const lives_record life = john_life(), marriage = john_marriage();
    screen_for(1);
    ASSERT_EQ(spouse_count, 1);
    // detail_lives holds the addresses of the records, which must therefore outlive it. The
    // families stand by the place of the marriage in the report, so the single entry belongs to
    // his first marriage.
    const detail_lives lives{&life, {&marriage}};
    // The events come as 1918, 1925, 1931, 1975 and then the undated one; birth, death and
    // marriage are used up in their own sentences. A birth given as ABT allows no age, so none
    // follows the marriage or the death. An empty line inside a note stays as a line of one blank,
    // while an empty string parts one note from the next.
    EXPECT_EQ(text_lines(detail_report_text(1, lives)),
              (lines{
                  " John Smith was born ABT Saturday, 23rd March 1901 in D\xC3\xBAn Laoghaire, Ireland",
                  "",
                  " He married Mary Jones on Saturday June 5, 1926 in St Mary's, Dublin",
                  "   They divorced in 1950",
                  "   Married by banns.",
                  "",
                  " He died on Wednesday July 9, 1975 in Cork, cause: pneumonia",
                  "",
                  " Military service in 1918 in France",
                  " He emigrated on Thursday March 12, 1925 in Queenstown",
                  " In 1931 he lived at 12 High Street in Cork",
                  " He was buried on Saturday July 12, 1975 in St Finbarr's, Cork",
                  " He worked as a farmer",
                  "",
                  " Known as Jack in \xC5\x81\xC3\xB3"
                  "d\xC5\xBA.",
                  "",
                  " Line one",
                  " Line two",
                  " ",
                  " Line four",
                  "",
                  " Sources: Parish register of St Mary's; Civil birth index",
              }));

    // Without a whole life the report is the records' alone, as before.
    screen_for(1);
    // The record holds the shortened "ABT 23 MAR 1901" and a bare year of death. The blank after
    // 1975 belongs to the expected text, and text_lines does not cut it.
    EXPECT_EQ(text_lines(detail_report_text(1, detail_lives{})),
              (lines{" John Smith was born ABT 23 MAR 1901", "", " He married Mary Jones on Saturday June 5, 1926", "",
                     " He died 1975 "}));
}

// A wide record of seven marriages: the report tells every one in its
// order, those past the subject box's five with their children and the
// whole life of their family.
TEST_F(Detail, DetailTellsEveryMarriageOfAWideRecord) {
    std::string his_families, wives, families;
    // Family m joins him to record 1 + m, so the wives are records 2 to 8 and the two children, in
    // the seventh family alone, are 9 and 10. The marriages are dated by year, 1901 to 1907.
    for (int m = 1; m <= 7; ++m) {
        his_families += fams(m);
        wives += indi(1 + m, "Wife" + std::to_string(m) + " /Bride/", 'F', fams(m));
        families += fam(m, 1, 1 + m, m == 7 ? std::vector<int>{9, 10} : std::vector<int>{}, std::to_string(1900 + m));
    }
    convert(gedcom(indi(1, "Henry /Eightwed/", 'M', born("1880") + his_families) + wives +
                   indi(9, "Ann /Eightwed/", 'F', famc(7)) + indi(10, "Bob /Eightwed/", 'M', famc(7)) + families));
    // Without this the seven marriages would not be held in the wide form that the test is about.
    ASSERT_TRUE(records_wide);
    screen_for(1);
    // The box stops at five while the report must go on to seven, so this count is no limit for
    // the report.
    ASSERT_EQ(spouse_count, 5);
    lives_record seventh;
    seventh.id = 7;
    seventh.events.push_back(life_event("MARR", "1907", "Chapel Seven"));
    // {6, nullptr} makes six null entries, since 6 cannot be a pointer. That is one fewer than the
    // marriages: both a null entry and a place past the end of the list mean that no whole life is
    // given.
    const lines got = text_lines(detail_report_text(1, detail_lives{nullptr, {6, nullptr}}));
    // The seventh family stands at index 6, after six nulls, so it is found by the marriage's
    // place and not by its id.
    const lines with_life =
        text_lines(detail_report_text(1, detail_lives{nullptr, {nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                nullptr, &seventh}}));
    lines married;
    for (const std::string& line : got)
        if (line.find("married") != std::string::npos) married.push_back(line);
    lines wanted;
    // For m = 1 the expected age is 20, not 21: from 1880 to 1901 are 7670 days, or 20.999 years
    // of 365.25 days. For m = 7 the 9861 days give 26 in the same way.
    for (int m = 1; m <= 7; ++m)
        wanted.push_back(" He married Wife" + std::to_string(m) + " Bride " + std::to_string(1900 + m) +
                         " at age " + std::to_string(19 + m));
    EXPECT_EQ(married, wanted);
    // Neither child has a birth date, so they are told as a count, and with no death or other
    // events that count is the last line.
    EXPECT_EQ(got.back(), "   Had 2 children") << "the seventh marriage's children are told";
    EXPECT_NE(std::find(with_life.begin(), with_life.end(), " He married Wife7 Bride 1907 in Chapel Seven at age 26"),
              with_life.end())
        << "the seventh marriage's whole life is read by its place in the order";
}

// One event of each kind of sentence, as the report's last paragraph.
TEST_F(Detail, DetailEventSentences) {
    struct event_case {
        const char* what;
        lives_event event;
        const char* sentence;
    };
    // Takes the event by value and returns the changed copy. It sets all three fields, so a case
    // passes "" for those it does not need.
    auto with = [](lives_event e, const char* age, const char* cause, const char* type) {
        e.age = age;
        e.cause = cause;
        e.type = type;
        return e;
    };
    // "innkeeper" gets "an" for its vowel, while a value that brings its own article gets no
    // second one. ABT becomes "about". FACT is named by its TYPE, an EVEN without one is called
    // "Event", and an unknown tag stands as it is. A value that the sentence cannot take in goes
    // into brackets.
    const std::vector<event_case> cases = {
        {"an attribute after an", life_event("OCCU", "1901", "", "innkeeper"), " He worked as an innkeeper in 1901"},
        {"an article kept", life_event("OCCU", "", "", "a farmer and publican"), " He worked as a farmer and publican"},
        {"an event's Y is no value", life_event("CREM", "", "Glasnevin", "Y"), " He was cremated in Glasnevin"},
        {"age and cause where given", with(life_event("BURI", "ABT 1850", "Cork"), "45y", "fever", ""),
         " He was buried about 1850 in Cork, aged 45y, cause: fever"},
        {"a date written as the file wrote it, understood", life_event("CONF", "Sunday, 4th June 1916"),
         " He was confirmed on Sunday June 4, 1916"},
        {"a FACT by its TYPE with its value", with(life_event("FACT", "", "", "blue"), "", "", "Eye colour"),
         " Eye colour: blue"},
        {"an EVEN without TYPE", life_event("EVEN", "", "Paris"), " Event in Paris"},
        {"an unknown tag by itself", life_event("_HOBBY", "", "", "chess"), " _HOBBY: chess"},
        {"a residence without a date", life_event("RESI", "", "Cork"), " He lived in Cork"},
        {"a value that its phrase has no room for", life_event("GRAD", "1920", "", "Trinity College"),
         " He graduated (Trinity College) in 1920"},
    };
    // Al has no dates or family, so the report is his name, an empty line and the sentence under
    // test.
    convert(gedcom(indi(1, "Al /Bee/", 'M', "")));
    for (const event_case& c : cases) {
        SCOPED_TRACE(c.what);
        lives_record life;
        life.events = {c.event};
        screen_for(1);
        const lines got = text_lines(detail_report_text(1, detail_lives{&life, {}}));
        // The whole text is compared, so a case also fails if its event is told twice or leaves an
        // extra line.
        EXPECT_EQ(got, (lines{" Al Bee", "", c.sentence}));
    }
}

// A whole life longer than the window scrolls to its last line; a letter of
// the PC set is drawn as itself and one the set lacks as "?"; the hint bar
// names the scrolling keys.
TEST_F(Detail, DetailWholeLifeScrollsInItsWindow) {
    convert(whole_john);
    const lives_record life = john_life(), marriage = john_marriage();
    const detail_lives lives{&life, {&marriage}};
    screen_for(1);
    EXPECT_THROW(show_detail_of(1, lives), headless_out_of_keys);
    lines page = window_lines();
    // The store's text is UTF-8 and the window shows PC bytes: the two bytes C3 BA of the accented
    // u become the single byte A3.
    EXPECT_EQ(page.at(0), " John Smith was born ABT Saturday, 23rd March 1901 in D\xA3n Laoghaire, Ireland");
    EXPECT_EQ(page.back().substr(70), "<more>");
    EXPECT_NE(headless_row(24).find("PgUp PgDn-Scroll"), std::string::npos) << headless_row(24);
    EXPECT_NE(headless_row(24).find("ESC-Return"), std::string::npos);

    screen_for(1);
    headless_keys({PC_END});
    EXPECT_THROW(show_detail_of(1, lives), headless_out_of_keys);
    page = window_lines();
    EXPECT_EQ(page.back(), " Sources: Parish register of St Mary's; Civil birth index");
    EXPECT_NE(std::find(page.begin(), page.end(),
                        " Known as Jack in ?\xA2"
                        "d?."),
              page.end());

    screen_for(1);
    headless_keys({PC_END, PC_ESC});
    show_detail_of(1, lives);
    EXPECT_FALSE(screen_has("[ Detail ]"));
}

// Printed, the whole life leaves as UTF-8, the records' PC letters as their
// Unicode ones; under CP437 all of it as the PC's bytes, "?" for a letter the
// set lacks.
TEST_F(Detail, DetailWholeLifePrintedInUtf8AndInThePcSet) {
    convert(gedcom(indi(1, "Jos\xC3\xA9 /Smith/", 'M', born("ABT Saturday, 23rd March 1901") + died("1975") + fams(2)) +
                   indi(3, "Mary /Jones/", 'F', fams(2)) + fam(2, 1, 3, {}, "5 JUN 1926")));
    const lives_record life = john_life(), marriage = john_marriage();
    const detail_lives lives{&life, {&marriage}};
    printer_capture printer;
    printer.start("ks_detail_life_");
    // The text that must open the printout and the line of the first note, both in the bytes of
    // that character set.
    struct charset_case {
        const char* charset;
        std::string first, note;
    };
    // Null leaves the environment variable unset, which gives UTF-8. Under CP437 the two letters
    // that the set lacks are printed as plain L and z, where the window shows "?" for them.
    const charset_case cases[] = {
        {nullptr, " Jos\xC3\xA9 Smith was born ABT Saturday, 23rd March 1901 in D\xC3\xBAn Laoghaire, Ireland\r\n",
         " Known as Jack in \xC5\x81\xC3\xB3"
         "d\xC5\xBA.\r\n"},
        {"CP437", " Jos\x82 Smith was born ABT Saturday, 23rd March 1901 in D\xA3n Laoghaire, Ireland\r\n",
         " Known as Jack in L\xA2"
         "dz.\r\n"},  // letters the PC set lacks romanised
    };
    for (const charset_case& c : cases) {
        SCOPED_TRACE(c.charset ? c.charset : "UTF-8");
        if (c.charset) setenv("KINSCRIBE_PRINTER_CHARSET", c.charset, 1);
        screen_for(1);
        output_route = 1;
        show_detail_of(1, lives);
        output_route = 0;
        // Removed straight after printing, before any check, so the setting does not reach a later
        // test in the same process.
        unsetenv("KINSCRIBE_PRINTER_CHARSET");
        const std::string printed = printer.printed(true);
        // The printout must begin with this case's first line, so text left from the case before
        // would fail here.
        EXPECT_EQ(printed.rfind(c.first, 0), 0u) << printed;
        // Lines end in CR LF on paper. The two ends before the note are the empty line between
        // paragraphs, and the blank line within the second note keeps its leading space.
        EXPECT_NE(printed.find("\r\n\r\n" + c.note + "\r\n Line one\r\n Line two\r\n \r\n Line four\r\n"),
                  std::string::npos)
            << printed;
        EXPECT_NE(printed.find("\r\n Sources: Parish register of St Mary's; Civil birth index"), std::string::npos);
    }
    printer.stop();
}

// A store's text is the file's: a note of bytes that begin no character
// (a damaged file) still leaves whole, in pieces, and the printout ends.
TEST_F(Detail, DetailPrintedWithARunOfStrayBytesEnds) {
    convert(gedcom(indi(1, "John /Smith/", 'M', born("1901"))));
    lives_record life;
    life.id = 1;
    // 0x80 is a continuation byte in UTF-8 and cannot begin a character, so the printing code
    // finds no character boundary anywhere in the 300 bytes.
    const std::string stray(300, '\x80');
    life.notes = {"before " + stray + " after"};
    const detail_lives lives{&life, {}};
    printer_capture printer;
    printer.start("ks_detail_stray_");
    screen_for(1);
    output_route = 2;
    // Must return: code that looked for a boundary before it moved on would never finish here.
    show_detail_of(1, lives);
    output_route = 0;
    const std::string printed = printer.printed(true);
    printer.stop();
    const size_t before = printed.find("before "), after = printed.find(" after");
    ASSERT_NE(before, std::string::npos) << printed;
    ASSERT_NE(after, std::string::npos) << printed;
    // "before " is 7 characters, so the distance must be 7 + 300 = 307. Bytes lost, doubled or
    // replaced by longer text, or a line end put between the pieces, would change it.
    EXPECT_EQ(after - before, 7 + stray.size()) << "each stray byte once";
    EXPECT_EQ(printed.find(" after", after + 1), std::string::npos) << "the note printed once";
}

// A real conversion: the report reads the store the conversion wrote, the
// places, the other events, the notes (shared and inline, joined as the
// file says) and the sources' titles.
TEST_F(Detail, DetailReadsTheStoreOfAConvertedFile) {
    std::ifstream in(std::string(KS_SOURCE_DIR) + "/tests/fixtures/whole_lives.ged", std::ios::binary);
    write_host("W.GED", std::string(std::istreambuf_iterator<char>(in), {}));
    // The conversion starts from the drive's root, and the current directory must then be W0
    // before the database files are opened.
    ASSERT_EQ(dos_chdir("C:\\"), 0);
    ASSERT_TRUE(convert_staged("C:\\W.GED", "W0"));
    ASSERT_EQ(dos_chdir("W0"), 0);
    ASSERT_EQ(database_open_files(), 0);
    const std::vector<std::string> shown = report(1);
    std::string all;
    for (const std::string& l : shown) all += l + "\n";
    ASSERT_FALSE(shown.empty());
    // The first sentence is longer than a row, so just the part that fits on it is checked here.
    EXPECT_NE(shown[0].find("was born on Saturday July 11, 1767 in Braintree, Norfolk,"), std::string::npos) << all;
    // The window shows the report's start; the whole text is the report's own.
    const std::string text = detail_report_text(1, [] {
        // Static because the returned detail_lives holds their addresses, which would be invalid
        // after the lambda if these were ordinary locals.
        static lives_record own, family;
        detail_lives l{};
        // An address is stored only when the read succeeded, so a missing life stays null and the
        // report falls back on the records.
        if (lives_read_person(1, &own)) l.person = &own;
        if (lives_read_family(1, &family)) l.families.push_back(&family);
        return l;
    }());
    // Checked as fragments, since the exact layout is covered by the tests above. The shared note
    // holds "\n " because the report begins each of its lines with a blank.
    for (const char* part : {"in London, England", "cause: Stroke", "He worked as a Lawyer from 1790 to 1794 in Boston",
                             "Fort Niagara", "On 1 MAR 1700 (Julian) he lived in Quincy, aged 30y",
                             "Family bible of the Adams household", "A shared note\n on two lines, joined.",
                             "how much it cost.\"", "Massachusetts vital records", "Family bible of the Adams"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}
