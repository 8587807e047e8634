// Flows of the shell run headless: the title window, the main menu, help,
// messages and prompts, read back from the screen cells.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/dos/dos.h"
#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "screen_look.h"
#include "shell/shell.h"
#include "ui/ui.h"

namespace {

// Runs the start-up routine until the queued keys run out; false if it ended otherwise.
bool run_until_keys_run_out() {
    try {
        start_up(0, nullptr);
    } catch (const headless_out_of_keys&) { return true; }
    return false;
}

std::string text_at(int row, int col, int len) {
    return headless_row(row).substr(static_cast<size_t>(col), static_cast<size_t>(len));
}

void expect_attr_run(int row, int col, int len, int attr) {
    for (int c = col; c < col + len; ++c) EXPECT_EQ(headless_attr(row, c), attr) << "row " << row << " col " << c;
}

}  // namespace

TEST(ShellStartup, TitleWindowMenuAndHintBar) {
    headless_start();
    ASSERT_TRUE(run_until_keys_run_out());
    // Title window: single border in 23, interior in 30, centred lines in 31.
    EXPECT_EQ(headless_char(0, 0), 218);
    EXPECT_EQ(headless_attr(0, 0), 23);
    EXPECT_EQ(headless_char(23, 79), 217);
    EXPECT_EQ(headless_attr(1, 1), 30);
    EXPECT_EQ(text_at(3, 35, 9), "KINSCRIBE");
    expect_attr_run(3, 35, 9, 31);
    EXPECT_EQ(text_at(4, 34, 11), "version 2.0");
    EXPECT_EQ(text_at(5, 39, 2), "by");
    // Main menu: double border at 10,28 - 19,52, items from interior column 2.
    EXPECT_EQ(headless_char(10, 28), 201);
    EXPECT_EQ(headless_char(19, 52), 188);
    EXPECT_EQ(headless_attr(10, 28), 112);
    const char* items[] = {"View families",       "Show Relationships", "Preview GEDCOM file",
                           "Convert GEDCOM file", "Graphics viewer",    "Quit"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(text_at(12 + i, 31, static_cast<int>(strlen(items[i]))), items[i]);
    // The bar (7) on the first item; the others in 112 with their letter in 117.
    expect_attr_run(12, 31, 13, 7);
    EXPECT_EQ(headless_attr(13, 31), 117);
    expect_attr_run(13, 32, 17, 112);
    EXPECT_EQ(headless_attr(17, 31), 117);
    // Bottom line: the key in 116, its text in 112, the rest light grey.
    EXPECT_EQ(text_at(24, 0, 9), "  F1-Help");
    expect_attr_run(24, 0, 4, 116);
    expect_attr_run(24, 4, 5, 112);
    EXPECT_EQ(headless_attr(24, 40), 0x77);
}

TEST(ShellStartup, SelectionCharactersInEitherCaseAndEscIgnored) {
    // Moving keys leave the menu waiting with the bar on the item; Esc does nothing.
    const struct {
        int key;
        int bar_row;
    } cases[] = {{PC_ESC, 12}, {PC_DOWN, 13}, {PC_END, 17}, {PC_DOWN, 13}};
    for (const auto& c : cases) {
        headless_start();
        headless_keys({c.key});
        ASSERT_TRUE(run_until_keys_run_out()) << c.key;
        EXPECT_EQ(headless_attr(c.bar_row, 31), 7) << c.key;
        EXPECT_EQ(headless_char(10, 28), 201) << "menu still open after " << c.key;
    }
    // A selection character opens its item's first screen at once, Enter not needed.
    std::filesystem::path drive = std::filesystem::temp_directory_path() / ("ks_shell_" + std::to_string(getpid()));
    std::filesystem::create_directories(drive / "FAMILY0");
    dos_reset();
    dos_mount(2, drive.c_str());
    const struct {
        int key;
        const char* prompt;
    } opening[] = {{'v', "[ C:\\*.* ]"},
                   {'V', "[ C:\\*.* ]"},
                   {'s', "[ C:\\*.* ]"},
                   {'S', "[ C:\\*.* ]"},
                   {'p', "Enter letter of drive of GEDCOM file"},
                   {'C', "Enter letter of drive of GEDCOM file"},
                   {'G', "Enter letter of drive of picture file"},
                   {'g', "Enter letter of drive of picture file"}};
    // F10 looks at the screen while the item waits; Esc then leaves it, so
    // the run ends back at the menu.
    for (const auto& c : opening) {
        headless_start();
        screen_look::seen.clear();
        key_hot_set(PC_F10, screen_look::look, 0);
        headless_keys({c.key, PC_F10, PC_ESC});
        ASSERT_TRUE(run_until_keys_run_out()) << c.key;
        EXPECT_TRUE(screen_look::seen_has(c.prompt)) << c.prompt;
        EXPECT_EQ(headless_char(10, 28), 201) << "back at the menu after " << c.key;
    }
    dos_reset();
    std::filesystem::remove_all(drive);
}

TEST(ShellStartup, QuitWritesClosingNoticeAndExitsZero) {
    for (int key : {'q', 'Q'}) {
        headless_start();
        headless_keys({key});
        int status = -1;
        try {
            start_up(0, nullptr);
        } catch (const headless_exit& e) { status = e.status; }
        EXPECT_EQ(status, 0);
        std::string out = headless_stdout();
        EXPECT_EQ(out.rfind("\n\n\n\nappreciated.\n\nChecks may be sent to:\n\n     ", 0), 0u) << out;
        EXPECT_NE(out.find("\n\nThank you.\n\n"), std::string::npos);
        // The screen was cleared in bright white on black.
        EXPECT_EQ(headless_attr(10, 28), 15);
        EXPECT_EQ(headless_char(10, 28), ' ');
    }
}

TEST(ShellStartup, LeftAndRightEndWithoutClosingNotice) {
    for (auto [key, status] : {std::pair{PC_LEFT, MENU_LEFT}, std::pair{PC_RIGHT, MENU_RIGHT}}) {
        headless_start();
        headless_keys({key});
        EXPECT_EQ(start_up(0, nullptr), status);
        EXPECT_EQ(headless_stdout(), "");
        EXPECT_EQ(headless_char(0, 0), 218) << "title window stays";
    }
    EXPECT_EQ(MENU_LEFT, 32766);
    EXPECT_EQ(MENU_RIGHT, 32767);
}

TEST(ShellHelp, MainHelpClosesOnlyOnEscAndRestoresTheScreen) {
    headless_start();
    ASSERT_TRUE(run_until_keys_run_out());
    screen_snapshot before;
    screen_save(&before);

    headless_start();
    headless_keys({PC_F1, PC_ENTER, 'x', ' '});
    ASSERT_TRUE(run_until_keys_run_out());
    EXPECT_EQ(text_at(2, 31, 18), "[ KINSCRIBE HELP ]");
    EXPECT_EQ(headless_attr(2, 31), 3);
    EXPECT_EQ(headless_char(2, 3), 201);
    EXPECT_EQ(headless_attr(5, 10), 48);
    EXPECT_EQ(text_at(3, 29, 21), "Welcome to Kinscribe!");
    EXPECT_EQ(text_at(5, 4, 20), "   From this menu, c");
    EXPECT_EQ(text_at(22, 4, 46), " note if you have any problems or suggestions.");

    headless_start();
    headless_keys({PC_F1, PC_ENTER, PC_ESC});
    ASSERT_TRUE(run_until_keys_run_out());
    EXPECT_EQ(std::memcmp(before.cells, screen_buf, sizeof screen_buf), 0);
}

TEST(ShellHelp, HelpsClosedByAnyKeyAndEscOnly) {
    struct {
        void (*help)();
        int key;
        bool closes;
    } cases[] = {{browser_help, PC_ENTER, false}, {browser_help, PC_ESC, true},  {name_entry_help, 'a', true},
                 {name_entry_help, PC_ESC, true}, {detail_help, PC_ENTER, true}, {main_help, 'a', false}};
    for (const auto& c : cases) {
        headless_start();
        headless_keys({c.key});
        bool closed = true;
        try {
            c.help();
        } catch (const headless_out_of_keys&) { closed = false; }
        EXPECT_EQ(closed, c.closes);
        if (closed) { EXPECT_EQ(headless_char(2, 3), ' '); }
    }
}

TEST(ShellMessages, SorryBoxGeometryAndTypedAheadKey) {
    headless_start();
    headless_keys({'a', HEADLESS_WAIT});
    EXPECT_THROW(sorry_box("X"), headless_out_of_keys) << "a key typed before the box must not close it";
    // Width 4 from column 38: rows 20 to 22, columns 38 to 42.
    EXPECT_EQ(headless_char(20, 38), 218);
    EXPECT_EQ(headless_char(20, 42), 191);
    EXPECT_EQ(headless_char(22, 42), 217);
    EXPECT_EQ(headless_attr(20, 38), 79);
    EXPECT_EQ(headless_char(21, 40), 'X');
    EXPECT_EQ(headless_attr(21, 40), 78);

    headless_start();
    headless_keys({'a', HEADLESS_WAIT, 'b'});
    EXPECT_EQ(sorry_box("A longer message"), 0);
    EXPECT_EQ(headless_char(20, 31), ' ') << "box closed";
    EXPECT_EQ(headless_keys_left(), 0);

    // A text wider than the screen (a command's message) is cut to fit: columns 1 to 79.
    headless_start();
    headless_keys({});
    EXPECT_THROW(sorry_box(std::string(100, 'w').c_str()), headless_out_of_keys);
    EXPECT_EQ(headless_char(20, 1), 218);
    EXPECT_EQ(headless_char(20, 79), 191);
    EXPECT_EQ(headless_row(21).substr(1, 79), "\xB3 " + std::string(75, 'w') + " \xB3");
}

TEST(ShellMessages, AskYesNoAnswers) {
    constexpr int NONE = -1;  // ask_yes_no itself: Enter is no answer
    const struct {
        std::initializer_list<int> keys;
        int nav;
        int default_answer;
        int result;
        char echo;
    } cases[] = {
        {{PC_ENTER, 'x', 'y'}, 0, NONE, 1, 'y'},
        {{'N'}, 0, NONE, 0, 'N'},
        {{PC_ESC}, 1, NONE, -1, ' '},
        {{PC_PGDN, 'n'}, 0, NONE, 0, 'n'},
        {{PC_PGDN}, 1, NONE, -81, ' '},
        {{PC_HOME}, 1, NONE, -71, ' '},
        {{PC_END}, 1, NONE, -79, ' '},
        {{PC_PGUP}, 1, NONE, -73, ' '},
        // A question that shows its default in capitals takes it on Enter.
        {{PC_ENTER}, 0, 0, 0, 'N'},
        {{PC_ENTER}, 0, 1, 1, 'Y'},
        {{'x', 'y'}, 0, 0, 1, 'y'},
        {{PC_ESC}, 0, 0, -1, ' '},
    };
    for (const auto& c : cases) {
        headless_start();
        headless_keys(c.keys);
        win_open(5, 5, 10, 40, 0, 112, 112);
        win_puts("Question? ");
        EXPECT_EQ(c.default_answer == NONE ? ask_yes_no(c.nav) : ask_yes_no_default(c.nav, c.default_answer), c.result);
        EXPECT_EQ(headless_char(6, 16), c.echo);
    }
}

TEST(ShellMessages, BottomLineCentred) {
    headless_start();
    show_bottom_line("12345678901234567890");
    EXPECT_EQ(headless_row(24).find('1'), 29u);
    EXPECT_EQ(headless_attr(24, 29), 112);

    show_bottom_line("");
    EXPECT_EQ(headless_row(24), std::string(80, ' '));

    std::string long_text(90, 'z');
    show_bottom_line(long_text.c_str());
    EXPECT_EQ(headless_row(24), std::string(80, 'z'));
}

TEST(ShellMessages, HintBarsAndTheirBindings) {
    headless_start();
    hint_bar_browser();
    EXPECT_EQ(headless_row(24).substr(0, 79),
              "  F1-Help F2-Children F3-Siblings F4-Uncles F5-Detail F6-Print ESC-New Subject ");
    EXPECT_EQ(headless_attr(24, 10), 116);
    EXPECT_EQ(headless_attr(24, 12), 112);
    // With the name-entry bar F1 runs its help inside the key read; the
    // browser bar removes the binding, so F1 reaches the caller.
    hint_bar_name_entry();
    EXPECT_EQ(headless_row(24).substr(0, 44), "  F1-Help  F2-Family names  F3-Database  ESC");
    headless_keys({PC_F1, 'a', 'z'});
    EXPECT_EQ(key_get(), 'z');
    hint_bar_browser();
    headless_keys({PC_F1});
    EXPECT_EQ(key_get(), PC_F1);
}
