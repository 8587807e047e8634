// The directory and file chooser: lists one directory at a time through the
// kit's pick list, walks into subdirectories and their parents, and returns
// the chosen directory or file. Its state is static: one chooser at a time.
#include <cstdlib>
#include <cstring>

#include "choose/choose.h"
#include "choose/long_name.h"
#include "pcx/pcx.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "ui/ui.h"

const char* choose_start_on;

namespace {

constexpr int ENTRY_SIZE = 14;  // 8.3 name, a backslash and the terminator
constexpr int CHOOSER_DIR_SIZE = 67;
constexpr int PATTERN_SIZE = 48;  // the viewer's six kinds, "*.PCX;*.JPG;...", and the terminator
constexpr int RESULT_SIZE = 81;

// The caller's title switch and after-open function, for the title function.
int title_wanted;
void (*caller_after_open)();
int title_attr;
int drive_at_call;
char mask_drive_dir_at_call[CHOOSER_DIR_SIZE];
char listed_dir[CHOOSER_DIR_SIZE];
char dir_part[CHOOSER_DIR_SIZE];
char pattern[PATTERN_SIZE];
char result_path[RESULT_SIZE];
int last_position;
// The bottom line as the call found it: the long names written there go again.
screen_cell bottom_line_at_call[SCREEN_COLS];
char** entries;
int entry_count;

void copy_text(char* to, int size, const char* from) {
    std::strncpy(to, from, size_t(size - 1));
    to[size - 1] = 0;
}

void free_entries() {
    if (!entries) return;
    for (int i = 0; i < entry_count; i++) std::free(entries[i]);
    entry_count = 0;
    entries[0] = nullptr;
}

// Frees everything and puts the directory of the mask's drive and the drive
// of the call back.
void release() {
    std::memcpy(screen_buf[SCREEN_ROWS - 1], bottom_line_at_call, sizeof bottom_line_at_call);
    free_entries();
    std::free(entries);
    entries = nullptr;
    if (mask_drive_dir_at_call[0]) dos_chdir(mask_drive_dir_at_call);
    dos_set_drive(drive_at_call);
}

bool add_entry(const char* name, bool directory) {
    char* e = static_cast<char*>(std::malloc(ENTRY_SIZE));
    if (!e) return false;
    std::snprintf(e, ENTRY_SIZE, directory ? "%s\\" : "%s", name);
    entries[entry_count++] = e;
    entries[entry_count] = nullptr;
    return true;
}

int compare_entries(const void* a, const void* b) {
    return std::strcmp(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
}

void title_function() {
    char title[CHOOSER_DIR_SIZE + PATTERN_SIZE + 8];
    size_t n = std::strlen(listed_dir);
    bool ends_with_backslash = n > 0 && listed_dir[n - 1] == '\\';
    std::snprintf(title, sizeof title, "[ %s%s%s ]", listed_dir, ends_with_backslash ? "" : "\\", pattern);
    if (title_wanted) win_title(title, 2, title_attr);
    if (caller_after_open) caller_after_open();
}

// The chosen path for the picture's caption; a path too long keeps its end.
void set_caption(const char* path) {
    size_t n = std::strlen(path);
    if (n < size_t(PICTURE_CAPTION_SIZE)) {
        copy_text(picture_caption, PICTURE_CAPTION_SIZE, path);
        return;
    }
    size_t keep = size_t(PICTURE_CAPTION_SIZE) - 1 - 3;
    std::snprintf(picture_caption, PICTURE_CAPTION_SIZE, "...%s", path + n - keep);
}

// The host's long name of the entry under the bar, on the bottom line.
void show_long_name(int position) {
    char text[SCREEN_COLS + 1];
    long_name_of(listed_dir, entries[position], text, sizeof text);
    show_bottom_line(text);
}

// The position of the entry listed as name, 0 when it is not listed.
int position_of(const char* name) {
    for (int i = 0; name && i < entry_count; i++)
        if (std::strcmp(entries[i], name) == 0) return i;
    return 0;
}

const char* fail(int error) {
    release();
    kit_error = error;
    return nullptr;
}

// Lists the current directory into entries; false with kit_error set when
// the call must end.
bool list_directory(int mode, bool first_listing) {
    free_entries();
    dos_find f;
    if (mode == 0 || mode == 1) {
        for (int r = dos_find_first("*.*", DOS_ATTR_DIRECTORY, &f); r == 0 && entry_count < MAX_PICK_ENTRIES;
             r = dos_find_next(&f)) {
            if (!(f.attrib & DOS_ATTR_DIRECTORY) || std::strcmp(f.name, ".") == 0) continue;
            if (!add_entry(f.name, true)) {
                kit_error = KIT_ERR_MEMORY;
                return false;
            }
        }
        std::qsort(entries, size_t(entry_count), sizeof(char*), compare_entries);
    }
    int dirs = entry_count;
    if (mode == 1 || mode == 2) {
        int r = dos_find_first(pattern, 0, &f);
        if (r != 0 && first_listing && dirs == 0) {
            kit_error = CHOOSE_ERR_NOTHING_FOUND;
            return false;
        }
        for (; r == 0 && entry_count < MAX_PICK_ENTRIES; r = dos_find_next(&f)) {
            if (f.attrib & DOS_ATTR_DIRECTORY) continue;
            if (!add_entry(f.name, false)) {
                kit_error = KIT_ERR_MEMORY;
                return false;
            }
        }
        std::qsort(entries + dirs, size_t(entry_count - dirs), sizeof(char*), compare_entries);
    }
    // Nothing to choose from (mode 0 in a directory without subdirectories)
    // ends the call as an empty first directory does.
    if (entry_count == 0) {
        kit_error = CHOOSE_ERR_NOTHING_FOUND;
        return false;
    }
    return true;
}

}  // namespace

const char* choose_file(int view, int mode, int top, int left, int bottom, int right, int border_style, int border_attr,
                        int window_attr, int bar_attr, int show_title, char* mask, void (*after_open)()) {
    entries = static_cast<char**>(std::malloc(sizeof(char*) * (MAX_PICK_ENTRIES + 1)));
    if (!entries) {
        kit_error = KIT_ERR_MEMORY;
        return nullptr;
    }
    entry_count = 0;
    entries[0] = nullptr;
    std::memcpy(bottom_line_at_call, screen_buf[SCREEN_ROWS - 1], sizeof bottom_line_at_call);
    const char* start_on = choose_start_on;
    choose_start_on = nullptr;
    title_wanted = show_title;
    caller_after_open = after_open;
    title_attr = border_attr;
    last_position = 0;
    mask_drive_dir_at_call[0] = 0;
    drive_at_call = dos_get_drive();
    if (!mask) mask = const_cast<char*>("");
    for (char* p = mask; *p; p++)
        if (*p >= 'a' && *p <= 'z') *p = char(*p - 'a' + 'A');
    const char* rest = mask;
    if (mask[0] && mask[1] == ':') {
        // A drive that is not ready has no directory to enter.
        if (dos_set_drive(mask[0] - 'A') != 0) return fail(CHOOSE_ERR_NO_DIRECTORY);
        rest = mask + 2;
    }
    dos_getcwd(mask_drive_dir_at_call, sizeof mask_drive_dir_at_call);
    const char* last_backslash = std::strrchr(rest, '\\');
    if (!last_backslash) {
        dir_part[0] = 0;
        copy_text(pattern, PATTERN_SIZE, rest);
    } else if (last_backslash == rest) {
        copy_text(dir_part, CHOOSER_DIR_SIZE, "\\");
        copy_text(pattern, PATTERN_SIZE, rest + 1);
    } else {
        size_t n = size_t(last_backslash - rest);
        if (n >= size_t(CHOOSER_DIR_SIZE)) return fail(CHOOSE_ERR_NO_DIRECTORY);
        std::memcpy(dir_part, rest, n);
        dir_part[n] = 0;
        copy_text(pattern, PATTERN_SIZE, last_backslash + 1);
    }

    bool first_listing = true;
    for (;;) {
        if (dir_part[0] && dos_chdir(dir_part) != 0) return fail(CHOOSE_ERR_NO_DIRECTORY);
        dos_getcwd(listed_dir, sizeof listed_dir);
        copy_text(dir_part, CHOOSER_DIR_SIZE, listed_dir + 2);
        if (!list_directory(mode, first_listing)) return fail(kit_error);
        if (first_listing) last_position = position_of(start_on);
        first_listing = false;
        bool final_choice = false;
        for (;;) {
            kit_error = 0;
            int chosen = pick_list_run(top, left, bottom, right, border_style, border_attr, window_attr, bar_attr,
                                       entries, last_position, title_function, show_long_name);
            if (kit_error != 0) return fail(kit_error);
            if (chosen < 0 || chosen >= entry_count) return fail(KIT_ERR_ESC);
            last_position = chosen;
            const char* entry = entries[chosen];
            const char* backslash = std::strchr(entry, '\\');
            if (backslash) {
                std::memcpy(dir_part, entry, size_t(backslash - entry));
                dir_part[backslash - entry] = 0;
                final_choice = mode == 0;
                break;
            }
            size_t n = std::strlen(listed_dir);
            std::snprintf(result_path, sizeof result_path, "%s%s%s", listed_dir,
                          n > 0 && listed_dir[n - 1] == '\\' ? "" : "\\", entry);
            final_choice = true;
            if (mode == 1 && view == 1) {
                set_caption(result_path);
                show_pcx(result_path, nullptr);
                cursor_hide();
                continue;  // the same list again, the bar on the picture just shown
            }
            break;
        }
        if (final_choice) break;
    }
    release();
    kit_error = 0;
    return mode == 0 ? dir_part : result_path;
}
