// The text-window kit: overlapping bordered windows that save what lies under
// them, menus, the string pick list, key input with hot keys and the mouse,
// printer output. Its string helpers are platform/text.h's.
#pragma once
#include <cstdint>

// Error code of the last kit operation (0 none). The program's own lists and
// input routines add 23 and 24.
extern int kit_error;
constexpr int KIT_ERR_ESC = 1;
constexpr int KIT_ERR_MEMORY = 2;
constexpr int KIT_ERR_NO_WINDOW = 4;
constexpr int KIT_ERR_GEOMETRY = 5;
// While 0, Esc does not end menus, lists and line input.
extern unsigned char esc_enabled;

// ---- windows ----
// Border styles: 0 single, 1 double, 2 single top and bottom with double sides,
// 3 double top and bottom with single sides, 4 half blocks, 5 none.
int win_open(int top, int left, int bottom, int right, int border_style, int border_attr, int window_attr);
int win_close();
// Title on the top border: position 1 left, 2 centred, 3 right.
int win_title(const char* title, int position, int attr);
// Text written into a window stops at its right border: what lies beyond is
// cut, up to the next line feed. A window that flows (on 1) instead goes on
// in its next row, broken between words.
int win_flow(int on);
int win_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int win_puts(const char* text);
int win_putc(int c);
// A character at an interior position, the cursor unchanged.
int win_put_char_at(int row, int col, int ch, int attr);
// UTF-8 text (a name in its own script) in a field of cells cells from
// column col of the cursor's row, in the text attribute, the cursor
// unchanged: cut at the field's end or the window's border, whichever comes
// first, never through a double-width character (put_utf8_field). The cells
// the text took, -1 when col is outside the window.
int win_put_utf8_field(int col, const char* text, int cells);
int win_goto(int row, int col);
void win_read_cursor(int* row, int* col);
void win_text_attr(int attr);
int win_clear(int attr);
int win_clear_eol();
// Scroll the interior by count lines: direction 1 up, 0 down.
int win_scroll(int count, int direction);
// Bring a window (by the handle win_open gave) to the top.
int win_activate(int handle);
// Close the window of that handle, wherever it lies: a caller whose work let
// another window become active still closes its own.
int win_close_handle(int handle);
// Move the active window so that its top left corner is at row, column.
int win_move(int top, int left);
// Change the active window's bottom right corner.
int win_resize(int bottom, int right);
int win_shadow(int attr);
// Repaint the attribute of count cells from the window cursor, keeping the characters.
int paint_attr(int attr, int count);
// A small red "[ Error ]" window next to the cursor; waits for a key.
void win_error_popup(const char* message);
// Reads a key and echoes it at the window cursor when printable (32 to 126).
int win_getc_echo();
// The outer corners of the active window (all 0 when none is open).
void win_get_position(int* top, int* left, int* bottom, int* right);
// The handle of the active window, 0 when none is open.
int win_active_handle();
// How many windows are open.
int win_count();

// ---- menus ----
constexpr int MENU_FLAG_CLOSE = 4;  // end the menu after the item's function
constexpr int MENU_LEFT = 32766, MENU_RIGHT = 32767;
void menu_begin(int top, int left, int bottom, int right, int border_style, int border_attr, int window_attr,
                void (*on_open)());
void menu_item(int row, int col, const char* text, int select_char, int tag, int flags, void (*handler)(), int hot_key,
               int help_tag);
void menu_end(int initial_tag, int type, int bar_width, int text_pos, int text_attr, int select_attr,
              int non_select_attr, int bar_attr);
// Runs the menu defined last; the chosen tag, MENU_LEFT, MENU_RIGHT, or -1.
int menu_get();

// ---- the pick list ----
// Calls note(position) whenever the bar is drawn on or taken off an entry.
int pick_list_run(int top, int left, int bottom, int right, int border_style, int border_attr, int window_attr,
                  int bar_attr, char** items, int initial, void (*after_open)(), void (*note)(int position));
int pick_string(int top, int left, int bottom, int right, int border_style, int border_attr, int window_attr,
                int bar_attr, char** items, int initial, void (*after_open)());

// ---- keys and mouse ----
int key_get();
// Calls fn once, when key_get has read the next key (before it is handled):
// a message on the bottom line lasts until then.
void key_after_next(void (*fn)());
// key_get after emptying the keyboard buffer.
int key_wait();
// Binds key to fn; after fn returns the read yields return_key, or goes on waiting when it is 0.
void key_hot_set(int key, void (*fn)(), int return_key);
void key_hot_clear(int key);
void key_hot_clear_all();
// The console's plain key read: no mouse, no hot keys.
int bios_key_read();
// Follows the mouse until a key is waiting: from a clear record of button
// releases, each report is handed to on_report(buttons, row, col), which
// returns a key that ends the following (Enter) or 0 to go on; releasing the
// right button is Esc. Returns 0 when a key is left for key_get.
int kit_follow_mouse(int (*on_report)(void* context, int buttons, int row, int col), void* context);
// Mouse support mode: bit 0 motion and buttons read as keys, bit 1 the pointer.
extern int mouse_mode;
int mouse_init();
void mouse_support(int mode);
void mouse_status(int* buttons, int* row, int* col);
// Releases of a button (0 left, 1 right) since the last mouse_clear.
int mouse_release(int button);
void mouse_clear();
void mouse_show();
void mouse_hide();

// ---- video ----
// The text mode found at start (3 colour, 7 monochrome).
extern int video_mode;
void video_init();

// ---- printer ----
void print_char(int c);
void print_string(const char* text);
void print_formatted(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
