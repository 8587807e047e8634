// The one-line editor in which a picture's message is typed.
#include "pictures/pictures.h"
#include "platform/kit/kit.h"

// Each key is split into a character byte and a scan byte, and count alone tracks the line's
// length: buffer gets its terminator only when Enter, Esc or a navigation key ends the loop.
constexpr int SCAN_HOME = 71, SCAN_PGUP = 73, SCAN_END = 79, SCAN_PGDN = 81;
constexpr int CH_BACKSPACE = 8, CH_ENTER = 13, CH_ESC = 27;

int read_line(char* buffer, int max) {
    if (win_active_handle() == 0) {
        kit_error = KIT_ERR_NO_WINDOW;
        return READ_LINE_NO_WINDOW;
    }
    int count = 0;
    for (;;) {
        int key = key_get();
        int ch = key & 0xFF;
        int scan = (key >> 8) & 0xFF;
        if (ch == 0) {
            // The navigation keys end the line empty; the caller decides what they mean.
            if (scan == SCAN_HOME || scan == SCAN_PGUP || scan == SCAN_END || scan == SCAN_PGDN) {
                buffer[0] = 0;
                // Home, scan code 71, gives -71, so these results cannot collide with 0, 1 or 4.
                return -scan;
            }
            continue;
        }
        if (ch == CH_BACKSPACE) {
            if (count > 0) {
                win_putc(8);
                win_putc(' ');
                win_putc(8);
                // The erased character stays in buffer until it is overwritten or cut off by the
                // terminator.
                count--;
            }
            continue;
        }
        if (ch == CH_ENTER) {
            buffer[count] = 0;
            kit_error = 0;
            return READ_LINE_ENTER;
        }
        if (ch == CH_ESC) {
            if (esc_enabled) {
                buffer[0] = 0;
                kit_error = KIT_ERR_ESC;
                return READ_LINE_ESC;
            }
            continue;
        }
        // With max 64 the last character lands in buffer[63], leaving buffer[64] for the
        // terminator.
        if (count < max && ch >= 32 && ch <= 126) {
            buffer[count++] = char(ch);
            win_putc(ch);
        }
    }
}
