// Picture assignments: PCX pictures attached to persons, each with a one-line
// message, kept in the database directory in assign.pic (one 80-byte record
// per attachment, appended and never moved) and pics.idx (person id in
// decimal -> byte offset of the record, duplicates allowed, newest first).
#pragma once
#include <cstddef>
#include <cstdint>

#include "choose/choose.h"
#include "format/record_format.h"

constexpr int PICTURE_REC_SIZE = 80;
constexpr int PICTURE_NAME_SIZE = 13;  // base name, at most 8 characters and the terminator
constexpr int PICTURE_BASE_MAX = 8;
constexpr int PICTURE_MESSAGE_SIZE = 65;  // message, at most 64 characters and the terminator
constexpr int PICTURE_MESSAGE_MAX = 64;
// The one bound shared by the name list, the note list and the offset table.
constexpr int PICTURE_LIST_MAX = MAX_PICK_ENTRIES;

// One attachment, byte for byte as in assign.pic. Bytes after a field's
// terminator are not significant; a detached record has an all-zero name.
struct picture_rec {
    uint8_t person[RECORD_ID_BYTES];  // a person's id, as the records hold it
    char file_name[PICTURE_NAME_SIZE];
    char message[PICTURE_MESSAGE_SIZE];
};
static_assert(sizeof(picture_rec) == PICTURE_REC_SIZE);
static_assert(offsetof(picture_rec, file_name) == 2 && offsetof(picture_rec, message) == 15);

inline int picture_person(const picture_rec& r) { return get_record_id(r.person); }
inline void set_picture_person(picture_rec& r, int id) { put_record_id(r.person, id); }

// The DOS names of the two files, relative to the database directory.
extern const char PICTURE_INDEX_PATH[];   // "pics.idx"
extern const char PICTURE_RECORD_PATH[];  // "assign.pic"

// The record buffer through which add_picture and pick_picture read and write.
extern picture_rec picture_buffer;

// read_line's results besides the negative scan codes of Home, PgUp, End, PgDn.
constexpr int READ_LINE_ENTER = 0;
constexpr int READ_LINE_ESC = 1;
constexpr int READ_LINE_NO_WINDOW = 4;
constexpr int READ_LINE_HOME = -71, READ_LINE_PGUP = -73, READ_LINE_END = -79, READ_LINE_PGDN = -81;

// F3 on the detail screen: lets the user choose a PCX file of the current
// directory and attaches it, with a typed message, to shown_subject.
void add_picture();
// F2: lists shown_subject's pictures and shows the chosen ones.
void show_picture();
// F4: lists shown_subject's pictures and detaches the chosen one.
void release_picture();
// Lists shown_subject's pictures and shows (detach 0) or detaches (detach 1)
// the one chosen. 1 when the list was shown, 0 otherwise; kit_error 2 when
// memory ran out.
int pick_picture(int detach);
// Reads a line of at most max characters into buffer (max + 1 bytes),
// echoing it in the active window. 0 Enter, 1 Esc, -71 / -73 / -79 / -81
// Home / PgUp / End / PgDn (buffer empty), 4 when no window is open.
int read_line(char* buffer, int max);
