// Picture assignments: PCX pictures attached to persons, each with a one-line
// message, kept in the database directory in assign.pic (one 80-byte record
// per attachment, appended and never moved) and pics.idx (person id in
// decimal -> byte offset of the record, duplicates allowed, newest first).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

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

// ---- photographs named by a GEDCOM file ----
// Where the text of an OBJE's FILE points.
enum photo_where {
    PHOTO_NOWHERE,    // an empty FILE
    PHOTO_RELATIVE,   // path: relative to the GEDCOM file's directory or inside its archive, "/" between parts
    PHOTO_BASE_NAME,  // path: the base name of an absolute, Windows or file: path, looked for beside the file
    PHOTO_WEB,        // an address on the web: never fetched
    PHOTO_REFUSED,    // a relative path that climbs out with ".."
};
struct photo_place {
    int where;
    std::string path;     // percent-decoded
    std::string written;  // the same path as the file wrote it, for a 5.5.1 name with a "%" of its own
};
photo_place photo_place_of(const std::string& file_value);
// The last part of a path, after its last "/" or "\\".
std::string photo_base_name(const std::string& path);

// The kind of picture a file holds, told by its first bytes; its DOS
// extension, or null for none that the viewer shows.
const char* photo_extension(const unsigned char* head, size_t n);

// The file a picture record's name stands for in the current directory: the
// name with ".pcx" (the F3 attachments) when that file exists, else the first
// photograph of that name (JPG, JPE, PNG, GIF, BMP); the name with ".pcx" when
// there is none, for the viewer to say so. out holds PICTURE_FILE_SIZE bytes.
constexpr int PICTURE_FILE_SIZE = 13;
void picture_file_for(const char* name, char* out);

// The conversion's attacher (ged_photo_attacher): every OBJE FILE of each
// person that lives_media_persons names, found below file_dir (the GEDCOM
// file's directory or the folder its archive was unpacked into) and holding
// a picture, is copied into the database directory db_dir under an 8.3 name
// of its own and attached with its TITL (or the file's name) as its message.
// Over an old database, its pictures attached by hand are kept after them,
// and the photographs its own conversion attached give way. False, with
// errno, when a file of the database cannot be written.
struct ged_photo_counts;
bool attach_named_photos(const char* db_dir, const char* file_dir, ged_photo_counts* counts);
