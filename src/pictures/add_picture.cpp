// Attaching a picture: a PCX file of the database directory chosen, a message
// typed, a record appended to assign.pic and its offset entered in pics.idx.
#include <cstdio>
#include <cstring>

#include "choose/choose.h"
#include "db/database.h"
#include "pictures/pictures.h"
#include "pictures/pictures_internal.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "session/session.h"
#include "ui/ui.h"

// Appends the record buffer at the end of the stream: its offset, or -1
// when the record could not be written.
static long append_record(FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    long offset = std::ftell(f);
    if (offset < 0 || offset > 0x7FFFFFFFL - PICTURE_REC_SIZE) return -1;
    if (std::fwrite(&picture_buffer, 1, PICTURE_REC_SIZE, f) != size_t(PICTURE_REC_SIZE)) return -1;
    return offset;
}

// Appends the record buffer and its entry to copies of the two files, which
// take their places only when both are whole: null, or the failure's message.
static const char* store_picture() {
    picture_change change;
    if (!picture_change_begin(&change)) return "Cannot write picture file.";
    long offset = append_record(change.records);
    if (offset < 0) {
        picture_change_abandon(&change);
        return "Cannot write picture file.";
    }
    index_entry entry{};
    picture_key(entry.key, sizeof entry.key, shown_subject);
    entry.data = int32_t(offset);
    if (index_add(&entry, &change.index) != 1 || index_abandoned) {
        picture_change_abandon(&change);
        return "Could not add to picture index.";
    }
    return picture_change_commit(&change) ? nullptr : "Cannot write picture file.";
}

void add_picture() {
    if (database_refuses_writes()) return;
    char mask[] = "*.pcx";
    const char* path = choose_file(1, 2, 10, 8, 20, 65, 0, 112, 112, 15, 1, mask, nullptr);
    if (!path || kit_error != 0) {
        if (kit_error == CHOOSE_ERR_NOTHING_FOUND)
            sorry_box("No 'PCX' files found.");
        else if (kit_error != KIT_ERR_ESC)
            sorry_box("Unknown error, cannot assign picture!");
        return;
    }
    char base[PICTURE_BASE_MAX + 1] = "";
    dos_split_path(path, nullptr, nullptr, base, nullptr);

    // The files are made here when missing, so that what cannot be had is
    // told before the message is typed.
    index_handle index;
    if (!picture_index_open(&index, 1)) {
        sorry_box("Could not open or create picture index.");
        return;
    }
    index_close(&index);
    FILE* records = database_fopen(PICTURE_RECORD_PATH, "r+b");
    if (!records) records = database_fopen(PICTURE_RECORD_PATH, "w+b");
    if (!records) {
        sorry_box("Cannot open or create picture file.");
        return;
    }
    std::fclose(records);

    if (!win_open(12, 2, 16, 77, 0, 112, 112)) return;
    win_title(base, 2, 112);
    std::memset(&picture_buffer, 0, sizeof picture_buffer);
    win_puts("\nMessage: ");
    int how = read_line(picture_buffer.message, PICTURE_MESSAGE_MAX);
    if (how == READ_LINE_ESC || how == READ_LINE_NO_WINDOW) {
        win_close();
        return;
    }

    set_picture_person(picture_buffer, shown_subject);
    std::snprintf(picture_buffer.file_name, sizeof picture_buffer.file_name, "%s", base);
    const char* failure = store_picture();
    if (failure) {
        win_close();
        sorry_box(failure);
        return;
    }
    win_clear(112);
    win_puts("\n  Picture attached.  Press any key.");
    key_get();
    win_close();
}
