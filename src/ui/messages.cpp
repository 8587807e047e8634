// The "[ Sorry ]" box, the yes/no prompt and the bottom-line message.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "ui/ui.h"

// The longest text that the box, as wide as its text, can hold on the screen.
constexpr size_t SORRY_TEXT_MAX = 75;

int sorry_box(const char* text) {
    const std::string shown(text, std::min(strlen(text), SORRY_TEXT_MAX));
    int width = static_cast<int>(shown.size()) + 3;
    int left = 40 - width / 2;
    if (!win_open(20, left, 22, left + width, 0, 79, 79)) return kit_error;
    win_title("[ Sorry ]", 2, 79);
    win_text_attr(78);
    win_putc(' ');
    win_puts(shown.c_str());
    key_wait();
    win_close();
    kit_error = 0;
    return 0;
}

namespace {

constexpr int NO_DEFAULT = -1;

int answer_yes_no(int allow_navigation, int default_answer) {
    for (;;) {
        int key = key_get();
        int ch = key & 0xFF;
        if (ch == 27) return -1;
        if (ch == 13 && default_answer != NO_DEFAULT) ch = default_answer == 1 ? 'Y' : 'N';
        if (ch == 'N' || ch == 'n') {
            win_putc(ch);
            return 0;
        }
        if (ch == 'Y' || ch == 'y') {
            win_putc(ch);
            return 1;
        }
        if ((ch == 'L' || ch == 'l') && allow_navigation == 2) return ASK_LIST;
        if (ch == 0 && allow_navigation) {
            int scan = key >> 8;
            if (scan == 71 || scan == 73 || scan == 79 || scan == 81) return -scan;
        }
    }
}

}  // namespace

int ask_yes_no(int allow_navigation) { return answer_yes_no(allow_navigation, NO_DEFAULT); }

int ask_yes_no_default(int allow_navigation, int default_answer) {
    return answer_yes_no(allow_navigation, default_answer);
}

void show_bottom_line(const char* text) {
    cursor_goto(1, SCREEN_ROWS);
    int saved = con_attr;
    con_text_attr(screen_buf[SCREEN_ROWS - 1][0].attr);
    clear_to_eol();
    con_text_attr(saved);
    size_t len = strlen(text);
    // Computed without sign: a text longer than the row gives a column off
    // the screen, the move is ignored and the text starts in column 1.
    cursor_goto(static_cast<int>(static_cast<unsigned>(SCREEN_COLS - len) / 2), SCREEN_ROWS);
    con_text_attr(112);
    // The bottom row does not wrap: what does not fit is left out.
    std::string fits(text, std::min(len, static_cast<size_t>(SCREEN_COLS - cursor_col)));
    con_puts(fits.c_str());
}
