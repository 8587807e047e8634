// The main menu's Graphics viewer: a drive prompt, then the chooser in its
// viewing mode on that drive's root, listing PCX pictures and photographs
// (JPEG, PNG, GIF, BMP) alike, as the viewer shows them all.
#include <cstdio>

#include "choose/choose.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "ui/ui.h"

constexpr int VIEWER_ATTR = 48;  // black on cyan

void menu_graphics_viewer() {
    esc_enabled = 1;
    win_open(8, 12, 22, 65, 0, VIEWER_ATTR, VIEWER_ATTR);
    win_title("[ Picture viewer ]", 2, VIEWER_ATTR);
    for (;;) {
        // The chooser hid the cursor; the drive letter is typed again.
        cursor_show();
        win_clear(VIEWER_ATTR);
        win_puts("\n Enter letter of drive of picture file: ");
        int key = win_getc_echo() & 0xFF;
        if (key == 27) {
            cursor_hide();
            win_close();
            hint_bar_main();
            esc_enabled = 0;
            return;
        }
        bool letter = (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
        if (!letter || !drive_ready_or_told(key)) continue;
        char mask[48];
        std::snprintf(mask, sizeof mask, "%c:\\*.pcx;*.jpg;*.jpe;*.png;*.gif;*.bmp", key);
        cursor_hide();
        while (choose_file(1, 1, 11, 12, 22, 65, 0, 112, 112, 15, 1, mask, nullptr) && kit_error == 0) {}
        if (kit_error == CHOOSE_ERR_NOTHING_FOUND)
            sorry_box("No picture files found.");
        else if (kit_error != KIT_ERR_ESC)
            sorry_box("Unknown error, cannot view picture!");
    }
}
