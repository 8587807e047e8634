// The GEDCOM reader from the main menu, headless with queued keys: the drive
// prompt, the chooser, the database directory, the counters and the preview's
// list; and opening a database directory with its last-name rebuild.
#include "gedcom_text.h"
#include "screen_look.h"
#include "small_disk.h"
#include "test_gedcom_support.h"

#include <cstring>
#include <utility>

#include "choose/choose.h"
#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "shell/shell.h"
#include "ui/ui.h"

namespace {

// Three persons, one family and two distinct last names (Smith twice, Jones once): the tests that
// expect "Individuals:  3", "Families:     1", "Family names: 2" or 3 * INDIV_REC_SIZE bytes take
// their numbers from here, so a change to this text changes them too.
const char* const smith_ged =
    "0 HEAD\r\n0 @I1@ INDI\r\n1 NAME John /Smith/\r\n1 FAMS @F1@\r\n0 @I2@ INDI\r\n1 NAME Mary /Jones/\r\n"
    "1 FAMS @F1@\r\n0 @I3@ INDI\r\n1 NAME Ann /Smith/\r\n1 FAMC @F1@\r\n"
    "0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n1 CHIL @I3@\r\n0 TRLR\r\n";

// Runs the program from its start-up until the queued keys run out; false if it ended otherwise.
bool run_menu(std::initializer_list<int> keys) {
    headless_start();
    headless_keys(keys);
    try {
        // Running out of keys leaves start_up by an exception at the moment it asks for one more,
        // so the screen stays as the user would see it at that point, and the tests read it there.
        // Keys left out at the end of a list are therefore a way to stop at a prompt.
        start_up(0, nullptr);
    } catch (const headless_out_of_keys&) { return true; }
    return false;
}

// The result is shorter than len when the row ends first, and a col beyond the row's end throws
// std::out_of_range, so a wrong column shows as a mismatch or an exception.
std::string text_at(int row, int col, size_t len) { return headless_row(row).substr(static_cast<size_t>(col), len); }
// Each row is searched by itself: a text that runs over two rows is not found, and a match counts
// wherever it stands.
bool screen_has(const std::string& text) {
    for (int r = 0; r < SCREEN_ROWS; ++r)
        if (headless_row(r).find(text) != std::string::npos) return true;
    return false;
}
bool main_menu_shown() { return text_at(14, 31, 19) == "Preview GEDCOM file" && headless_char(10, 28) == 201; }
// The reader's window: rows 8 to 20, columns 15 to 65; interior from row 9, column 16.
bool reader_window_shown() { return headless_char(8, 15) == 213 && headless_char(20, 65) == 190; }
const std::string prompt = " Enter letter of drive of GEDCOM file: ";

// Global because a hot key's function takes no arguments; it has to be set before the key that
// runs remove_file_hot is read.
std::string removed_path;
void remove_file_hot() { std::remove(removed_path.c_str()); }

// The screen as a hot key found it.
using screen_look::seen;
using screen_look::seen_has;
constexpr auto look_hot = screen_look::look;

}  // namespace

class GedcomFlow : public GedcomDrive {
protected:
    // Most runs end by an exception in the middle of a prompt or window, so the headless side is
    // started afresh before the base fixture cleans up.
    void TearDown() override {
        headless_start();
        GedcomDrive::TearDown();
    }
};

TEST_F(GedcomFlow, GedcomDrivePromptAsksAgainAndEscReturns) {
    ASSERT_TRUE(run_menu({'c', '1'}));
    EXPECT_TRUE(reader_window_shown());
    // One column more than the prompt is compared: the blank after it is the cell where the 1 was
    // typed.
    EXPECT_EQ(text_at(11, 16, prompt.size() + 1), prompt + " ") << "the prompt again, the 1 cleared";
    EXPECT_TRUE(cursor_visible);
    // Each run_menu starts the program anew, so the keys that led to the prompt are given again
    // before Esc.
    ASSERT_TRUE(run_menu({'c', '1', PC_ESC}));
    EXPECT_FALSE(reader_window_shown());
    EXPECT_TRUE(main_menu_shown());
    EXPECT_EQ(text_at(24, 0, 9), "  F1-Help");
    // The flag is global, so leaving the prompt with Esc must also put it back to 0 for the main
    // menu.
    EXPECT_EQ(esc_enabled, 0);
}

TEST_F(GedcomFlow, GedcomConvertFromTheMainMenu) {
    write_host("SMITH.GED", smith_ged);
    // F9 in the chooser's list looks at the screen, then chooses.
    headless_start();
    // F9 first runs look_hot and is then taken as Enter. The chooser's window is gone once the
    // choice is made, so its screen has to be kept from inside the run. The hot key is set between
    // the start and the keys, which is why run_menu is not used.
    key_hot_set(PC_F9, look_hot, PC_ENTER);
    headless_keys({'c', 'c', PC_F9});
    EXPECT_THROW(start_up(0, nullptr), headless_out_of_keys);
    EXPECT_TRUE(seen_has("[ C:\\*.GED;*.GDZ ]")) << "the chooser on drive C:";
    EXPECT_TRUE(seen_has("SMITH.GED"));
    // From here on the live screen is read, where the run stopped at "press any key"; the two
    // checks above read the copy taken by F9.
    EXPECT_EQ(text_at(8, 16, 28), " [ Reading - C:\\SMITH.GED ] ");
    EXPECT_EQ(text_at(13, 26, 15), "Individuals:  3");
    EXPECT_EQ(text_at(15, 26, 15), "Families:     1");
    EXPECT_EQ(text_at(17, 26, 15), "Family names: 2");
    EXPECT_EQ(text_at(19, 17, 38), "    Finished reading, press any key...");
    EXPECT_EQ(text_at(18, 17, 20), std::string(20, ' ')) << "nothing renumbered, nothing said";
    EXPECT_EQ(host_bytes("SMITH0/indiv.dta").size(), 3u * INDIV_REC_SIZE);
    EXPECT_EQ(index_check_file((root / "SMITH0" / "ind.idx").c_str(), 1), "");
    // The directory chooser restored C:\ as current, and the database was made there.
    ASSERT_TRUE(run_menu({'c', 'c', PC_END, PC_ENTER, 'y', 'x'}));
    // In this second run SMITH0 exists already, so End passes over it to the file, y agrees to
    // overwrite and x answers the final message.
    EXPECT_FALSE(reader_window_shown());
    EXPECT_TRUE(main_menu_shown());
    char cwd[DOS_CWD_SIZE];
    dos_getcwd(cwd, sizeof cwd);
    EXPECT_STREQ(cwd, "C:\\");
}

TEST_F(GedcomFlow, GedcomSameFileTwiceAsksBeforeReplacing) {
    write_host("SMITH.GED", smith_ged);
    // The drive holds only the file at this point, so Enter takes it without moving; later runs
    // need End because directories are listed first.
    ASSERT_TRUE(run_menu({'c', 'c', PC_ENTER, 'x'}));
    EXPECT_TRUE(std::filesystem::is_directory(root / "SMITH0"));
    // The list now holds SMITH0\ first and the file last.
    ASSERT_TRUE(run_menu({'c', 'c', PC_END, PC_ENTER}));
    EXPECT_TRUE(screen_has("  Subdirectory 'SMITH0' already exists!"));
    EXPECT_TRUE(screen_has("       Overwrite current data? "));
    // A fourth person is put in before the trailer, so the size of indiv.dta tells which directory
    // received the new text: 4 records for the new file, 3 for the old one.
    write_host("SMITH.GED", std::string(smith_ged).replace(std::string(smith_ged).find("0 TRLR"), 6,
                                                           "0 @I4@ INDI\r\n1 NAME Extra /Person/\r\n0 TRLR"));
    ASSERT_TRUE(run_menu({'c', 'c', PC_END, PC_ENTER, 'n', 'x'}));
    EXPECT_TRUE(main_menu_shown());
    EXPECT_EQ(host_bytes("SMITH1/indiv.dta").size(), 4u * INDIV_REC_SIZE) << "No makes SMITH1";
    EXPECT_EQ(host_bytes("SMITH0/indiv.dta").size(), 3u * INDIV_REC_SIZE) << "SMITH0 untouched";
    // Now SMITH0\, SMITH1\, SMITH.GED; Yes replaces the data in SMITH0.
    ASSERT_TRUE(run_menu({'c', 'c', PC_END, PC_ENTER, 'y', 'x'}));
    // Four records, not seven: the old data was replaced and not added to.
    EXPECT_EQ(host_bytes("SMITH0/indiv.dta").size(), 4u * INDIV_REC_SIZE);
    EXPECT_EQ(index_check_file((root / "SMITH0" / "ind.idx").c_str(), 1), "");
    EXPECT_FALSE(std::filesystem::exists(root / "SMITH2"));
    // Esc at the question goes back to the drive prompt with nothing made.
    ASSERT_TRUE(run_menu({'c', 'c', PC_END, PC_ENTER, PC_ESC}));
    EXPECT_EQ(text_at(11, 16, prompt.size()), prompt);
    // SMITH0 and SMITH1 are both taken, so SMITH2 would be the next name; its absence shows that
    // Esc came before any directory was made.
    EXPECT_FALSE(std::filesystem::exists(root / "SMITH2"));
}

TEST_F(GedcomFlow, GedcomDirectoryNamesFromLongAndShortFileNames) {
    write_host("ABCDEFGH.GED", smith_ged);
    write_host("ABC.GED", smith_ged);
    // Sorted: ABC.GED first, ABCDEFGH.GED last (after ABC0\ once that is made).
    ASSERT_TRUE(run_menu({'c', 'c', PC_HOME, PC_ENTER}));
    EXPECT_TRUE(std::filesystem::is_directory(root / "ABC0"));
    EXPECT_EQ(text_at(8, 16, 26), " [ Reading - C:\\ABC.GED ] ");
    ASSERT_TRUE(run_menu({'c', 'c', PC_END, PC_ENTER, 'x'}));
    // The digit has to fit in the eight characters of a DOS name, so ABCDEFGH loses its last
    // letter and becomes ABCDEFG0, while the short ABC keeps all its letters and becomes ABC0.
    EXPECT_TRUE(std::filesystem::is_directory(root / "ABCDEFG0"));
    EXPECT_EQ(host_bytes("ABCDEFG0/indiv.dta").size(), 3u * INDIV_REC_SIZE);
}

TEST_F(GedcomFlow, GedcomNoFilesAndUnreadableFileMessages) {
    std::filesystem::create_directories(root / "empty");
    // Drives are numbered from A as 0, so 2 is C: and 3 is D:. The mounted directory is empty,
    // which gives the message about no files; Q: is never mounted and gives the other one.
    ASSERT_EQ(dos_mount(3, (root / "empty").c_str()), 0);
    // An empty drive, and a letter that names no drive at all.
    for (auto [letter, message] :
         {std::pair{'d', " No 'GED' files or subdirectories found."}, std::pair{'q', " Drive Q: is not ready."}}) {
        // Without a further key the run stops while the message is still on the screen; the second
        // run adds x, which has to remove it and bring back the prompt.
        ASSERT_TRUE(run_menu({'c', letter, HEADLESS_WAIT}));
        EXPECT_TRUE(screen_has(message)) << message;
        EXPECT_TRUE(screen_has("[ Sorry ]"));
        ASSERT_TRUE(run_menu({'c', letter, HEADLESS_WAIT, 'x'}));
        EXPECT_FALSE(screen_has("[ Sorry ]"));
        EXPECT_EQ(text_at(11, 16, prompt.size()), prompt) << "back at the drive prompt";
    }

    // The file disappears between the choice and the opening.
    write_host("GONE.GED", smith_ged);
    removed_path = (root / "GONE.GED").string();
    headless_start();
    // F9 deletes the file and is then taken as Enter, so the chooser still lists GONE.GED and
    // returns it, and only the opening finds it missing.
    key_hot_set(PC_F9, remove_file_hot, PC_ENTER);
    headless_keys({'c', 'c', PC_END, PC_F9, HEADLESS_WAIT});
    EXPECT_THROW(start_up(0, nullptr), headless_out_of_keys);
    EXPECT_TRUE(screen_has(" Error opening GED file"));
    // The failed opening must not leave an empty database directory behind.
    EXPECT_FALSE(std::filesystem::exists(root / "GONE0"));
}

TEST_F(GedcomFlow, GedcomFileThatIsNotGedcomIsRefusedWithNothingMade) {
    // The header line is there, but only as the second line: a reader that searched for it further
    // down would accept this file.
    write_host("NOTES.GED", "Shopping list\r\n0 HEAD\r\n");
    // Converting and previewing must both refuse the file, so the same steps are run from either
    // menu entry.
    for (int key : {'c', 'p'}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(run_menu({key, 'c', PC_ENTER, HEADLESS_WAIT}));
        EXPECT_TRUE(screen_has("[ Sorry ]"));
        EXPECT_TRUE(screen_has(" Not a GEDCOM file "));
        ASSERT_TRUE(run_menu({key, 'c', PC_ENTER, HEADLESS_WAIT, 'x'}));
        EXPECT_FALSE(screen_has("[ Sorry ]"));
        EXPECT_EQ(text_at(11, 16, prompt.size()), prompt) << "back at the drive prompt";
        EXPECT_FALSE(screen_has("Individuals:"));
    }
    EXPECT_FALSE(std::filesystem::exists(root / "NOTES0")) << "no directory is made";
}

TEST_F(GedcomFlow, GedcomPreviewFromTheMainMenu) {
    write_host("SMITH.GED", smith_ged);
    // The same start is run three times, each with one key more: to the finished message, to the
    // list of names, and back to the main menu.
    ASSERT_TRUE(run_menu({'p', 'c', PC_ENTER}));
    EXPECT_EQ(text_at(8, 16, 31), " [ Previewing - C:\\SMITH.GED ] ");
    EXPECT_EQ(text_at(11, 26, 20), "Character set: ASCII");
    EXPECT_EQ(text_at(13, 26, 15), "Individuals:  3");
    EXPECT_EQ(text_at(15, 26, 15), "Families:     1");
    EXPECT_EQ(text_at(17, 26, 15), "Family names: 2");
    EXPECT_EQ(text_at(19, 17, 38), "    Finished reading, press any key...");
    EXPECT_FALSE(std::filesystem::exists(root / "SMITH0")) << "a preview writes nothing";
    ASSERT_TRUE(run_menu({'p', 'c', PC_ENTER, 'x'}));
    // The list window: rows 8 to 21, columns 8 to 71, its title centred.
    const std::string title = "[ Previewing last names - 2 ]";
    // The title is centred over 64 columns that start at column 8. It is 29 characters long, so
    // (64 - 29) / 2 = 17 columns are left before it and it begins at column 25.
    EXPECT_EQ(text_at(8, 8 + (64 - static_cast<int>(title.size())) / 2, title.size()), title);
    EXPECT_EQ(headless_attr(8, 40), 112);
    EXPECT_TRUE(screen_has("Jones"));
    // Both names are looked for in the same row, the first of the list, so the smaller column is
    // the earlier place in the order.
    EXPECT_LT(headless_row(9).find("Jones"), headless_row(9).find("Smith")) << "sorted";
    ASSERT_TRUE(run_menu({'p', 'c', PC_ENTER, 'x', PC_ESC}));
    EXPECT_TRUE(main_menu_shown());
    EXPECT_FALSE(reader_window_shown());
    EXPECT_EQ(preview_names, nullptr) << "the list is freed";
}

TEST_F(GedcomFlow, GedcomPreviewOfAFileWithoutLastNames) {
    // A NAME without slashes gives a person but no last name. The list window still opens, with a
    // count of 0, and waits for Esc like any other.
    write_host("NONAME.GED", "0 HEAD\n0 @I1@ INDI\n1 NAME Bess\n0 TRLR\n");
    ASSERT_TRUE(run_menu({'p', 'c', PC_ENTER, 'x'}));
    EXPECT_TRUE(screen_has("[ Previewing last names - 0 ]"));
    ASSERT_TRUE(run_menu({'p', 'c', PC_ENTER, 'x', PC_ESC}));
    EXPECT_TRUE(main_menu_shown());
}

TEST_F(GedcomFlow, GedcomRenumberedRecordsAreReported) {
    // @I0@ and @F0@ both have the number 0 and are given new ones, while @I1@ keeps its 1. Persons
    // and families are counted together, hence 2 records.
    write_host("GRAMPS.GED",
               "0 HEAD\n0 @I0@ INDI\n1 NAME Zero /Null/\n0 @I1@ INDI\n1 NAME One /Null/\n"
               "0 @F0@ FAM\n1 HUSB @I0@\n0 TRLR\n");
    ASSERT_TRUE(run_menu({'c', 'c', PC_ENTER}));
    EXPECT_EQ(text_at(18, 17, 35), "    2 records given new numbers.   ");
    EXPECT_EQ(text_at(19, 17, 38), "    Finished reading, press any key...");
}

TEST_F(GedcomFlow, GedcomWhatWasNotKeptIsSaidOneRowEach) {
    // The given names are 32 characters long, more than their field holds, which makes the one
    // name that was cut; the number 0 of @I0@ makes the one renumbered record.
    std::string text = "0 HEAD\n0 @I0@ INDI\n1 NAME Abcdefghij Klmnopqrst Uvwxyzabcd /Long/\n";
    for (int f = 1; f <= 6; ++f) text += "1 FAMS @F" + std::to_string(f) + "@\n";
    for (int f = 1; f <= 2; ++f) {
        text += "0 @F" + std::to_string(f) + "@ FAM\n";
        // The first family gets 17 children and the second 18, both above 15. The links lead to
        // persons the file does not have, so the counter still shows one individual.
        for (int c = 1; c <= 16 + f; ++c) text += "1 CHIL @I" + std::to_string(c) + "@\n";
    }
    // These lines follow the last CHIL line and so belong to family 2 alone: three spouses where
    // two fit, hence one family and one spouse not kept.
    text += "1 HUSB @I1@\n1 WIFE @I2@\n1 HUSB @I3@\n";
    write_host("LOSSES.GED", text + "0 TRLR\n");
    ASSERT_TRUE(run_menu({'c', 'c', PC_ENTER}));
    // The window grows to hold every row whole: down to row 23, and wide
    // enough for the longest row.
    const char* const rows[] = {
        "    Wide database: a family of more than 15 children.",
        "    1 record given new numbers.",
        "    1 name was longer than its field and was cut.",
        "    1 family had more than 2 spouses: 1 not kept.",
        "    Finished reading, press any key...",
    };
    // The window's left border is searched for, not assumed, because its column moves as the
    // window widens for the longest row.
    int left = -1;
    for (int c = 0; c < SCREEN_COLS; ++c)
        if (headless_char(8, c) == 213) {
            left = c;
            break;
        }
    ASSERT_GE(left, 0);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i]);
        std::string want = rows[i];
        EXPECT_EQ(text_at(18 + i, left + 2, want.size()), want);
        // Starts just after the text and passes over the blanks that pad the row; the next
        // character must be the border, so a text that overwrote it or ran past it fails.
        int right = left + 2 + static_cast<int>(want.size());
        while (right < SCREEN_COLS && headless_char(18 + i, right) == ' ') ++right;
        EXPECT_EQ(headless_char(18 + i, right), 179) << "the row ends inside the window";
    }
    EXPECT_EQ(headless_char(23, left), 212) << "the bottom border";
    // The counters keep their distance from the border: 11 columns, as in the usual window, where
    // the border is at 15 and the counters are at 26.
    EXPECT_EQ(text_at(13, left + 11, 16), "Individuals:  1 ");
}

TEST_F(GedcomFlow, GedcomCharacterSetFoundIsShown) {
    // The three unreadable characters are FF, FE and the C3 before the slash, which begins a
    // two-byte character that never gets its second byte. The byte order mark is a literal of its
    // own because a hex escape would take in the 0 that follows.
    write_host("UTF8.GED",
               "\xEF\xBB\xBF"
               "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Michael /Gar\xC3\xA7on/\n"
               "0 @I2@ INDI\n1 NAME Bad\xFF\xFE /Bytes\xC3/\n0 TRLR\n");
    for (int key : {'p', 'c'}) {  // preview first: the conversion's directory comes first in the list
        SCOPED_TRACE(key);
        ASSERT_TRUE(run_menu({key, 'c', PC_ENTER}));
        const std::string row = "Character set: UTF-8, 3 characters unreadable";
        std::string shown = headless_row(11);
        // The row's column is looked up because the window widens to fit it; one blank and then
        // the border must follow the text.
        size_t at = shown.find(row);
        ASSERT_NE(at, std::string::npos) << shown;
        EXPECT_EQ(headless_char(11, static_cast<int>(at + row.size() + 1)), 179) << "the window fits the row";
        EXPECT_TRUE(screen_has("Family names: 2"));
    }
    EXPECT_NE(host_bytes("UTF80/indiv.dta").find("Michael"), std::string::npos);
    // C3 A7 in the file is the character U+00E7, which the record holds as the single byte 87, its
    // place in the DOS code page 437.
    EXPECT_NE(host_bytes("UTF80/indiv.dta").find("Gar\x87on"), std::string::npos);
}

TEST_F(GedcomFlow, GedcomCharacterSetSettledByALatinByteIsNamedWhole) {
    for (const char* header : {"0 HEAD\r\n", "0 HEAD\r\n1 CHAR ASCII\r\n"}) {
        SCOPED_TRACE(header);
        // E9 followed by a blank is neither ASCII nor valid UTF-8, so the byte settles the set
        // even where the header says ASCII. Previews make no directory, so Enter finds the file
        // first in both rounds.
        write_host("LATIN.GED", std::string(header) + "0 @I1@ INDI\r\n1 NAME Ren\xE9 /Roy/\r\n0 TRLR\r\n");
        ASSERT_TRUE(run_menu({'p', 'c', PC_ENTER}));
        // The reader's window interior, columns 16 to 64, from the set's column on.
        EXPECT_EQ(text_at(11, 26, 39), "Character set: ANSI" + std::string(20, ' '));
    }
}

// A disk that fills during a conversion, while the records are read (a large
// file) or only when the record files are closed (a small one): the reader
// says so instead of "Finished reading", and no half-made database is left.
TEST_F(GedcomFlow, GedcomFullDiskMakesNoDatabase) {
    const struct { int persons, disk_kib; } cases[] = {{1500, 96}, {12, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.persons);
        small_disk disk;
        // Where the small disk cannot be mounted the test is skipped, with the reason, and not
        // failed.
        if (!disk.mount_kib(c.disk_kib)) GTEST_SKIP() << disk.why_not;
        std::string records;
        for (int i = 1; i <= c.persons; ++i)
            records +=
                gedcom_text::indi(i, "Given" + std::to_string(i) + " /Name" + std::to_string(i % 300) + "/", 'M');
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // the disk before the program opens it.
        std::ofstream(disk.dir / "BIG.GED", std::ios::binary) << gedcom_text::gedcom(records);
        // The database is made in the current directory: C:\ on the small disk.
        ASSERT_EQ(dos_mount(2, disk.dir.c_str()), 0);
        ASSERT_TRUE(run_menu({'c', 'c', PC_ENTER}));
        EXPECT_EQ(text_at(18, 17, 29), " Not enough room on the disk:");
        EXPECT_EQ(text_at(19, 17, 44), " the database was not made. Press any key...");
        EXPECT_FALSE(screen_has("Finished reading"));
        EXPECT_FALSE(std::filesystem::exists(disk.dir / "BIG0")) << "the half-made directory is removed";
        // Enter alone finds the file again because no BIG0 is left to be listed before it; this
        // time x answers the message and the main menu must come back.
        ASSERT_TRUE(run_menu({'c', 'c', PC_ENTER, 'x'}));
        EXPECT_TRUE(main_menu_shown());
        // C: goes back to the fixture's directory before disk leaves its scope at the end of the
        // round.
        ASSERT_EQ(dos_mount(2, root.c_str()), 0);
    }
}

TEST_F(GedcomFlow, GedcomOpenDatabaseRebuildsMissingLastNames) {
    write_host("SMITH.GED", smith_ged);
    ASSERT_TRUE(run_menu({'c', 'c', PC_ENTER, 'x'}));
    // Only the last-name index is removed; the records and the other indexes stay, so opening the
    // directory has to rebuild that one file from them.
    std::filesystem::remove(root / "SMITH0" / "lnames.idx");
    headless_start();
    headless_keys({PC_ENTER});
    EXPECT_THROW(open_chosen_database(), headless_out_of_keys);
    // The rebuild's window: rows 8 to 15, columns 20 to 60.
    EXPECT_TRUE(screen_has("  Building last name index."));
    EXPECT_EQ(text_at(12, 24, 15), "Family names: 2");
    EXPECT_TRUE(screen_has(" Done! Press any key..."));
    database_close_files();
    dos_chdir("C:\\");

    std::filesystem::remove(root / "SMITH0" / "lnames.idx");
    headless_start();
    headless_keys({PC_ENTER, 'x'});
    // With x to answer the message the call returns 0, and the database's directory is then the
    // current one until close_database goes back.
    ASSERT_EQ(open_chosen_database(), 0);
    char cwd[DOS_CWD_SIZE];
    dos_getcwd(cwd, sizeof cwd);
    EXPECT_STREQ(cwd, "C:\\SMITH0");
    EXPECT_EQ(given(3), "Ann");
    close_database(1);
    dos_getcwd(cwd, sizeof cwd);
    EXPECT_STREQ(cwd, "C:\\");
    EXPECT_EQ(index_check_file((root / "SMITH0" / "lnames.idx").c_str(), 0), "");
}

TEST_F(GedcomFlow, GedcomOpenDatabaseOfADirectoryWithoutFiles) {
    // A root with no subdirectory at all (nothing converted yet) holds no
    // database either: said, not passed over as if no key had been pressed.
    headless_start();
    // No key is queued, so the call has to return by itself: waiting for one would throw and fail
    // the test.
    EXPECT_EQ(open_chosen_database(), -1);
    std::filesystem::create_directories(root / "GEN" / "EMPTY");
    ASSERT_EQ(dos_chdir("GEN"), 0);
    headless_start();
    headless_keys({PC_ENTER});
    EXPECT_EQ(open_chosen_database(), -1);
    char cwd[DOS_CWD_SIZE];
    dos_getcwd(cwd, sizeof cwd);
    EXPECT_STREQ(cwd, "C:\\GEN") << "the previous directory is current again";
    headless_start();
    headless_keys({PC_ESC});
    // Esc is turned on for this call, which then returns -2, a value apart from the -1 for a
    // directory without a database. The flag is global and is cleared again below.
    esc_enabled = 1;
    EXPECT_EQ(open_chosen_database(), -2);
    esc_enabled = 0;
}
