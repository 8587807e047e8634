// Key input of the kit: hot keys, the mouse read as keys, and the plain read.
#include <cstddef>
#include <vector>

#include "platform/kit/kit.h"
#include "platform/kit/kit_internal.h"
#include "platform/term/term.h"

int mouse_mode;
bool kit_list_waiting;

namespace {

struct hot_key {
    int key;
    void (*fn)();
    int return_key;
};
std::vector<hot_key> hot_keys;
bool in_hot_key;
// Called once when the next key has been read.
void (*after_next_key)();

bool mouse_present;
int mouse_buttons, mouse_row, mouse_col;
// No report has told where the pointer is yet: the first one is no motion.
bool pointer_unknown = true;
int releases[2];

// Feeds a mouse report into the state; returns the key it stands for when the
// mouse is read as keys (motion up and down, left button Enter, right Esc).
int absorb_mouse(const term_event& ev) {
    int key = 0;
    int released = mouse_buttons & ~ev.mouse_buttons;
    if (released & 1) ++releases[0];
    if (released & 2) ++releases[1];
    if (mouse_mode & 1) {
        if (released & 1)
            key = PC_ENTER;
        else if (released & 2)
            key = PC_ESC;
        else if (!pointer_unknown && ev.mouse_row < mouse_row)
            key = PC_UP;
        else if (!pointer_unknown && ev.mouse_row > mouse_row)
            key = PC_DOWN;
    }
    pointer_unknown = false;
    mouse_buttons = ev.mouse_buttons;
    mouse_row = ev.mouse_row;
    mouse_col = ev.mouse_col;
    return key;
}

}  // namespace

void kit_reset_keys() {
    hot_keys.clear();
    in_hot_key = false;
    after_next_key = nullptr;
    mouse_mode = 0;
    mouse_present = false;
    mouse_buttons = mouse_row = mouse_col = 0;
    pointer_unknown = true;
    releases[0] = releases[1] = 0;
    kit_list_waiting = false;
}

bool kit_take_mouse_event() {
    term_event ev = term_next_event();
    if (ev.key != 0) {
        term_unget_event(ev);
        return false;
    }
    absorb_mouse(ev);
    return true;
}

namespace {

int read_key() {
    for (;;) {
        term_event ev = term_next_event();
        int key = ev.key;
        if (key == 0) {
            key = absorb_mouse(ev);
            if (key == 0) continue;
        }
        const hot_key* bound = nullptr;
        for (const hot_key& h : hot_keys)
            if (h.key == key) bound = &h;
        // A hot-key function reads keys itself; its own keys are plain keys.
        if (!bound || in_hot_key) return key;
        int return_key = bound->return_key;
        void (*fn)() = bound->fn;
        in_hot_key = true;
        fn();
        in_hot_key = false;
        if (return_key) return return_key;
        if (kit_list_waiting && (mouse_mode & 2)) return 0;
    }
}

}  // namespace

void key_after_next(void (*fn)()) { after_next_key = fn; }

int kit_follow_mouse(int (*on_report)(void* context, int buttons, int row, int col), void* context) {
    mouse_clear();
    while (kit_take_mouse_event()) {
        if (mouse_release(1) > 0) return PC_ESC;
        int key = on_report(context, mouse_buttons, mouse_row, mouse_col);
        if (key) return key;
    }
    return 0;
}

int key_get() {
    int key = read_key();
    if (void (*fn)() = after_next_key) {
        after_next_key = nullptr;
        fn();
    }
    return key;
}

int key_wait() {
    term_flush_input();
    for (;;) {
        term_event ev = term_next_event();
        if (ev.key == 0) {
            // Only a button counts: a stray motion must not close a message.
            int key = absorb_mouse(ev);
            if (key != PC_ENTER && key != PC_ESC) continue;
            return key;
        }
        term_unget_event(ev);
        return key_get();
    }
}

void key_hot_set(int key, void (*fn)(), int return_key) {
    for (hot_key& h : hot_keys)
        if (h.key == key) {
            h.fn = fn;
            h.return_key = return_key;
            return;
        }
    hot_keys.push_back({key, fn, return_key});
}

void key_hot_clear(int key) {
    for (std::size_t i = 0; i < hot_keys.size(); ++i)
        if (hot_keys[i].key == key) {
            hot_keys.erase(hot_keys.begin() + static_cast<long>(i));
            return;
        }
}

void key_hot_clear_all() { hot_keys.clear(); }

int bios_key_read() {
    for (;;) {
        term_event ev = term_next_event();
        if (ev.key != 0) return ev.key;
        absorb_mouse(ev);
    }
}

int mouse_init() {
    mouse_present = true;
    return 1;
}

void mouse_support(int mode) { mouse_mode = mouse_present ? mode : 0; }

void mouse_status(int* buttons, int* row, int* col) {
    *buttons = mouse_buttons;
    *row = mouse_row;
    *col = mouse_col;
}

int mouse_release(int button) { return button == 0 || button == 1 ? releases[button] : 0; }

void mouse_clear() { releases[0] = releases[1] = 0; }

// The terminal draws its own pointer, so there is nothing to show or hide.
void mouse_show() {}
void mouse_hide() {}
