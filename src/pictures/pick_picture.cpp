// Listing a person's pictures with their messages, and showing or detaching
// the one chosen.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "choose/pick_noted.h"
#include "pcx/pcx.h"
#include "pcx/pcx_names.h"
#include "db/database.h"
#include "pictures/pictures.h"
#include "pictures/pictures_internal.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "session/session.h"
#include "ui/ui.h"

constexpr int NAME_COPY_SIZE = 14;
constexpr int NOTE_COPY_SIZE = 81;

namespace {

// Everything a listing holds, released in one place however it ends.
struct picture_list {
    char** names = nullptr;
    char** notes = nullptr;
    int32_t positions[PICTURE_LIST_MAX];
    int count = 0;
    FILE* records = nullptr;
    index_handle index;
    bool index_open = false;
};

void release_list(picture_list& l) {
    for (int i = 0; i < l.count; i++) {
        delete[] l.names[i];
        delete[] l.notes[i];
    }
    delete[] l.names;
    delete[] l.notes;
    l.names = l.notes = nullptr;
    l.count = 0;
    if (l.records) std::fclose(l.records);
    l.records = nullptr;
    if (l.index_open) index_close(&l.index);
    l.index_open = false;
}

// The key text as the id it stands for, or a value no person has.
long key_id(const char* key) {
    char* end = nullptr;
    long id = std::strtol(key, &end, 10);
    return end != key && *end == 0 ? id : -0x10000L;
}

// A name that can stand for a PCX file of the directory: 1 to 8 characters,
// none that would lead into another directory or drive. Detached records have
// an empty name; a damaged record may hold anything.
bool usable_name(const char* name) {
    size_t n = strnlen(name, PICTURE_NAME_SIZE);
    if (n == 0 || n > size_t(PICTURE_BASE_MAX)) return false;
    for (size_t i = 0; i < n; i++) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c <= 32 || c > 126 || std::strchr("\\/:.*?\"<>|", c)) return false;
    }
    return true;
}

// Copies the record's message as a note of printable characters.
void copy_note(char* note, const picture_rec& r) {
    size_t n = strnlen(r.message, PICTURE_MESSAGE_SIZE);
    if (n > size_t(PICTURE_MESSAGE_MAX)) n = PICTURE_MESSAGE_MAX;
    for (size_t i = 0; i < n; i++) {
        unsigned char c = static_cast<unsigned char>(r.message[i]);
        note[i] = c >= 32 && c <= 126 ? char(c) : ' ';
    }
    note[n] = 0;
}

// Leaves a listing that met a failed seek or read: the word in the window, a key.
void listing_failed(const char* what) {
    win_puts(what);
    bios_key_read();
}

// Reads the record at offset into the record buffer: 1, or 0 with the failure shown.
int read_record(FILE* f, long offset) {
    if (std::fseek(f, offset, SEEK_SET) != 0) {
        listing_failed("NO fseek");
        return 0;
    }
    if (std::fread(&picture_buffer, 1, PICTURE_REC_SIZE, f) != size_t(PICTURE_REC_SIZE)) {
        listing_failed("NO fread");
        return 0;
    }
    return 1;
}

// Fills the lists from the person's entries, newest first. 1, or 0 after a
// failure (already shown, or kit_error 2).
int build_list(picture_list& l, index_entry& entry) {
    do {
        if (key_id(entry.key) != shown_subject || l.count == PICTURE_LIST_MAX) break;
        if (!read_record(l.records, entry.data)) return 0;
        // Only records that belong to the person and still name a picture are offered.
        if (picture_person(picture_buffer) != shown_subject || !usable_name(picture_buffer.file_name)) continue;
        char* name = new (std::nothrow) char[NAME_COPY_SIZE];
        char* note = new (std::nothrow) char[NOTE_COPY_SIZE];
        if (!name || !note) {
            delete[] name;
            delete[] note;
            kit_error = KIT_ERR_MEMORY;
            return 0;
        }
        std::snprintf(name, NAME_COPY_SIZE, "%.*s", PICTURE_BASE_MAX, picture_buffer.file_name);
        copy_note(note, picture_buffer);
        l.names[l.count] = name;
        l.notes[l.count] = note;
        l.positions[l.count] = entry.data;
        l.count++;
    } while (index_next(&entry, &l.index) == 1);
    l.names[l.count] = nullptr;
    return 1;
}

// Removes the chosen picture's entry and clears the name in its record, in
// copies of the two files that then take their places.
void detach_entry(picture_list& l, int chosen, const char* file) {
    picture_change change;
    if (!picture_change_begin(&change)) {
        sorry_box("Cannot write picture file.");
        return;
    }
    index_entry entry{};
    picture_key(entry.key, sizeof entry.key, shown_subject);
    entry.data = l.positions[chosen];
    if (index_delete(&entry, &change.index) != 1) win_error_popup("Could not delete key!");
    long offset = l.positions[chosen];
    // The record is written back only when it was read whole, so nothing but its name changes.
    if (std::fseek(change.records, offset, SEEK_SET) == 0 &&
        std::fread(&picture_buffer, 1, PICTURE_REC_SIZE, change.records) == size_t(PICTURE_REC_SIZE)) {
        std::memset(picture_buffer.file_name, 0, sizeof picture_buffer.file_name);
        if (std::fseek(change.records, offset, SEEK_SET) == 0)
            std::fwrite(&picture_buffer, 1, PICTURE_REC_SIZE, change.records);
    }
    if (!picture_change_commit(&change)) {
        sorry_box("Cannot write picture file.");
        return;
    }
    if (win_open(17, 20, 22, 59, 0, 112, 112)) {
        win_printf("  %s detached from \n", file);
        win_printf("  %s %s", subject_given, subject_surname);
        win_puts("\n   Press any key...");
        key_get();
        win_close();
    }
}

// Shows the chosen picture; a file that is gone is reported instead of ending the program.
void view_entry(const char* file) {
    FILE* f = dos_fopen(file, "rb");
    if (!f) {
        char text[64];
        std::snprintf(text, sizeof text, "Cannot find picture file %s.", file);
        sorry_box(text);
        return;
    }
    std::fclose(f);
    char names[PCX_NAMES_LINE_SIZE];
    pcx_join_names(subject_given, subject_surname, names, sizeof names);
    show_pcx(file, names);
}

}  // namespace

int pick_picture(int detach) {
    picture_list* lp = new (std::nothrow) picture_list;
    if (!lp) {
        kit_error = KIT_ERR_MEMORY;
        return 0;
    }
    picture_list& l = *lp;
    l.names = new (std::nothrow) char*[PICTURE_LIST_MAX + 1];
    l.notes = new (std::nothrow) char*[PICTURE_LIST_MAX + 1];
    int result = 0;
    index_entry entry{};
    if (!l.names || !l.notes) {
        kit_error = KIT_ERR_MEMORY;
        goto done;
    }
    if (!picture_index_open(&l.index, 0)) {
        sorry_box("No pictures assigned to this person.");
        goto done;
    }
    l.index_open = true;
    // The listing only reads (a detach writes copies), so that pictures on
    // read-only media can be shown.
    l.records = database_fopen(PICTURE_RECORD_PATH, "rb");
    if (!l.records) {
        sorry_box("No pictures have been assigned.");
        goto done;
    }
    picture_key(entry.key, sizeof entry.key, shown_subject);
    if (index_find(&entry, &l.index) != 1) {
        sorry_box("No pictures assigned to this person.");
        goto done;
    }
    if (!build_list(l, entry)) goto done;
    if (l.count == 0) {
        sorry_box("No pictures assigned to this person.");
        goto done;
    }

    show_bottom_line(detach ? "Choose picture file to detach." : "Choose picture file to view.");
    for (int last = 0;;) {
        cursor_hide();
        int chosen = pick_noted(l.notes, 10, 34, 20, 45, 0, 112, 112, 15, l.names, last, nullptr);
        if (chosen < 0 || chosen >= l.count) break;
        last = chosen;
        char file[PICTURE_FILE_SIZE];
        picture_file_for(l.names[chosen], file);
        std::snprintf(picture_caption, sizeof picture_caption, "%s", l.notes[chosen]);
        if (detach) {
            detach_entry(l, chosen, file);
            break;
        }
        view_entry(file);
    }
    hint_bar_detail();
    cursor_hide();
    result = 1;
done:
    release_list(l);
    delete lp;
    return result;
}

void show_picture() { pick_picture(0); }

void release_picture() {
    if (!database_refuses_writes()) pick_picture(1);
}
