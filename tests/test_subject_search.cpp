// The subject search, headless on a converted family: names matched by their
// phonetic keys, ids, the empty line's walk through everyone, the answers and
// navigation keys at the offer, the last-name list, the help, and the
// messages at the end of a walk.
#include "screen_look.h"
#include "test_gedcom_support.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "search/metaphone.h"
#include "search/subject_search.h"
#include "lives/lives.h"
#include "session/subject_box.h"
#include "ui/ui.h"

namespace {

// Twelve persons. Smith and Smithe sound alike; I7's given names start with
// Mary; I20 has five husbands, who come last in id order.
const char* const search_ged =
    "0 HEAD\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n"
    "0 @I2@ INDI\n1 NAME Mary /Smith/\n1 SEX F\n"
    "0 @I3@ INDI\n1 NAME Jon /Smithe/\n1 SEX M\n"
    "0 @I4@ INDI\n1 NAME Peter /Jones/\n1 SEX M\n"
    "0 @I7@ INDI\n1 NAME Mary Ann /Smith/\n1 SEX F\n"
    "0 @I12@ INDI\n1 NAME Ann /Baker/\n1 SEX F\n"
    "0 @I20@ INDI\n1 NAME Liz /Taylor/\n1 SEX F\n"
    "1 FAMS @F1@\n1 FAMS @F2@\n1 FAMS @F3@\n1 FAMS @F4@\n1 FAMS @F5@\n"
    "0 @I21@ INDI\n1 NAME Conrad /Hilton/\n1 SEX M\n1 FAMS @F1@\n"
    "0 @I22@ INDI\n1 NAME Michael /Wilding/\n1 SEX M\n1 FAMS @F2@\n"
    "0 @I23@ INDI\n1 NAME Mike /Todd/\n1 SEX M\n1 FAMS @F3@\n"
    "0 @I24@ INDI\n1 NAME Eddie /Fisher/\n1 SEX M\n1 FAMS @F4@\n"
    "0 @I25@ INDI\n1 NAME Richard /Burton/\n1 SEX M\n1 FAMS @F5@\n"
    "0 @F1@ FAM\n1 HUSB @I21@\n1 WIFE @I20@\n"
    "0 @F2@ FAM\n1 HUSB @I22@\n1 WIFE @I20@\n"
    "0 @F3@ FAM\n1 HUSB @I23@\n1 WIFE @I20@\n"
    "0 @F4@ FAM\n1 HUSB @I24@\n1 WIFE @I20@\n"
    "0 @F5@ FAM\n1 HUSB @I25@\n1 WIFE @I20@\n"
    "0 TRLR\n";
const std::vector<int> all_ids = {1, 2, 3, 4, 7, 12, 20, 21, 22, 23, 24, 25};

// Family window interior row r, column c on the screen (window rows 6 to 23).
int frow(int r) { return 7 + r; }
std::string text_at(int row, int col, size_t len) { return headless_row(row).substr(static_cast<size_t>(col), len); }
bool screen_has(const std::string& text) {
    for (int r = 0; r < SCREEN_ROWS; ++r)
        if (headless_row(r).find(text) != std::string::npos) return true;
    return false;
}
const std::string prompt = "Enter subject's name: ";

// Keys that note the subject on offer (or the screen) and then answer. Each
// hot key comes back as the answer it stands for.
constexpr int NOTE_NO = PC_F3, NOTE_YES = PC_F4, NOTE_HOME = PC_F5, NOTE_END = PC_F6, NOTE_PGUP = PC_F7,
              NOTE_PGDN = PC_F8, LOOK = PC_F10;
std::vector<int> offered;
void note_offer() { offered.push_back(subject_id); }
using screen_look::seen;
using screen_look::seen_has;
constexpr auto look = screen_look::look;

constexpr int OUT_OF_KEYS = -100;

}  // namespace

// The family screen as the browser lays it out before asking for a name.
class SubjectSearch : public GedcomDrive {
protected:
    void SetUp() override {
        GedcomDrive::SetUp();
        convert(search_ged);
        start_screen();
    }
    void TearDown() override {
        headless_start();
        subject_window = family_window = 0;
        shown_subject = 0;
        esc_enabled = 0;
        GedcomDrive::TearDown();
    }
    void start_screen() {
        headless_start();
        shown_subject = 0;
        subject_box_bottom = DEFAULT_SUBJECT_BOTTOM;
        family_box_top = DEFAULT_FAMILY_TOP;
        offered.clear();
        seen.clear();
        subject_window = win_open(0, 0, 5, 79, 0, 23, 23);
        win_title("[ Subject ]", 2, 14);
        family_window = win_open(6, 0, 23, 79, 0, 23, 30);
        key_hot_set(NOTE_NO, note_offer, 'n');
        key_hot_set(NOTE_YES, note_offer, 'y');
        key_hot_set(NOTE_HOME, note_offer, PC_HOME);
        key_hot_set(NOTE_END, note_offer, PC_END);
        key_hot_set(NOTE_PGUP, note_offer, PC_PGUP);
        key_hot_set(NOTE_PGDN, note_offer, PC_PGDN);
        key_hot_set(LOOK, look, 0);
    }
    // Writes the prompt as the browser does and runs the search on the keys.
    static int search(const std::string& line, const std::vector<int>& keys) {
        win_activate(family_window);
        win_goto(5, 10);
        esc_enabled = 1;
        win_printf("%s", prompt.c_str());
        headless_type(line.c_str());
        for (int k : keys) headless_keys({k});
        try {
            return find_subject();
        } catch (const headless_out_of_keys&) { return OUT_OF_KEYS; }
    }
    static std::string end_message() { return text_at(frow(12), 21, 45); }
    // Refuses every person the line offers, which must be these in this
    // order; the closing message counts each offered once and every one of
    // the database's records once.
    void expect_offers(const char* line, const std::vector<int>& expected, int records) {
        SCOPED_TRACE(line);
        start_screen();
        std::vector<int> keys(expected.size(), NOTE_NO);
        keys.push_back(LOOK);
        keys.push_back(' ');
        EXPECT_EQ(search(std::string(line) + "\r", keys), -1);
        EXPECT_EQ(offered, expected);
        char message[64];
        if (expected.empty())
            std::snprintf(message, sizeof message, "No matching entries found in %d records.", records);
        else
            std::snprintf(message, sizeof message, "No more matching entries found. %zu/%d", expected.size(), records);
        EXPECT_TRUE(seen_has(message)) << message;
    }
};

TEST_F(SubjectSearch, FullNameShowsKeysAndOffersInTheBox) {
    EXPECT_EQ(search("Mary Smith\r", {}), OUT_OF_KEYS);
    char first[9] = "", last[9] = "";
    metaphone("Mary", first, METAPH_GENERATE);
    metaphone("Smith", last, METAPH_GENERATE);
    std::string keys = "[" + std::string(first) + "] [" + last + "]";
    EXPECT_EQ(text_at(frow(3), 32, keys.size()), keys);
    EXPECT_EQ(text_at(frow(5), 11, prompt.size() + 10), prompt + "Mary Smith") << "the prompt stays in name mode";
    EXPECT_EQ(text_at(1, 1, 19), "SUBJECT: Mary Smith");
    EXPECT_EQ(text_at(frow(12), 26, 24), "Use this subject? (y/n) ");
    EXPECT_TRUE(cursor_visible);

    start_screen();
    EXPECT_EQ(search("Mary Smith\r", {'n', 'y'}), 7);
    EXPECT_EQ(subject_id, 7);
    EXPECT_FALSE(cursor_visible);
    EXPECT_NE(headless_row(24).find("F2-Children"), std::string::npos) << "the browser's hint bar";
}

TEST_F(SubjectSearch, WhichWordsAreMatchedAndTheEndMessages) {
    struct Case {
        const char* line;
        std::vector<int> offered;
        const char* message;
    };
    const Case cases[] = {
        {"smith", {1, 2, 3, 7}, "No more matching entries found. 4/12"},
        {"Mary Smith", {2, 7}, "No more matching entries found. 2/12"},
        {"John Q Smith", {1, 3}, "No more matching entries found. 2/12"},
        {"Jones Peter Paul Mary", {4}, "No more matching entries found. 1/12"},
        {"Ann Smith", {}, "No matching entries found in 12 records."},
        {"Zzyzx", {}, "No matching entries found in 12 records."},
        {"", all_ids, "No more matching entries found. 0/12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        start_screen();
        std::vector<int> keys(c.offered.size(), NOTE_NO);
        keys.push_back(LOOK);  // a look at the end message, then the key it waits for
        keys.push_back(' ');
        EXPECT_EQ(search(std::string(c.line) + "\r", keys), -1);
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(end_message().substr(0, strlen(c.message)), c.message);
        EXPECT_TRUE(seen_has(c.message)) << "shown while the program waited for the key";
        EXPECT_EQ(records_read, 12);
        EXPECT_EQ(text_at(frow(5), 11, prompt.size()) == prompt, c.line[0] != 0)
            << "the empty line's walk removes the prompt";
    }
}

TEST_F(SubjectSearch, TypedIdSelectsAtOnceOrIsNotFound) {
    struct Case {
        const char* line;
        int id;
    };
    const Case found[] = {{"12\r", 12}, {"12 Smith\r", 12}, {" 4\r", 4}, {"25\r", 25}};
    for (const Case& c : found) {
        SCOPED_TRACE(c.line);
        start_screen();
        EXPECT_EQ(search(c.line, {}), c.id);
        EXPECT_EQ(subject_id, c.id);
        EXPECT_EQ(shown_subject, c.id);
        EXPECT_FALSE(screen_has("Use this subject?")) << "no confirmation for an id";
        EXPECT_NE(headless_row(24).find("F2-Children"), std::string::npos);
    }
    for (const char* line : {"0\r", "99\r", "5 Smith\r", "99999999999\r"}) {
        SCOPED_TRACE(line);
        start_screen();
        EXPECT_EQ(search(line, {}), OUT_OF_KEYS);
        EXPECT_NE(headless_row(21).find(" Entry not found. "), std::string::npos) << headless_row(21);
        EXPECT_NE(headless_row(20).find("[ Sorry ]"), std::string::npos);
        // After the box the name line is empty again behind the same prompt.
        start_screen();
        EXPECT_EQ(search(line, {HEADLESS_WAIT, ' ', LOOK, PC_ESC}), -2);
        EXPECT_FALSE(seen_has("Entry not found."));
        EXPECT_EQ(seen[frow(5)].substr(11, prompt.size() + 3), prompt + "   ");
    }
}

TEST_F(SubjectSearch, NavigationKeysWalkTheIdIndex) {
    EXPECT_EQ(search("\r", {NOTE_END, NOTE_PGDN, NOTE_HOME, NOTE_PGUP, NOTE_PGDN, NOTE_YES}), 2);
    EXPECT_EQ(offered, (std::vector<int>{1, 25, 25, 1, 1, 2}));

    // A navigation key in name mode stops the comparing of names.
    start_screen();
    EXPECT_EQ(search("Jones\r", {NOTE_HOME, NOTE_NO, NOTE_YES}), 2);
    EXPECT_EQ(offered, (std::vector<int>{4, 1, 2}));
    start_screen();
    EXPECT_EQ(search("Jones\r", {NOTE_END, NOTE_NO, LOOK, ' '}), -1);
    EXPECT_EQ(offered, (std::vector<int>{4, 25}));
    EXPECT_TRUE(seen_has("No more matching entries found. 1/5"));
    start_screen();
    EXPECT_EQ(search("Jones\r", {NOTE_PGUP, NOTE_PGDN, NOTE_YES}), 4);
    EXPECT_EQ(offered, (std::vector<int>{4, 3, 4}));
}

TEST_F(SubjectSearch, EscAtBothLevels) {
    EXPECT_EQ(search("smith\r", {PC_ESC}), -1);
    EXPECT_FALSE(cursor_visible);
    start_screen();
    EXPECT_EQ(search("smi", {PC_ESC}), -2);
    // Without Esc enabled the key is ignored on the name line.
    start_screen();
    win_activate(family_window);
    headless_keys({PC_ESC});
    headless_type("12\r");
    esc_enabled = 0;
    EXPECT_EQ(find_subject(), 12);
}

TEST_F(SubjectSearch, LastNameListAppendsToTheLineAndSearches) {
    // The list is in index order: Baker Burton Fisher Hilton Jones Smith Smithe ...
    // Choosing draws the name-entry bar again, which drops the test's hot keys.
    EXPECT_EQ(search("Mary ", {PC_F2, LOOK, PC_RIGHT, PC_RIGHT, PC_RIGHT, PC_RIGHT, PC_RIGHT, PC_ENTER, 'y'}), 2);
    ASSERT_FALSE(seen.empty());
    EXPECT_NE(seen[8].find("[ Last names - 10 ]"), std::string::npos);
    EXPECT_NE(seen[24].find("Choose desired name"), std::string::npos);
    EXPECT_NE(seen[9].find("Baker"), std::string::npos);
    EXPECT_EQ(text_at(frow(5), 11, prompt.size() + 10), prompt + "Mary Smith");
    EXPECT_FALSE(screen_has("[ Last names")) << "the list window is closed";

    // Esc in the list goes back to the line, which keeps what was typed.
    start_screen();
    EXPECT_EQ(search("Jo", {PC_F2, PC_ESC, 'n', 'e', 's', PC_ENTER, PC_ESC}), -1);
    EXPECT_EQ(text_at(frow(5), 11, prompt.size() + 5), prompt + "Jones");
    EXPECT_EQ(subject_id, 4);
}

TEST_F(SubjectSearch, NameEntryHelpOnF1) {
    EXPECT_EQ(search("", {PC_F1, LOOK, ' ', '1', '2', PC_ENTER}), 12);
    EXPECT_TRUE(seen_has("Enter the name of the person you wish displayed"));
    // What else can be typed, on the window's last rows.
    EXPECT_NE(seen[20].find("la Rue.  A year after the name (John Smith 1850)"), std::string::npos);
    EXPECT_NE(seen[22].find(" Names that only sound alike are offered last, marked (sounds alike)."),
              std::string::npos);
    EXPECT_FALSE(screen_has("Enter the name of the person you wish displayed"));
}

TEST_F(SubjectSearch, NameEntryHelpHasASecondPageOfWhatCanBeTyped) {
    EXPECT_EQ(search("", {PC_F1, LOOK, PC_PGDN, LOOK, ' ', '1', '2', PC_ENTER}), 12);
    EXPECT_TRUE(seen_has("What can be typed at the name prompt:"));
    EXPECT_TRUE(seen_has("Smith 1840-1860"));
    EXPECT_TRUE(seen_has("Smith in Dublin"));
    EXPECT_TRUE(seen_has("F3 opens another database"));
    EXPECT_FALSE(seen_has("Enter the name of the person")) << "the first page closed";
    EXPECT_FALSE(screen_has("What can be typed")) << "a key closes the second page";
    // The first page says on its bottom border how to reach the second.
    start_screen();
    EXPECT_EQ(search("", {PC_F1, LOOK, PC_ESC, '1', '2', PC_ENTER}), 12);
    EXPECT_NE(seen[23].find("[ PgDn: what else can be typed ]"), std::string::npos) << seen[23];
}

TEST_F(SubjectSearch, BlankLineReusesTheLastKeys) {
    EXPECT_EQ(search("Mary Smith\r", {PC_ESC}), -1);
    start_screen();
    EXPECT_EQ(search("   \r", {NOTE_NO, NOTE_NO, LOOK, ' '}), -1);
    EXPECT_EQ(offered, (std::vector<int>{2, 7}));
    // Before any search the keys are empty and nobody matches.
    surname_key[0] = first_name_key[0] = 0;
    start_screen();
    EXPECT_EQ(search("   \r", {LOOK, ' '}), -1);
    EXPECT_TRUE(seen_has("No matching entries found in 12 records."));
}

TEST_F(SubjectSearch, OfferAboveTheLastRowOfAShrunkFamilyWindow) {
    EXPECT_EQ(search("Taylor\r", {LOOK, PC_ESC}), -1);
    ASSERT_EQ(seen.size(), 25u);
    EXPECT_EQ(seen[22].substr(26, 24), "Use this subject? (y/n) ");
    start_screen();
    EXPECT_EQ(search("Taylor\r", {LOOK, 'n', LOOK, ' '}), -1);
    ASSERT_EQ(seen.size(), 25u);
    EXPECT_EQ(box_last_row, 11);
    // Five spouses leave the family window rows 10 to 23: interior rows 0 to 11.
    EXPECT_EQ(text_at(22, 21, 36), "No more matching entries found. 1/12");
}

TEST_F(SubjectSearch, SplitWordsKeepsFiveWordsOfTwentyFiveCharacters) {
    split_words("  John   Q  Public ");
    ASSERT_EQ(word_count, 3);
    EXPECT_STREQ(name_words[0], "John");
    EXPECT_STREQ(name_words[2], "Public");
    split_words("a b c d e f g");
    ASSERT_EQ(word_count, 5);
    EXPECT_STREQ(name_words[4], "e");
    split_words("Abcdefghijklmnopqrstuvwxyz0123 x");
    ASSERT_EQ(word_count, 2);
    EXPECT_STREQ(name_words[0], "Abcdefghijklmnopqrstuvwxy");
    EXPECT_STREQ(name_words[1], "x");
    split_words("   ");
    EXPECT_EQ(word_count, 0);
}

TEST_F(SubjectSearch, NameLineLimitsAndBackspace) {
    win_activate(family_window);
    char line[NAME_LINE_SIZE];
    headless_keys({PC_BACKSPACE});
    headless_type("ab");
    headless_keys({PC_BACKSPACE, 'c', PC_ENTER});
    win_goto(0, 0);
    EXPECT_EQ(read_subject_name(line, NAME_LINE_MAX), 0);
    EXPECT_STREQ(line, "ac");
    EXPECT_EQ(text_at(frow(0), 1, 3), "ac ");
    EXPECT_EQ(kit_error, 0);

    headless_type(std::string(45, 'x').append("\r").c_str());
    win_goto(1, 0);
    EXPECT_EQ(read_subject_name(line, NAME_LINE_MAX), 0);
    EXPECT_EQ(std::string(line), std::string(40, 'x'));
    EXPECT_EQ(text_at(frow(1), 1, 41), std::string(40, 'x') + " ");

    esc_enabled = 1;
    headless_type("abc\x1b");
    EXPECT_EQ(read_subject_name(line, NAME_LINE_MAX), 1);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(kit_error, 1);

    headless_start();
    EXPECT_EQ(read_subject_name(line, NAME_LINE_MAX), 4);
    EXPECT_EQ(kit_error, 4);
}

// Fixtures of their own: a database with nobody in it, and one with more
// last names than the list takes.
class SubjectSearchDatabase : public SubjectSearch {
protected:
    void SetUp() override { GedcomDrive::SetUp(); }
};

TEST_F(SubjectSearchDatabase, EmptyDatabaseOffersNobody) {
    convert("0 HEAD\n0 TRLR\n");
    start_screen();
    EXPECT_EQ(search("\r", {LOOK, ' '}), -1);
    EXPECT_TRUE(seen_has("No matching entries found in 0 records."));
}

TEST_F(SubjectSearchDatabase, LastNameListTakesTheFirst2000) {
    std::string ged = "0 HEAD\n";
    char buf[80];
    for (int i = 1; i <= 2001; ++i) {
        std::snprintf(buf, sizeof buf, "0 @I%d@ INDI\n1 NAME A /N%04d/\n", i, i);
        ged += buf;
    }
    convert(ged + "0 TRLR\n");
    start_screen();
    EXPECT_EQ(search("", {PC_F2, PC_END, LOOK, PC_ESC, PC_ESC}), -2);
    EXPECT_TRUE(seen_has("[ Last names - 2000 ]"));
    EXPECT_TRUE(seen_has("N2000")) << "the last entry of the list";
    EXPECT_FALSE(seen_has("N2001"));
}

// Beyond the Metaphone keys: names that sound alike by Soundex, compound
// last names found by any of their words, and a year after the name. Three
// John Smiths (born 1850, 1880, without a date), a Smyth christened 1852, a
// Smithe born 1900, a Mary Smith born about 1847 and Leonard de la Rue.
class SubjectSearchBeyond : public SubjectSearchDatabase {
protected:
    void SetUp() override {
        SubjectSearchDatabase::SetUp();
        convert(
            "0 HEAD\n"
            "0 @I1@ INDI\n1 NAME John /Smith/\n1 BIRT\n2 DATE 1850\n"
            "0 @I2@ INDI\n1 NAME John /Smith/\n1 BIRT\n2 DATE 12 MAR 1880\n"
            "0 @I3@ INDI\n1 NAME John /Smith/\n"
            "0 @I4@ INDI\n1 NAME John /Smyth/\n1 CHR\n2 DATE 1852\n"
            "0 @I5@ INDI\n1 NAME Leonard /de la Rue/\n"
            "0 @I6@ INDI\n1 NAME Mary /Smith/\n1 BIRT\n2 DATE ABT 1847\n"
            "0 @I7@ INDI\n1 NAME Jon /Smithe/\n1 BIRT\n2 DATE 1900\n"
            "0 @I8@ INDI\n1 NAME Ann /Rule/\n"
            "0 TRLR\n");
        start_screen();
    }
};

TEST_F(SubjectSearchBeyond, WhatEachLineOffersInOrder) {
    struct Case {
        const char* line;
        std::vector<int> offered;
    };
    const Case cases[] = {
        {"Smith", {1, 2, 3, 6, 7, 4}},  // SMYTH sounds alike: after the Smiths
        {"John Smith", {1, 2, 3, 7, 4}},
        {"John Smith 1850", {1, 3, 4}},  // within 5 years, then without a year, then alike
        {"Smith 1848", {1, 6, 3, 4}},    // "ABT 1847" has its year too
        {"Smith 1700", {3}},
        {"Rue", {5}},
        {"de la Rue", {5}},
        {"De La Rue", {5}},
        {"Leonard Rue", {5}},
        {"Leonard de la Rue", {5}},
        {"Ann de la Rue", {}},
        {"Rule", {8}},
    };
    for (const Case& c : cases) expect_offers(c.line, c.offered, 8);
}

TEST_F(SubjectSearchBeyond, SoundsAlikeIsMarkedAfterTheName) {
    EXPECT_EQ(search("John Smith\r", {NOTE_NO, NOTE_NO, NOTE_NO, NOTE_NO, LOOK, NOTE_NO, ' '}), -1);
    EXPECT_EQ(offered, (std::vector<int>{1, 2, 3, 7, 4}));
    // The look before the fifth answer: SMYTH on offer, marked.
    EXPECT_EQ(seen[frow(11)].substr(26, 27), "John Smyth (sounds alike)  ");
    EXPECT_EQ(seen[frow(12)].substr(26, 24), "Use this subject? (y/n) ");
    EXPECT_EQ(text_at(frow(11), 1, 78), std::string(78, ' ')) << "the mark goes with the answer";
    // Accepting a person that sounds alike returns it like any other.
    start_screen();
    EXPECT_EQ(search("Smith\r", {'n', 'n', 'n', 'n', 'n', 'y'}), 4);
    // A navigation key there walks every person on from it.
    start_screen();
    EXPECT_EQ(search("Smith\r", {'n', 'n', 'n', 'n', 'n', NOTE_PGDN, NOTE_YES}), 5);
    EXPECT_EQ(offered, (std::vector<int>{4, 5}));
}

TEST_F(SubjectSearchDatabase, NamesWithoutTheirAccentsFindTheAccentedOnes) {
    convert(
        "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Michael /Gar\xC3\xA7on/\n0 @I2@ INDI\n1 NAME Hans /Wei\xC3\x9F/\n"
        "0 @I3@ INDI\n1 NAME Michael /Garner/\n0 TRLR\n");
    start_screen();
    EXPECT_EQ(search("Michael Garcon\r", {LOOK, 'y'}), 1);
    EXPECT_TRUE(seen_has("SUBJECT: Michael Gar\x87on")) << "shown with its accent";
    start_screen();
    EXPECT_EQ(search("Weiss\r", {'y'}), 2);
    start_screen();
    EXPECT_EQ(search("Hans Wei\xE1\r", {'y'}), 2) << "typed with the accent too";
}

// The demo family's compound last name, by any of its words.
class SubjectSearchDemo : public SubjectSearchDatabase {
protected:
    void SetUp() override {
        SubjectSearchDatabase::SetUp();
        convert_demo();
        start_screen();
    }
};

TEST_F(SubjectSearchDemo, RueFindsLeonardDeLaRue) {
    for (const char* line : {"Rue\r", "de la Rue\r", "Leonard Rue\r", "Leonard de la Rue\r"}) {
        SCOPED_TRACE(line);
        start_screen();
        EXPECT_EQ(search(line, {NOTE_YES}), 43);
        ASSERT_EQ(offered.size(), 1u);
        EXPECT_EQ(std::string(subject_given) + " " + subject_surname, "Leonard de la Rue");
    }
}

// A person kept for after the walk comes back with the id its index key
// gives, also one above 32767 (a damaged or foreign index).
TEST_F(SubjectSearchDatabase, KeptCandidateKeepsALargeId) {
    convert(
        "0 HEAD\n"
        "0 @I1@ INDI\n1 NAME John /Smith/\n"
        "0 @I2@ INDI\n1 NAME John /Smyth/\n"
        "0 TRLR\n");
    index_entry e{};
    std::snprintf(e.key, sizeof e.key, "2");
    ASSERT_EQ(index_find(&e, &ind_index), 1);
    ASSERT_EQ(index_delete(&e, &ind_index), 1);
    std::snprintf(e.key, sizeof e.key, "65535");
    ASSERT_EQ(index_add(&e, &ind_index), 1);
    start_screen();
    EXPECT_EQ(search("Smith\r", {NOTE_NO, NOTE_NO, LOOK, ' '}), -1);
    EXPECT_EQ(offered, (std::vector<int>{1, 65535}));
}

// More different last names in one walk than the search keeps in mind at a
// time: the Smiths before and after all of them are still found, in order.
TEST_F(SubjectSearchDatabase, WalkPastManyDifferentLastNames) {
    constexpr int others = 5000;
    std::string ged = "0 HEAD\n0 @I1@ INDI\n1 NAME John /Smith/\n";
    char buf[80];
    for (int i = 2; i <= others + 1; ++i) {
        std::snprintf(buf, sizeof buf, "0 @I%d@ INDI\n1 NAME A /N%04d/\n", i, i);
        ged += buf;
    }
    std::snprintf(buf, sizeof buf, "0 @I%d@ INDI\n1 NAME Mary /Smith/\n", others + 2);
    convert(ged + buf + "0 TRLR\n");
    start_screen();
    EXPECT_EQ(search("Smith\r", {NOTE_NO, NOTE_NO, LOOK, ' '}), -1);
    EXPECT_EQ(offered, (std::vector<int>{1, others + 2}));
    EXPECT_EQ(records_read, others + 2);
}

// A last name that begins with a mark, not a letter, is coded by its letters
// as every other one is, and sounds alike to the same name typed without it.
TEST_F(SubjectSearchDatabase, LastNameBeginningWithAMarkSoundsAlike) {
    convert("0 HEAD\n0 @I1@ INDI\n1 NAME Gerard /'t Hooft/\n0 @I2@ INDI\n1 NAME Ann /Tuft/\n0 TRLR\n");
    start_screen();
    EXPECT_EQ(search("Thooft\r", {LOOK, NOTE_NO, NOTE_NO, ' '}), -1);
    EXPECT_EQ(offered, (std::vector<int>{1, 2}));
    EXPECT_TRUE(seen_has("Gerard 't Hooft (sounds alike)"));
}

// A name typed in another script is typed as its romanised letters, the
// letters its index keys were made from.
class TypedNameSearch : public SubjectSearch {
protected:
    void SetUp() override {
        GedcomDrive::SetUp();
        convert(
            "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME John /Smith/\n0 @I2@ INDI\n1 NAME Ivan /Popov/\n"
            "0 @I3@ INDI\n1 NAME J\xc3\xbcrgen /M\xc3\xbcller/\n0 TRLR\n");
        start_screen();
    }
};

TEST_F(TypedNameSearch, CyrillicTypedFindsTheRomanisedName) {
    EXPECT_EQ(search("Попов\r", {}), OUT_OF_KEYS);
    EXPECT_EQ(text_at(frow(5), 11, prompt.size() + 5), prompt + "Popov");
    EXPECT_EQ(text_at(1, 1, 19), "SUBJECT: Ivan Popov");
    start_screen();
    EXPECT_EQ(search("Иван Попов\r", {'y'}), 2);
}

// A letter the PC set has (ü) is typed as itself, not dropped: "Müller"
// finds Jürgen Müller, as "Muller" does.
TEST_F(TypedNameSearch, AnAccentedLetterTypedIsKept) {
    EXPECT_EQ(search("J\xc3\xbcrgen M\xc3\xbcller\r", {'y'}), 3);
    EXPECT_EQ(text_at(frow(5), 11, prompt.size() + 13), prompt + "J\x81rgen M\x81ller");
    start_screen();
    EXPECT_EQ(search("Muller\r", {'y'}), 3);
}

// Finding anyone: given names alone (persons without a last name among
// them), ranges of years, and the list of every match. Two Smiths, a Smyth
// who sounds alike, two persons with no last name, a Virginia Dare of 1587
// and a Jones.
class SubjectSearchFind : public SubjectSearchDatabase {
protected:
    void TearDown() override {
        lives_close();
        SubjectSearchDatabase::TearDown();
    }
    // Converted as the program converts, with the store of whole lives that
    // the places are read from.
    void convert_with_lives(const std::string& text) {
        write_host("F.GED", text);
        ASSERT_EQ(dos_chdir("C:\\"), 0);
        ASSERT_TRUE(convert_staged("C:\\F.GED", "F0"));
        ASSERT_EQ(dos_chdir("F0"), 0);
        ASSERT_EQ(database_open_files(), 0);
    }
    void SetUp() override {
        SubjectSearchDatabase::SetUp();
        convert_with_lives(
            "0 HEAD\n"
            "0 @I1@ INDI\n1 NAME John /Smith/\n1 BIRT\n2 DATE 1850\n2 PLAC Dublin, Ireland\n1 DEAT\n2 DATE 1920\n"
            "0 @I2@ INDI\n1 NAME Mary Anne /Smith/\n1 BIRT\n2 DATE 1845\n2 PLAC Cork, Ireland\n"
            "0 @I3@ INDI\n1 NAME Virginia\n1 CHR\n2 DATE 3 MAY 1842\n"
            "0 @I4@ INDI\n1 NAME Virginia /Dare/\n1 BIRT\n2 DATE 1587\n"
            "0 @I5@ INDI\n1 NAME Mary Anne\n"
            "0 @I6@ INDI\n1 NAME Jon /Smyth/\n1 BIRT\n2 DATE 1855\n1 RESI\n2 PLAC Dublin\n"
            "0 @I7@ INDI\n1 NAME Peter /Jones/\n1 BIRT\n2 DATE 1900\n"
            "0 TRLR\n");
        start_screen();
    }
};

TEST_F(SubjectSearchFind, WhatEachLineOffersInOrder) {
    struct Case {
        const char* line;
        std::vector<int> offered;
    };
    const Case cases[] = {
        {"Virginia", {3, 4}},            // no last name sounds so: the given names
        {"Mary Anne", {2, 5}},           // both given names, in their order
        {"Anne", {}},                    // a second given name alone is no start
        {"Mary Smith", {2}},             // a given name before a last name narrows as before
        {"Smith 1840-1860", {1, 2, 6}},  // within the range; SMYTH sounds alike
        {"Smith 1846-1849", {}},         // a range keeps nobody outside it
        {"1840-1860", {1, 2, 3, 6}},     // a range alone: born or christened in it
        {"1860-1840", {1, 2, 3, 6}},     // either way round
        {"Virginia 1500-1600", {4}},     // given names with a range
        {"Jones", {7}},                  // a last name is not tried as given names
        {"in Dublin", {1, 6}},           // born there, or lived there
        {"Smith in Dublin", {1, 6}},     // SMYTH still sounds alike
        {"in cork ireland", {2}},        // every word, in any case, commas aside
        {"in Ireland", {1, 2}},
        {"in Dub", {}},  // whole words only
        {"John Smith in Cork", {}},
        {"in Dublin 1840-1852", {1}},  // a place and a range together
        {"Mary in Cork", {2}},         // a first name alone is a last name first: none, then given names
    };
    for (const Case& c : cases) expect_offers(c.line, c.offered, 7);
    // A range first is no id, even where a person of that id exists.
    start_screen();
    EXPECT_EQ(search("0001-3000\r", {NOTE_NO, NOTE_YES}), 2) << "not the id 1";
    EXPECT_EQ(offered, (std::vector<int>{1, 2}));
}

TEST_F(SubjectSearchFind, ListOfEveryMatchAtTheQuestion) {
    // L at the first offer: every match in the order of the walk, the one
    // that sounds alike marked and last, the bar on the one on offer.
    EXPECT_EQ(search("Smith\r", {LOOK, 'l', LOOK, PC_ESC, LOOK, 'y'}), 1);
    ASSERT_EQ(seen.size(), static_cast<size_t>(SCREEN_ROWS));
    auto row_of = [](const std::string& text) {
        for (size_t r = 0; r < seen.size(); ++r)
            if (seen[r].find(text) != std::string::npos) return static_cast<int>(r);
        return -1;
    };
    // The look after Esc: the question again, its keys on the bottom line.
    EXPECT_TRUE(seen_has("Use this subject? (y/n)"));
    EXPECT_FALSE(seen_has("[ 3 matches ]"));
    EXPECT_NE(seen[24].find("L-List"), std::string::npos) << seen[24];

    start_screen();
    EXPECT_EQ(search("Smith\r", {'l', LOOK, PC_ESC, 'y'}), 1);
    EXPECT_TRUE(seen_has("[ 3 matches ]"));
    int john = row_of("John Smith  1850-1920  Dublin, Ireland"), mary = row_of("Mary Anne Smith  1845-  Cork, Ireland"),
        jon = row_of("Jon Smyth  1855- (sounds alike)");
    EXPECT_GT(john, 0);
    EXPECT_EQ(mary, john + 1);
    EXPECT_EQ(jon, mary + 1);
    // The bar starts on the person on offer: Enter at once takes that one.
    start_screen();
    EXPECT_EQ(search("Smith\r", {NOTE_NO, 'l', PC_ENTER}), 2);

    // Enter takes the highlighted one at once; letters typed reach a name.
    start_screen();
    EXPECT_EQ(search("Smith\r", {NOTE_NO, 'l', PC_DOWN, PC_ENTER}), 6);
    EXPECT_EQ(subject_id, 6);
    EXPECT_NE(headless_row(24).find("F2-Children"), std::string::npos) << "the browser's hint bar";
    start_screen();
    EXPECT_EQ(search("Smith\r", {'l', 'J', 'o', 'n', PC_ENTER}), 6);
    // Persons found by given names are listed the same way.
    start_screen();
    EXPECT_EQ(search("Virginia\r", {'l', LOOK, PC_END, PC_ENTER}), 4);
    EXPECT_TRUE(seen_has("[ 2 matches ]"));
    EXPECT_TRUE(seen_has("Virginia   1842-"));
}

// Places with letters beyond ASCII: the name line takes plain letters, the
// store holds the places as written.
class SubjectSearchAccentedPlace : public SubjectSearchFind {
protected:
    void SetUp() override {
        SubjectSearchDatabase::SetUp();
        convert_with_lives(
            "0 HEAD\n1 CHAR UTF-8\n"
            "0 @I1@ INDI\n1 NAME Hans /Keller/\n1 BIRT\n2 DATE 1850\n2 PLAC Zürich, Schweiz\n"
            "0 @I2@ INDI\n1 NAME Anna /Keller/\n1 BIRT\n2 DATE 1852\n2 PLAC Rich, Maroc\n"
            "0 @I3@ INDI\n1 NAME Ivan /Popov/\n1 BIRT\n2 DATE 1870\n2 PLAC Москва\n"
            "0 TRLR\n");
        start_screen();
    }
};

TEST_F(SubjectSearchAccentedPlace, PlainLettersMatchThePlaceAsWritten) {
    struct Case {
        const char* line;
        std::vector<int> offered;
    };
    const Case cases[] = {
        {"in Zurich", {1}},
        {"Keller in zurich schweiz", {1}},
        {"in Rich", {2}},  // "Zürich" holds no word "rich"
        {"in Moskva", {3}},
    };
    for (const Case& c : cases) expect_offers(c.line, c.offered, 3);
}
