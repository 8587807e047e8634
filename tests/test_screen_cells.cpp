// The text screen's cells beyond CP437: UTF-8 text in a field, double-width
// characters that are never cut or left in half, combining marks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/headless/headless.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"

namespace {

// Every left half has its right half and no right half is alone.
bool halves_whole() {
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) {
            uint16_t half = screen_buf[r][c].half;
            if (half == CELL_LEFT_HALF && (c + 1 == SCREEN_COLS || screen_buf[r][c + 1].half != CELL_RIGHT_HALF))
                return false;
            if (half == CELL_RIGHT_HALF && (c == 0 || screen_buf[r][c - 1].half != CELL_LEFT_HALF)) return false;
        }
    return true;
}

int field(int row, int col, const char* text, int cells) {
    return put_utf8_field(row, col, text, static_cast<int>(std::strlen(text)), cells, 7);
}

std::string cells_text(int row, int col, int count) { return screen_row_utf8(row, col, col + count - 1); }

}  // namespace

class ScreenCells : public ::testing::Test {
protected:
    void SetUp() override { headless_start(); }
    void TearDown() override { headless_start(); }
};

TEST_F(ScreenCells, Utf8TextFillsItsFieldAndNeverHalfACharacter) {
    const struct {
        const char* text;
        int cells;
        const char* shown;  // the field's cells as UTF-8, a wide character once
        int used;
    } cases[] = {
        {"Παπαδόπουλος", 12, "Παπαδόπουλος", 12},
        {"Попов", 8, "Попов   ", 5},
        {"王小明", 6, "王小明", 6},
        {"王小明", 5, "王小 ", 4},  // the third would cross the end: its cell stays blank
        {"ab王", 3, "ab ", 2},
        {"やまだ", 4, "やま", 4},
        {"Ivanov", 4, "Ivan", 4},
        {"e\xCC\x81tienne", 7, "\xC3\xA9tienne", 7},  // e and a combining acute: é
        {"q\xCC\x81x", 2, "qx", 2},                   // no q with an acute: the mark goes
        {"\xCC\x81"
         "a",
         2, "a ", 1},  // a mark with no letter before it
        {"a\x01"
         "b",
         3, "a?b", 3},
        {"a\xFF"
         "b",
         3,
         "a\xEF\xBF\xBD"
         "b",
         3},  // a damaged byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (int col = 0; col < SCREEN_COLS; ++col) put_char_at(3, col, '#', 7);
        EXPECT_EQ(field(3, 10, c.text, c.cells), c.used);
        EXPECT_EQ(cells_text(3, 10, c.cells), c.shown);
        EXPECT_EQ(headless_char(3, 9), '#');
        EXPECT_EQ(headless_char(3, 10 + c.cells), '#') << "nothing drawn past the field";
        EXPECT_TRUE(halves_whole());
    }
}

TEST_F(ScreenCells, AFieldStopsAtTheScreensEdge) {
    EXPECT_EQ(field(0, 77, "王小明", 10), 2);
    EXPECT_EQ(cells_text(0, 77, 3), "王 ");
    EXPECT_TRUE(halves_whole());
}

TEST_F(ScreenCells, OverwritingEitherHalfRemovesTheWholeCharacter) {
    for (int half : {0, 1}) {
        SCOPED_TRACE(half);
        field(2, 10, "王", 2);
        ASSERT_EQ(screen_buf[2][10].half, CELL_LEFT_HALF);
        put_char_at(2, 10 + half, 0xB3, 7);
        EXPECT_EQ(headless_char(2, 10 + half), 0xB3);
        EXPECT_EQ(headless_char(2, 11 - half), ' ');
        EXPECT_TRUE(halves_whole());
    }
    // A wide character over two others: each loses the half it shared.
    field(2, 20, "王小", 4);
    field(2, 21, "明", 2);
    EXPECT_EQ(cells_text(2, 20, 4), " 明 ");
    EXPECT_TRUE(halves_whole());
}

TEST_F(ScreenCells, AWindowOverHalfACharacterAndClosedAgain) {
    field(4, 9, "王小明", 6);                        // columns 9 to 14
    int handle = win_open(2, 12, 8, 30, 0, 23, 30);  // its left border on the right half of 小
    ASSERT_NE(handle, 0);
    EXPECT_EQ(cells_text(4, 9, 3), "王 ");
    EXPECT_EQ(headless_char(4, 12), 0xB3);
    EXPECT_TRUE(halves_whole());
    win_close();
    // The border's column comes back as the right half it was, whose left
    // half the border took: neither half of 小 stays, 明 under the window does.
    EXPECT_EQ(cells_text(4, 9, 6), "王  明");
    EXPECT_TRUE(halves_whole());
}

TEST_F(ScreenCells, ScrollingAndWindowFieldsKeepCharactersWhole) {
    int handle = win_open(5, 10, 12, 40, 0, 23, 30);  // interior columns 11 to 39
    ASSERT_NE(handle, 0);
    win_goto(0, 0);
    // Cut at the window's border, whole.
    EXPECT_EQ(win_put_utf8_field(26, "王小明", 6), 2);
    EXPECT_EQ(cells_text(6, 37, 4), "王 \xE2\x94\x82");  // then the border
    win_goto(1, 0);
    win_put_utf8_field(0, "やまだ", 6);
    win_scroll(1, 1);
    EXPECT_EQ(cells_text(6, 11, 6), "やまだ");
    EXPECT_TRUE(halves_whole());
    EXPECT_EQ(headless_row(6).substr(11, 6), "??????") << "CP437 has none of them";
    EXPECT_EQ(headless_char(6, 12), -1);
    EXPECT_EQ(win_put_utf8_field(29, "x", 1), -1) << "outside the window";
    win_close();
}
