// The key-hint bars on the bottom screen line and the F1 bindings they make.
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "ui/ui.h"

namespace {

// Writes the row of key hints at the bottom of the screen as pairs of a key name and its meaning,
// in two colours. Each function moves the cursor to the start of the last row and passes its pairs
// to draw_bar, which clears and prints from wherever the cursor is, so the move has to come first.
// Some bars also set or clear what F1 does; the others leave that binding as they find it.
struct segment {
    const char* key;
    const char* text;
};

// The row is cleared before a colour is chosen here, so the cleared part takes the attribute the
// caller left. Keys are 116, 7 * 16 + 4, red on light grey; their meanings are 112, black on the
// same grey.
template <int N>
void draw_bar(const segment (&segments)[N]) {
    clear_to_eol();
    for (const segment& s : segments) {
        con_text_attr(116);
        con_printf("%s", s.key);
        con_text_attr(112);
        con_printf("%s", s.text);
    }
}

}  // namespace

void hint_bar_main() {
    cursor_goto(1, SCREEN_ROWS);
    // Keeps the text colour and sets the background to 7, so the whole cleared row is grey: 31
    // would become 15 + 112 = 127.
    con_text_attr((con_attr & 0x0F) | (7 << 4));
    static const segment bar[] = {{"  F1", "-Help"}};
    draw_bar(bar);
    key_hot_set(PC_F1, main_help, 0);
}

void hint_bar_continue() {
    cursor_goto(1, SCREEN_ROWS);
    static const segment bar[] = {{"  ESC", "-Continue"}};
    draw_bar(bar);
    // Without this, F1 would still open the help of the bar shown before.
    key_hot_clear(PC_F1);
}

void hint_bar_name_entry() {
    cursor_goto(1, SCREEN_ROWS);
    static const segment bar[] = {
        {"  F1", "-Help "}, {" F2", "-Family names "}, {" F3", "-Database "}, {" ESC", "-Menu"}};
    draw_bar(bar);
    // Clearing has to come before the new binding, or F1 would be dropped with the rest.
    key_hot_clear_all();
    key_hot_set(PC_F1, name_entry_help, 0);
}

void hint_bar_browser() {
    cursor_goto(1, SCREEN_ROWS);
    static const segment bar[] = {{"  F1", "-Help "}, {"F2", "-Children "}, {"F3", "-Siblings "},    {"F4", "-Uncles "},
                                  {"F5", "-Detail "}, {"F6", "-Print "},    {"ESC", "-New Subject "}};
    draw_bar(bar);
    // Drops a binding such as main_help left by an earlier bar, although F1 stays listed.
    key_hot_clear(PC_F1);
}

// The arrays differ in length, so each needs its own draw_bar call: a conditional expression would
// lose the length. L is answered only when ask_yes_no gets 2, so with_list should agree with that.
void hint_bar_offer(bool with_list) {
    cursor_goto(1, SCREEN_ROWS);
    static const segment listed[] = {{"  Y", "-Yes "},  {" N", "-No "},
                                     {" L", "-List "},  {" Home End PgUp PgDn", "-Walk all "},
                                     {" F1", "-Help "}, {" ESC", "-New name"}};
    static const segment unlisted[] = {{"  Y", "-Yes "},
                                       {" N", "-No "},
                                       {" Home End PgUp PgDn", "-Walk all "},
                                       {" F1", "-Help "},
                                       {" ESC", "-New name"}};
    if (with_list)
        draw_bar(listed);
    else
        draw_bar(unlisted);
}

void hint_bar_detail() {
    cursor_goto(1, SCREEN_ROWS);
    static const segment bar[] = {{"  F1", "-Help  "},
                                  {"F2", "-Show picture  "},
                                  {"F3", "-Add picture  "},
                                  {"F4", "-Release picture  "},
                                  {"ESC", "-Return "}};
    draw_bar(bar);
}

// The same keys, shorter, beside the scrolling keys of a report longer than its window.
void hint_bar_detail_scrolling() {
    cursor_goto(1, SCREEN_ROWS);
    // Comes to 76 columns, where adding the scrolling keys to the 75 of the full bar would overrun
    // the row. The codes \x18 and \x19 are the up and down arrows of the DOS character set.
    static const segment bar[] = {{"  F1", "-Help "},
                                  {"F2", "-Show "},
                                  {"F3", "-Add "},
                                  {"F4", "-Release picture  "},
                                  {"\x18\x19 PgUp PgDn", "-Scroll  "},
                                  {"ESC", "-Return"}};
    draw_bar(bar);
}

void hint_bar_pedigree() {
    cursor_goto(1, SCREEN_ROWS);
    static const segment bar[] = {
        {"  Arrows", "-Move  "}, {"Enter", "-Make subject  "}, {"F6", "-Print chart  "}, {"ESC", "-Return "}};
    draw_bar(bar);
}

void hint_bar_view() {
    cursor_goto(1, SCREEN_ROWS);
    static const segment bar[] = {
        {"  Arrows", "-Move  "}, {"Enter", "-Make subject  "}, {"F6", "-Print  "}, {"ESC", "-Return "}};
    draw_bar(bar);
}

// Touches only the bottom row, so calling hint_bar_view again is enough to bring the list's keys
// back.
void hint_bar_compare() {
    cursor_goto(1, SCREEN_ROWS);
    static const segment bar[] = {{"  Left/Right", "-Choose  "}, {"Enter", "-Make subject  "}, {"ESC", "-Back "}};
    draw_bar(bar);
}
