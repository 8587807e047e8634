// The name line of the subject search, the list of all last names that F2
// brings up on it, and the split of a name into words.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "db/database.h"
#include "platform/cp437.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "search/subject_search.h"
#include "ui/ui.h"

char name_words[NAME_WORDS_MAX][NAME_WORD_CHARS + 1];
int word_count;
int (*name_prompt_new_database)();

namespace {

// The chosen last name outlives the list it was taken from.
char chosen_name[LAST_NAME_MAX + 1];
// What the list window's title needs once the window is open.
int list_count;
int list_border_attr;

void title_last_names() {
    char title[40];
    std::snprintf(title, sizeof title, "[ Last names - %d ]", list_count);
    win_title(title, 2, list_border_attr);
}

// What the name line takes: a printable ASCII character, or a letter of the
// PC set that has base letters (ü, é, ß), which the search reads as them.
bool typed_name_char(int ch) {
    return (ch >= 0x20 && ch <= 0x7E) || (ch >= 0x80 && ch <= 0xFF && CP437_BASE_LETTERS[ch - 0x80][0]);
}

void free_names(char** table, int count) {
    for (int i = 0; i < count; ++i) std::free(table[i]);
    std::free(table);
}

}  // namespace

void split_words(const char* text) {
    word_count = 0;
    const char* p = text;
    while (*p == ' ') ++p;
    while (*p) {
        // Words past the table's room, and characters past a word's, are dropped.
        char* word = word_count < NAME_WORDS_MAX ? name_words[word_count] : nullptr;
        int len = 0;
        for (; *p && *p != ' '; ++p) {
            unsigned char c = static_cast<unsigned char>(*p);
            // An accented letter is its base letters, as the keys of the names are.
            const char* letters = c >= 0x80 ? CP437_BASE_LETTERS[c - 0x80] : nullptr;
            if (!letters && word && c >= 0x21 && c <= 0x7E && len < NAME_WORD_CHARS) word[len++] = static_cast<char>(c);
            for (; letters && *letters && word && len < NAME_WORD_CHARS; ++letters) word[len++] = *letters;
        }
        if (word) {
            word[len] = 0;
            ++word_count;
        }
        while (*p == ' ') ++p;
    }
}

const char* choose_last_name(int top, int left, int bottom, int right, int border_style, int border_attr,
                             int window_attr, int bar_attr, const char* caption) {
    char** table = static_cast<char**>(std::malloc((LAST_NAMES_MAX + 1) * sizeof(char*)));
    if (!table) {
        sorry_box("Out of memory ALLOC-P");
        return nullptr;
    }
    int count = 0;
    index_first(&lnames_index);
    while (count < LAST_NAMES_MAX && index_next(&lname_entry, &lnames_index) == 1) {
        char* name = static_cast<char*>(std::malloc(LAST_NAME_MAX + 1));
        if (!name) {
            free_names(table, count);
            sorry_box("Out of memory - names");
            return nullptr;
        }
        // A key of a damaged index may be longer than a last name can be.
        std::snprintf(name, LAST_NAME_MAX + 1, "%.*s", LAST_NAME_MAX, lname_entry.key);
        table[count++] = name;
    }
    table[count] = nullptr;
    // An empty list would let Enter choose a name that is not there.
    if (count == 0) {
        free_names(table, count);
        kit_error = KIT_ERR_ESC;
        return nullptr;
    }
    show_bottom_line(caption);
    list_count = count;
    list_border_attr = border_attr;
    int chosen = pick_string(top, left, bottom, right, border_style, border_attr, window_attr, bar_attr, table, 0,
                             title_last_names);
    bool taken = kit_error == 0 && chosen >= 0 && chosen < count;
    if (taken) std::snprintf(chosen_name, sizeof chosen_name, "%s", table[chosen]);
    free_names(table, count);
    return taken ? chosen_name : nullptr;
}

int read_subject_name(char* line, int max_chars) {
    if (win_active_handle() == 0) {
        kit_error = KIT_ERR_NO_WINDOW;
        return KIT_ERR_NO_WINDOW;
    }
    // The buffer holds NAME_LINE_SIZE bytes: typed text plus one last name.
    if (max_chars > NAME_LINE_MAX) max_chars = NAME_LINE_MAX;
    if (max_chars < 0) max_chars = 0;
    int len = 0;
    line[0] = 0;
    int result = 0;
    cursor_show();
    for (;;) {
        int key = key_get();
        int ch = key & 0xFF;
        int scan = (key >> 8) & 0xFF;
        if (ch == 0) {
            if (scan == 59) {
                name_entry_help();
            } else if (scan == 60) {
                cursor_hide();
                const char* name = choose_last_name(8, 8, 21, 71, 0, 112, 112, 15, "Choose desired name");
                hint_bar_name_entry();
                if (name) {
                    std::snprintf(line + len, NAME_LINE_SIZE - len, "%s", name);
                    win_printf("%s", name);
                    result = 0;
                    break;
                }
                cursor_show();
            } else if (scan == 61 && name_prompt_new_database) {
                cursor_hide();
                int taken = name_prompt_new_database();
                hint_bar_name_entry();
                if (taken != 0) {
                    line[0] = 0;
                    result = taken == 1 ? NAME_LINE_NEW_DATABASE : NAME_LINE_NO_DATABASE;
                    break;
                }
                cursor_show();
            }
            continue;
        }
        if (ch == 8) {
            if (len > 0) {
                win_putc(8);
                win_putc(' ');
                win_putc(8);
                line[--len] = 0;
            }
        } else if (ch == 13) {
            line[len] = 0;
            cursor_hide();
            result = 0;
            break;
        } else if (ch == 27) {
            if (esc_enabled) {
                line[0] = 0;
                cursor_hide();
                result = KIT_ERR_ESC;
                break;
            }
        } else if (typed_name_char(ch) && len < max_chars) {
            line[len++] = static_cast<char>(ch);
            line[len] = 0;
            win_putc(ch);
        }
    }
    kit_error = result;
    return result;
}
