// The reader's window: the database directory, the counters while reading,
// the result, and the preview's list of names.
#include <climits>
#include <cstdio>
#include <cstring>

#include "gedcom/gedcom.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "ui/ui.h"

namespace {

// The host path of the GEDZIP archive being read, "" for a GEDCOM file.
char archive_host[PATH_MAX];

void name_list_opened() {
    char title[48];
    std::snprintf(title, sizeof title, "[ Previewing last names - %d ]", preview_name_count);
    win_title(title, 2, GED_READER_ATTR);
}

constexpr int FIRST_RESULT_ROW = 9, FINISHED_ROW = 10;
constexpr int LOWEST_BOTTOM = SCREEN_ROWS - 2;  // the window stays clear of the hint bar's row
const char finished_text[] = "    Finished reading, press any key...";

// Grows the window, downwards and then upwards, and widens it about its middle
// until the rows fit, each on one row.
void fit_window(int rows, int widest) {
    int top, left, bottom, right;
    win_get_position(&top, &left, &bottom, &right);
    int grow = rows - (bottom - top - 1);
    if (grow > 0) {
        bottom += grow;
        if (bottom > LOWEST_BOTTOM) {
            top -= bottom - LOWEST_BOTTOM;
            bottom = LOWEST_BOTTOM;
        }
    }
    int width = right - left + 1;
    int wanted = widest + 3;  // the borders and a blank before the right one
    if (wanted > width) {
        width = wanted < SCREEN_COLS ? wanted : SCREEN_COLS;
        left = (SCREEN_COLS - width) / 2;
        right = left + width - 1;
    }
    win_move(top, left);
    win_resize(bottom, right);
}

// The character set found, the rows that say what was renumbered or not
// kept, then "Finished reading".
void show_result() {
    char rows[GED_RESULT_ROWS + GED_PHOTO_ROWS][GED_RESULT_ROW];
    int n = ged_result_rows(rows);
    n += ged_photo_rows(rows + n);
    int finished = FIRST_RESULT_ROW + n > FINISHED_ROW ? FIRST_RESULT_ROW + n : FINISHED_ROW;
    char charset[GED_RESULT_ROW];
    ged_charset_row(charset, sizeof charset);
    int widest = static_cast<int>(sizeof finished_text);
    int charset_width = GED_CHARSET_COLUMN + static_cast<int>(std::strlen(charset));
    if (charset_width > widest) widest = charset_width;
    for (int i = 0; i < n; ++i) {
        int w = 1 + static_cast<int>(std::strlen(rows[i]));
        if (w > widest) widest = w;
    }
    fit_window(finished + 1, widest);
    win_goto(GED_CHARSET_ROW, GED_CHARSET_COLUMN);
    win_puts(charset);
    // Over the set guessed when the reading began, whose name may be longer ("ASCII", then "ANSI").
    win_clear_eol();
    for (int i = 0; i < n; ++i) {
        win_goto(FIRST_RESULT_ROW + i, 1);
        win_puts(rows[i]);
    }
    win_goto(finished, 1);
    win_puts(finished_text);
}

// Reads the chosen file into the prepared window, then shows the result.
void read_chosen(FILE* file, const char* path, void (*show_names)()) {
    if (preview_mode && !preview_names_begin()) {
        sorry_box("Can't allocate array");
        program_exit(0);
    }
    char title[GED_LINE_MAX + 32];
    std::snprintf(title, sizeof title, "%s%s ] ", preview_mode ? " [ Previewing - " : " [ Reading - ", path);
    win_title(title, 1, GED_READER_ATTR);
    win_goto(4, 10);
    win_printf("Individuals:  %d", 0);
    win_goto(6, 10);
    win_printf("Families:     %d", 0);
    win_goto(8, 10);
    win_printf("Family names: %d", 0);
    ged_counters_shown = true;
    int read = ged_read_file(file);
    ged_counters_shown = false;
    if (read == -1) {
        sorry_box("Out of Memory");
        program_exit(0);
    }
    if (!preview_mode && read == 0) ged_attach_photos(path, archive_host[0] != 0);
    if (!preview_mode && database_finish() != 0) {
        // Half a database would open as a whole one: it is not kept.
        database_abandon();
        win_goto(9, 1);
        win_clear_eol();
        win_printf(" %s:", database_write_reason());
        win_goto(10, 1);
        win_printf(" the database was not made. Press any key...");
        std::fclose(file);
        key_get();
        return;
    }
    close_database(0);
    show_result();
    std::fclose(file);
    key_get();
    if (preview_mode) {
        show_names();
        preview_names_end();
    }
}

}  // namespace

int read_gedcom_in_window(const char* path, void (*show_names)()) {
    FILE* file = dos_fopen(path, "rb");
    if (!file) {
        sorry_box("Error opening GED file");
        return 1;
    }
    archive_host[0] = 0;
    gedzip_entries_refused = 0;
    if (gedzip_is_archive(file)) {
        std::fclose(file);
        char message[GED_RESULT_ROW] = "Error opening GED file";
        if (dos_host_path(path, false, archive_host, sizeof archive_host) != 0 ||
            !(file = gedzip_open_gedcom(archive_host, message, sizeof message))) {
            archive_host[0] = 0;
            sorry_box(message);
            return 1;
        }
    }
    if (!ged_starts_with_head(file)) {
        std::fclose(file);
        sorry_box("Not a GEDCOM file");
        return 1;
    }
    cursor_hide();
    win_clear(GED_READER_ATTR);
    if (create_database(path) != 0) {
        std::fclose(file);
        return 1;
    }
    char message[GED_RESULT_ROW] = "";
    if (!preview_mode && archive_host[0] &&
        !gedzip_unpack_media(archive_host, database_stage_dir(), message, sizeof message)) {
        database_finish();
        database_abandon();
        std::fclose(file);
        sorry_box(message);
        return 1;
    }
    read_chosen(file, path, show_names);
    return 0;
}

void reader_window_open() {
    esc_enabled = 1;
    win_open(8, 15, 20, 65, 3, GED_READER_ATTR, GED_READER_ATTR);
}

void reader_window_close() {
    cursor_hide();
    win_close();
    hint_bar_main();
    esc_enabled = 0;
}

void show_preview_names() {
    pick_string(8, 8, 21, 71, 0, GED_READER_ATTR, GED_READER_ATTR, 15, preview_names, 0, name_list_opened);
}

int read_gedcom_path(const char* path, void (*show_names)()) {
    reader_window_open();
    int read = read_gedcom_in_window(path, show_names);
    reader_window_close();
    return read;
}
