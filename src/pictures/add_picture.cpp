// Attaching a picture: a PCX file of the database directory chosen, a message
// typed, a record appended to assign.pic and its offset entered in pics.idx.
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "choose/choose.h"
#include "db/database.h"
#include "pictures/pictures.h"
#include "pictures/pictures_internal.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "session/session.h"
#include "ui/ui.h"

// Cuts the stream (unbuffered) back to its length before an append.
static void take_back(FILE* f, long end) {
    if (ftruncate(fileno(f), end) == 0) std::fseek(f, end, SEEK_SET);
}

// Appends the record buffer at the end of the unbuffered stream: its offset,
// or -1 when the record could not be written whole (nothing of it is kept).
static long append_record(FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    long offset = std::ftell(f);
    if (offset < 0 || offset > 0x7FFFFFFFL - PICTURE_REC_SIZE) return -1;
    if (std::fwrite(&picture_buffer, 1, PICTURE_REC_SIZE, f) != size_t(PICTURE_REC_SIZE)) {
        take_back(f, offset);
        return -1;
    }
    return offset;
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

    index_handle index;
    if (!picture_index_open(&index, 1)) {
        sorry_box("Could not open or create picture index.");
        return;
    }
    FILE* records = database_fopen(PICTURE_RECORD_PATH, "r+b");
    if (!records) records = database_fopen(PICTURE_RECORD_PATH, "w+b");
    if (!records) {
        sorry_box("Cannot open or create picture file.");
        index_close(&index);
        return;
    }
    // Each record reaches the file at its write, so a failed one can be taken back.
    std::setvbuf(records, nullptr, _IONBF, 0);

    if (!win_open(12, 2, 16, 77, 0, 112, 112)) {
        std::fclose(records);
        index_close(&index);
        return;
    }
    win_title(base, 2, 112);
    std::memset(&picture_buffer, 0, sizeof picture_buffer);
    win_puts("\nMessage: ");
    int how = read_line(picture_buffer.message, PICTURE_MESSAGE_MAX);
    if (how == READ_LINE_ESC || how == READ_LINE_NO_WINDOW) {
        std::fclose(records);
        index_close(&index);
        win_close();
        return;
    }

    // The record goes to disk before its index entry, so that the index never
    // points at a record that is not there.
    set_picture_person(picture_buffer, shown_subject);
    std::snprintf(picture_buffer.file_name, sizeof picture_buffer.file_name, "%s", base);
    long offset = append_record(records);
    bool stored = false;
    if (offset >= 0) {
        index_entry entry{};
        picture_key(entry.key, sizeof entry.key, shown_subject);
        entry.data = int32_t(offset);
        stored = index_add(&entry, &index) == 1;
    }
    index_close(&index);
    stored = stored && !index_abandoned;
    // A record that no entry points at would never be listed.
    if (offset >= 0 && !stored) take_back(records, offset);
    std::fclose(records);
    database_pictures_changed();

    if (!stored) {
        win_close();
        sorry_box(offset < 0 ? "Cannot write picture file." : "Could not add to picture index.");
        return;
    }
    win_clear(112);
    win_puts("\n  Picture attached.  Press any key.");
    key_get();
    win_close();
}
