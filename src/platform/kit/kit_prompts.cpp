// The kit's small interactive pieces: the error popup and the echoing key read.
#include <cstring>

#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "platform/term/term.h"

void win_error_popup(const char* message) {
    int width = static_cast<int>(strlen(message)) + 4;
    if (width < 13) width = 13;
    if (width > SCREEN_COLS) width = SCREEN_COLS;
    // Just below the cursor, kept on the screen and off the bottom line.
    int top = cursor_row + 1;
    if (top > SCREEN_ROWS - 4) top = cursor_row - 3 >= 0 ? cursor_row - 3 : 0;
    int left = cursor_col;
    if (left + width > SCREEN_COLS) left = SCREEN_COLS - width;
    if (!win_open(top, left, top + 2, left + width - 1, 0, 79, 79)) return;
    win_title("[ Error ]", 2, 79);
    win_text_attr(78);
    win_putc(' ');
    win_puts(message);
    key_wait();
    win_close();
}

int win_getc_echo() {
    int key = key_get();
    int ch = key & 0xFF;
    if (ch >= 32 && ch <= 126) win_putc(ch);
    return key;
}
