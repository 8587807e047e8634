// The kit's windows and its pick list, headless.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "platform/text.h"
#include "screen_look.h"

namespace {

constexpr int BAR = 15;

// Owns a null-terminated list of strings for the pick list.
struct string_list {
    std::vector<std::string> texts;
    std::vector<char*> ptrs;
    explicit string_list(std::vector<std::string> t) : texts(std::move(t)) {
        for (auto& s : texts) ptrs.push_back(s.data());
        ptrs.push_back(nullptr);
    }
    char** items() { return ptrs.data(); }
};

// 60 entries "A00".."C19" (20 per letter), 6 characters wide.
string_list names() {
    std::vector<std::string> t;
    for (char letter : {'A', 'B', 'C'})
        for (int i = 0; i < 20; ++i)
            t.push_back(std::string(1, letter) + (i < 10 ? "0" : "") + std::to_string(i) + "xyz");
    return string_list(t);
}

// Runs a pick list in a 4-row window 5..10 x 10..39 (interior 28 wide: 3
// columns of 6, gap 2, margin 1; a page of 12) until the keys run out, then
// reports the entry under the bar by its text, "" when none shows.
std::string bar_entry_after(std::initializer_list<int> keys, int initial = 0) {
    headless_start();
    esc_enabled = 1;
    headless_keys(keys);
    string_list list = names();
    try {
        pick_string(5, 10, 10, 39, 0, 112, 112, BAR, list.items(), initial, nullptr);
    } catch (const headless_out_of_keys&) {}
    for (int r = 6; r <= 9; ++r)
        for (int c = 11; c <= 38; ++c)
            if (headless_attr(r, c) == BAR) return headless_row(r).substr(static_cast<size_t>(c), 6);
    return "";
}

std::string first_shown() { return headless_row(6).substr(14, 6); }

}  // namespace

TEST(KitWindows, CloseRestoresWhatLayUnder) {
    headless_start();
    put_char_at(3, 3, 'Q', 0x1F);
    screen_snapshot before;
    screen_save(&before);
    int a = win_open(1, 1, 8, 20, 1, 112, 112);
    win_title("[ A ]", 2, 112);
    win_shadow(7);
    win_puts("first window");
    int b = win_open(4, 10, 12, 30, 0, 79, 79);
    win_puts("second");
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    EXPECT_EQ(headless_char(1, 1), 201);
    EXPECT_EQ(headless_char(4, 10), 218);
    // Bringing the first to the top and closing both gives the screen back.
    EXPECT_EQ(win_activate(a), 0);
    EXPECT_EQ(headless_char(4, 20), 186) << "first window's side border now on top";
    win_close();
    EXPECT_EQ(headless_char(4, 20), 196);
    win_close();
    EXPECT_EQ(std::memcmp(before.cells, screen_buf, sizeof screen_buf), 0);
}

TEST(KitWindows, MoveAndResizeKeepContentsAndTitle) {
    headless_start();
    win_open(2, 2, 8, 30, 0, 23, 30);
    win_title("[ Box ]", 2, 14);
    win_puts("kept text");
    EXPECT_EQ(win_move(4, 10), 0);
    EXPECT_EQ(headless_char(2, 2), ' ') << "old place given back";
    EXPECT_EQ(headless_row(4).substr(21, 7), "[ Box ]");
    EXPECT_EQ(headless_attr(4, 21), 14);
    EXPECT_EQ(headless_row(5).substr(11, 9), "kept text");
    EXPECT_EQ(win_resize(12, 40), 0);
    EXPECT_EQ(headless_row(4).substr(22, 7), "[ Box ]") << "title centred on the new width";
    EXPECT_EQ(headless_char(12, 40), 217);
    EXPECT_EQ(headless_row(5).substr(11, 9), "kept text");
    // A shorter title replaces the longer one whole.
    win_title("[ Longer title ]", 2, 14);
    win_title("[ B ]", 2, 14);
    EXPECT_EQ(headless_row(4).substr(11, 29), std::string(12, '\xC4') + "[ B ]" + std::string(12, '\xC4'));
    win_close();
    EXPECT_EQ(headless_row(4), std::string(80, ' '));
}

TEST(KitWindows, TextIsCutAtTheBorderScrollsAndBackspaces) {
    headless_start();
    win_open(0, 0, 3, 6, 0, 7, 7);  // interior 2 rows x 5 columns
    win_puts("abcdefg");
    EXPECT_EQ(headless_row(1).substr(0, 7),
              "\xB3"
              "abcde"
              "\xB3")
        << "cut at the border";
    EXPECT_EQ(headless_row(2).substr(1, 5), "     ") << "nothing went on in the next row";
    win_puts("hij\nxy");
    EXPECT_EQ(headless_row(1).substr(1, 5), "abcde") << "a line feed after the cut starts the next row";
    EXPECT_EQ(headless_row(2).substr(1, 2), "xy");
    win_puts("\nuv");
    EXPECT_EQ(headless_row(1).substr(1, 5), "xy   ") << "scrolled up by one row";
    EXPECT_EQ(headless_row(2).substr(1, 2), "uv");
    win_putc('\b');
    EXPECT_EQ(headless_row(2).substr(1, 2), "u ");
    int row, col;
    win_read_cursor(&row, &col);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
    // The formatted write and a write at a position are cut the same way.
    win_goto(0, 3);
    win_printf("%s", "1234567");
    EXPECT_EQ(headless_row(1).substr(0, 7),
              "\xB3"
              "xy 12"
              "\xB3");
    EXPECT_EQ(win_open(20, 0, 30, 10, 0, 7, 7), 0) << "off the screen";
}

// A flowing window breaks its text between words at the border.
TEST(KitWindows, AFlowingWindowBreaksBetweenWords) {
    struct {
        const char* text;
        const char* rows[3];  // interior rows, 10 columns each
    } cases[] = {
        {"one two three four", {"one two   ", "three four", "          "}},
        {"exactly10!", {"exactly10!", "          ", "          "}},       // a full row alone does not wrap
        {"abcdefghijklmno", {"abcdefghij", "klmno     ", "          "}},  // one word longer than the row
        {"ten chars. next", {"ten chars.", "next      ", "          "}},  // the blank at the break is dropped
        {"a b\ncd efghijk lm", {"a b       ", "cd efghijk", "lm        "}},
        // A sign whose character shares its low byte with the blank (U+2320) is no blank.
        {"a \xF4\xF4\xF4\xF4\xF4\xF4\xF4\xF4x", {"a         ", "\xF4\xF4\xF4\xF4\xF4\xF4\xF4\xF4x ", "          "}},
    };
    for (const auto& c : cases) {
        headless_start();
        win_open(0, 0, 4, 11, 0, 7, 7);
        win_flow(1);
        win_puts(c.text);
        for (int r = 0; r < 3; ++r) EXPECT_EQ(headless_row(r + 1).substr(1, 10), c.rows[r]) << c.text << ", row " << r;
        for (int r = 1; r <= 3; ++r) EXPECT_EQ(headless_char(r, 11), 179) << c.text << ": border of row " << r;
    }
    // At the last row the window scrolls, taking the word with it.
    headless_start();
    win_open(0, 0, 3, 11, 0, 7, 7);
    win_flow(1);
    win_puts("first row\nsecond is longer");
    EXPECT_EQ(headless_row(1).substr(1, 10), "second is ");
    EXPECT_EQ(headless_row(2).substr(1, 10), "longer    ");
}

int menu_test_other_window;
void activate_other_window() { win_activate(menu_test_other_window); }

TEST(KitMenu, HandlerLeavingAnotherWindowActiveDoesNotLoseTheMenu) {
    headless_start();
    esc_enabled = 1;
    menu_test_other_window = win_open(2, 0, 20, 79, 0, 23, 30);
    win_puts(" the window under the menu");
    screen_snapshot before;
    screen_save(&before);
    // Down, Enter (the handler lifts the other window over the menu), Down,
    // Esc: the menu comes back on top, moves its own bar and closes itself.
    headless_keys({PC_DOWN, PC_ENTER, PC_DOWN, PC_ESC});
    menu_begin(8, 30, 12, 49, 1, 112, 112, nullptr);
    menu_item(1, 2, "First", 'F', 41, 0, activate_other_window, 0, 0);
    menu_item(2, 2, "Second", 'S', 42, 0, activate_other_window, 0, 0);
    menu_end(41, 8, 0, 0, 112, 117, 0, 7);
    EXPECT_EQ(menu_get(), -1);
    EXPECT_EQ(win_active_handle(), menu_test_other_window);
    EXPECT_EQ(std::memcmp(before.cells, screen_buf, sizeof screen_buf), 0) << headless_row(10);
    win_close();
}

// A fresh headless run with the mouse read as the start-up sets it.
void start_with_mouse(int mode = 3) {
    headless_start();
    mouse_init();
    mouse_support(mode);
}

// A press and release of a button (1 left, 2 right) at a screen position.
void click(int row, int col, int button = 1) {
    headless_mouse(row, col, button);
    headless_mouse(row, col, 0);
}

// A menu at rows 8..12, columns 30..49: items on screen rows 10, 11 and 12
// from column 33.
int run_three_item_menu() {
    menu_begin(8, 30, 13, 49, 1, 112, 112, nullptr);
    menu_item(1, 2, "First", 'F', 41, MENU_FLAG_CLOSE, nullptr, 0, 0);
    menu_item(2, 2, "Second", 'S', 42, MENU_FLAG_CLOSE, nullptr, 0, 0);
    menu_item(3, 2, "Third", 'T', 43, MENU_FLAG_CLOSE, nullptr, 0, 0);
    menu_end(41, 8, 0, 0, 112, 117, 0, 7);
    return menu_get();
}

TEST(KitMenu, TheMouseChoosesTheItemUnderThePointer) {
    start_with_mouse();
    // A click on the third item chooses it, however far the pointer jumped.
    click(12, 35);
    EXPECT_EQ(run_three_item_menu(), 43);
    // A click beside the items and one on the border do nothing; motion onto
    // the second item moves the bar there, and Enter takes it.
    start_with_mouse();
    click(11, 45);
    click(8, 34);
    headless_mouse(11, 34, 0);
    headless_keys({PC_ENTER});
    EXPECT_EQ(run_three_item_menu(), 42);
    // Right button: Esc, which ends the menu only while Esc is enabled.
    start_with_mouse();
    esc_enabled = 1;
    click(3, 3, 2);
    EXPECT_EQ(run_three_item_menu(), -1);
}

TEST(KitKeys, TheFirstMouseReportIsNoMotion) {
    start_with_mouse(1);
    // The pointer is first seen at row 10; only the move to row 11 is a Down.
    headless_mouse(10, 5, 0);
    headless_mouse(11, 5, 0);
    headless_mouse(9, 5, 0);
    headless_keys({PC_ENTER});
    EXPECT_EQ(key_get(), PC_DOWN);
    EXPECT_EQ(key_get(), PC_UP);
    EXPECT_EQ(key_get(), PC_ENTER);
}

TEST(KitPick, LayoutAndBarStart) {
    EXPECT_EQ(bar_entry_after({}), "A00xyz");
    // Three columns of 6: spare 10, gap 2, margin 1.
    headless_start();
    string_list list = names();
    try {
        pick_string(5, 10, 10, 39, 0, 112, 112, BAR, list.items(), 0, nullptr);
    } catch (const headless_out_of_keys&) {}
    EXPECT_EQ(headless_row(6).substr(11, 28), "   A00xyz  A01xyz  A02xyz   ");
    EXPECT_EQ(headless_row(9).substr(14, 6), "A09xyz");
    EXPECT_EQ(bar_entry_after({}, -5), "A00xyz");
    EXPECT_EQ(bar_entry_after({}, 60), "A00xyz");
}

TEST(KitPick, InitialBeyondFirstPage) {
    // Its row becomes the first row shown...
    EXPECT_EQ(bar_entry_after({}, 31), "B11xyz");
    EXPECT_EQ(first_shown(), "B10xyz");
    // ...unless fewer rows follow: then the last page shows.
    EXPECT_EQ(bar_entry_after({}, 58), "C18xyz");
    EXPECT_EQ(first_shown(), "C08xyz");
}

TEST(KitPick, KeysMoveTheBar) {
    const struct {
        std::initializer_list<int> keys;
        int initial;
        const char* bar;
        const char* first;
    } cases[] = {
        {{PC_RIGHT, PC_RIGHT, PC_RIGHT}, 0, "A03xyz", "A00xyz"},
        {{PC_LEFT}, 0, "A00xyz", "A00xyz"},
        {{PC_DOWN, PC_DOWN, PC_DOWN, PC_DOWN}, 0, "A12xyz", "A03xyz"},  // scrolls by one row
        {{PC_UP}, 31, "B08xyz", "B07xyz"},
        {{PC_LEFT}, 30, "B09xyz", "B07xyz"},  // first shown: page goes back a row
        {{PC_PGDN}, 1, "A13xyz", "A12xyz"},
        {{PC_PGDN, PC_PGDN, PC_PGDN, PC_PGDN, PC_PGDN, PC_PGDN},
         1,
         "C09xyz",
         "C08xyz"},  // the last page keeps the offset
        {{PC_PGUP}, 1, "A01xyz", "A00xyz"},
        {{PC_PGDN, PC_PGUP}, 1, "A01xyz", "A00xyz"},
        {{PC_END}, 0, "C19xyz", "C08xyz"},
        {{PC_END, PC_HOME}, 0, "A00xyz", "A00xyz"},
        {{'b'}, 0, "B00xyz", "A18xyz"},  // off the page: its row comes first
        {{'b', 'B'}, 0, "B01xyz", "A18xyz"},
        {{'A'}, 59, "A00xyz", "A00xyz"},  // wraps to the start
        {{'z'}, 4, "A04xyz", "A00xyz"},   // no entry begins with it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bar_entry_after(c.keys, c.initial), c.bar) << "initial " << c.initial;
        EXPECT_EQ(first_shown(), c.first) << "initial " << c.initial;
    }
}

// Letters typed within a second of each other find the first entry that
// begins with all of them; after a pause a letter starts anew.
TEST(KitPick, TypeAheadFindsTheEntryBeginningWithTheLettersTyped) {
    const struct {
        std::initializer_list<int> keys;
        int chosen;
    } cases[] = {
        {{'G', 'a', 'r'}, 3},                       // Garner
        {{'g', 'a', 'r', 'n'}, 3},                  // either case
        {{'G', 'a', 't'}, 4},                       // Gates, past Gabel and Gale
        {{'G', 'a', 'r', HEADLESS_PAUSE, 'G'}, 4},  // a new G after Garner: Gates
        {{'G', HEADLESS_PAUSE, 'A'}, 0},            // the pause parts them: Adams
        {{'G', 'G'}, 2},                            // the same letter again walks: Gale
        {{'G', 'x'}, 1},                            // nothing begins with GX: the bar stays
        {{'G', 'r', 'e', 'e', 'n', 'w'}, 5},        // GREENW neither: the bar stays on Green
        {{'S', 'm'}, 6},                            // Smith
    };
    for (const auto& c : cases) {
        headless_start();
        esc_enabled = 1;
        string_list list({"Adams", "Gabel", "Gale", "Garner", "Gates", "Green", "Smith"});
        headless_keys(c.keys);
        headless_keys({PC_ENTER});
        EXPECT_EQ(pick_string(0, 0, 9, 20, 0, 7, 7, BAR, list.items(), 0, nullptr), c.chosen);
    }
    // From the last entry a prefix wraps to the start.
    headless_start();
    string_list list({"Adams", "Gabel", "Gale", "Garner", "Gates", "Green", "Smith"});
    headless_keys({'G', 'a', 'l', PC_ENTER});
    EXPECT_EQ(pick_string(0, 0, 9, 20, 0, 7, 7, BAR, list.items(), 6, nullptr), 2);
}

TEST(KitPick, DownFromAColumnThePartialLastRowDoesNotReach) {
    // 8 entries in 3 columns: the last row holds 6 and 7 only.
    headless_start();
    string_list list({"aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh"});
    headless_keys({PC_DOWN, PC_ENTER});
    // Interior 2 rows x 16: columns (16-2)/(2+2) = 3.
    EXPECT_EQ(pick_string(0, 0, 3, 17, 0, 7, 7, BAR, list.items(), 5, nullptr), 5);
}

TEST(KitPick, ResultsAndErrors) {
    headless_start();
    string_list list({"one", "two", "three"});
    headless_keys({PC_RIGHT, PC_ENTER});
    EXPECT_EQ(pick_string(2, 2, 10, 20, 0, 7, 7, BAR, list.items(), 0, nullptr), 1);
    EXPECT_EQ(kit_error, 0);

    headless_start();
    esc_enabled = 0;
    headless_keys({PC_ESC, PC_ENTER});
    EXPECT_EQ(pick_string(2, 2, 10, 20, 0, 7, 7, BAR, list.items(), 2, nullptr), 2) << "Esc ignored while disabled";

    headless_start();
    esc_enabled = 1;
    headless_keys({PC_ESC});
    EXPECT_EQ(pick_string(2, 2, 10, 20, 0, 7, 7, BAR, list.items(), 0, nullptr), -1);
    EXPECT_EQ(kit_error, KIT_ERR_ESC);
    EXPECT_EQ(headless_char(2, 2), ' ') << "window closed";

    // Entries wider than the window are cut at its border; the list still
    // chooses by position.
    headless_start();
    key_hot_set(PC_F10, screen_look::look, 0);
    headless_keys({PC_RIGHT, PC_RIGHT, PC_F10, PC_ENTER});
    EXPECT_EQ(pick_string(2, 2, 10, 5, 0, 7, 7, BAR, list.items(), 0, nullptr), 2);
    EXPECT_EQ(kit_error, 0);
    ASSERT_EQ(screen_look::seen.size(), size_t(SCREEN_ROWS));
    EXPECT_EQ(screen_look::seen[3].substr(2, 4),
              "\xB3"
              "on"
              "\xB3");
    EXPECT_EQ(screen_look::seen[5].substr(2, 4),
              "\xB3"
              "th"
              "\xB3");
    EXPECT_EQ(headless_attr(5, 3), 7) << "window closed";

    // right = -1 fits the window to the longest entry, as far as the screen goes.
    headless_start();
    key_hot_set(PC_F10, screen_look::look, 0);
    string_list wide({"short", std::string(90, 'w')});
    headless_keys({PC_F10, PC_ENTER});
    EXPECT_EQ(pick_string(2, 2, 10, -1, 0, 7, 7, BAR, wide.items(), 0, nullptr), 0);
    EXPECT_EQ(screen_look::seen[4].substr(2), "\xB3" + std::string(76, 'w') + "\xB3");
    key_hot_clear_all();

    // right = -1 fits the window to the longest entry.
    headless_start();
    headless_keys({PC_ENTER});
    EXPECT_EQ(pick_string(2, 2, 10, -1, 0, 7, 7, BAR, list.items(), 0, nullptr), 0);
}

TEST(KitPick, MouseReleaseChoosesAndRightButtonIsEsc) {
    start_with_mouse();
    esc_enabled = 1;
    string_list list({"one", "two", "three"});
    // Entries in one column at rows 3.. from column 3 + margin + gap.
    click(4, 6);
    EXPECT_EQ(pick_string(2, 2, 10, 12, 0, 7, 7, BAR, list.items(), 0, nullptr), 1);
    EXPECT_EQ(headless_char(3, 12), ' ') << "window closed";

    click(9, 70, 2);
    EXPECT_EQ(pick_string(2, 2, 10, 12, 0, 7, 7, BAR, list.items(), 0, nullptr), -1);
    EXPECT_EQ(kit_error, KIT_ERR_ESC);

    // The bar follows the pointer over the entries; Enter takes the one under it.
    headless_mouse(5, 6, 0);
    headless_keys({PC_ENTER});
    EXPECT_EQ(pick_string(2, 2, 10, 12, 0, 7, 7, BAR, list.items(), 0, nullptr), 2);
    // A click beside the entries chooses nothing.
    click(4, 11);
    headless_keys({PC_ENTER});
    EXPECT_EQ(pick_string(2, 2, 10, 12, 0, 7, 7, BAR, list.items(), 0, nullptr), 0);
}

TEST(KitText, DecimalTextOfEveryRange) {
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {-7, "-7"}, {32767, "32767"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        char text[TEXT_DECIMAL_SIZE];
        std::memset(text, 'x', sizeof text);
        text_decimal(text, c.value);
        EXPECT_STREQ(text, c.text);
    }
}
