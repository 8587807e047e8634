// The store of whole lives: what the record files cannot hold, kept beside
// them in the database directory and written by the same conversion. For each
// person every name in UTF-8 with all its parts, every event and attribute
// with its date as the file wrote it, place, age, cause and type, the notes
// and the titles of the sources cited, and the media links; for each family
// its events and notes. Keyed by 32-bit person and family numbers, the
// numbers of the record files, and read one record at a time.
//
// File layout: lives.dat in the database directory, all integers little-endian.
//   offset 0    64 bytes   header:
//      0  8  "KINLIVES"
//      8  4  version (1)
//     12  4  person records in the person table
//     16  4  family records in the family table
//     20  4  shared records in the shared table
//     24  8  tables: where the records end and the tables start
//     32  8  the file's size
//     40  4  bytes of the shared table's keys
//     44  4  CRC-32 of every byte from the tables on to the end of the file
//     48 12  zero
//     60  4  CRC-32 of bytes 0 to 59
//   offset 64   the records, one after another, each:
//      0  4  n, the bytes of its items
//      4  4  its person or family number (0 for a shared record)
//      8  1  kind: 1 person, 2 family, 3 shared (a NOTE, SOUR or OBJE record)
//      9  3  zero
//     12  4  check of bytes 0 to 11 and of the items (lv_record_check in
//            lives_internal.h: a 64-bit multiply-and-shift over 8-byte words)
//     16  n  items, each: code (1 byte), length L (1 to 5 bytes: 7 bits a
//               byte, low first, the top bit set on all but the last), L bytes of text
//   tables  the person table, the family table, then the shared table:
//     person and family: 16 bytes an entry, in order of increasing number:
//       number (4), bytes of its record with the 16 before its items (4), offset (8)
//     shared: 16 bytes an entry, in increasing byte order of the identifiers:
//       length of the identifier (4), bytes of the record (4), offset (8);
//       then the identifiers' bytes one after another, in the table's order.
// The items of a person or family record, in file order: LIVES_NAME starts
// a name and the name's parts that follow belong to it; LIVES_EVENT starts
// an event and LIVES_EVENT_* items belong to it; LIVES_MEDIA starts an inline
// link and LIVES_MEDIA_FILE, _FORM, _TITLE belong to it. A *_REF item holds
// the identifier of a shared record, looked up when the record is read (the
// shared records come after the persons that point at them). A shared
// record's first item is LIVES_KEY, its identifier; a NOTE's text or a
// SOUR's title is its LIVES_TEXT, an OBJE's link its media items. A record
// whose identifier came before is written but never looked up.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One name of a person, every text UTF-8 ("" when the file gave none).
struct lives_name {
    std::string full;  // the NAME line's value as written: "John /Smith/"
    std::string given, surname, prefix, suffix, nickname, surname_prefix;
    std::string type;  // its TYPE: "birth", "married", "aka" ...
};

// One event or attribute of a person or a family.
struct lives_event {
    std::string tag;                   // its tag: "BIRT", "BURI", "RESI", "OCCU", "EVEN", "_MILT" ...
    std::string value;                 // the text of its own line: the occupation, "Y" ...
    std::string type;                  // its TYPE, which names the kind of an EVEN or a FACT
    std::string date;                  // the date as written, a calendar escape kept
    std::string place;                 // PLAC
    std::string age;                   // AGE
    std::string cause;                 // CAUS
    std::vector<std::string> notes;    // notes under the event, joined as below
    std::vector<std::string> sources;  // titles of the sources cited under it
};

// A picture or other file the record links (OBJE): its FILE, FORM and TITL.
struct lives_media {
    std::string file, format, title;
};

// A person's or a family's whole life. A note is its text with CONT starting
// a new line ("\n") and CONC appended exactly, inline or from a NOTE record;
// a source is the title of the SOUR record cited (its text when inline).
struct lives_record {
    uint32_t id = 0;
    std::vector<lives_name> names;    // in file order; empty for a family
    std::vector<lives_event> events;  // in file order
    std::vector<std::string> notes;
    std::vector<std::string> sources;
    std::vector<lives_media> media;
};

// ---- reading ----
// Opens the store in the database directory at the host path dir, closing
// the one open before: false when the directory has none (a database made
// before the store was kept) or it is damaged, and every read then finds nothing.
bool lives_open(const char* host_dir);
void lives_close();
bool lives_is_open();
// The whole life of a person or a family: false, with out cleared, when the
// store is not open or holds nothing for that number.
bool lives_read_person(uint32_t id, lives_record* out);
bool lives_read_family(uint32_t id, lives_record* out);

// ---- the format's names ----
constexpr char LIVES_FILE_NAME[] = "lives.dat";
constexpr int LIVES_VERSION = 1;
constexpr int LIVES_HEADER_SIZE = 64;
constexpr int LIVES_RECORD_HEAD = 16;   // the bytes before a record's items
constexpr int LIVES_ITEM_HEAD_MAX = 6;  // code and length before an item's text, at most
constexpr int LIVES_TABLE_ENTRY = 16;
constexpr int LIVES_KIND_PERSON = 1, LIVES_KIND_FAMILY = 2, LIVES_KIND_SHARED = 3;
enum lives_item_code {
    LIVES_NAME = 1,  // the NAME line's value
    LIVES_GIVEN,
    LIVES_SURNAME,
    LIVES_PREFIX,
    LIVES_SUFFIX,
    LIVES_NICKNAME,
    LIVES_SURNAME_PREFIX,
    LIVES_NAME_TYPE,
    LIVES_EVENT = 10,  // the event's tag
    LIVES_EVENT_VALUE,
    LIVES_EVENT_TYPE,
    LIVES_EVENT_DATE,
    LIVES_EVENT_PLACE,
    LIVES_EVENT_AGE,
    LIVES_EVENT_CAUSE,
    LIVES_EVENT_NOTE,
    LIVES_EVENT_NOTE_REF,
    LIVES_EVENT_SOURCE,
    LIVES_EVENT_SOURCE_REF,
    LIVES_NOTE = 30,
    LIVES_NOTE_REF,
    LIVES_SOURCE,
    LIVES_SOURCE_REF,
    LIVES_MEDIA,
    LIVES_MEDIA_FILE,
    LIVES_MEDIA_FORM,
    LIVES_MEDIA_TITLE,
    LIVES_MEDIA_REF,
    LIVES_KEY = 40,
    LIVES_TEXT,
};

// ---- writing, while a conversion runs ----
// Creates (or empties) the store in the host directory dir: false, with
// errno, when it cannot be created. Records go through a buffer of the
// writer's own, written out a block at a time.
bool lives_write_begin(const char* host_dir);
bool lives_writing();
// Items of the record being built: an item with its text, more text added
// to the last item, and the size so far, to which the record can be cut back
// (an item that turned out not to belong).
void lives_item(int code, const char* text, size_t len);
void lives_item_extend(const char* text, size_t len);
size_t lives_record_size();
void lives_record_cut(size_t size);
// Writes the record built so far as a person's or a family's with that
// number, or as a shared record (its first item its LIVES_KEY), and starts
// the next one empty; lives_record_drop only empties it.
void lives_record_end(int kind, uint32_t id);
void lives_record_drop();
// Writes the tables and the header and closes the file: false, with errno,
// when a write failed since lives_write_begin. lives_write_abandon closes
// the file and removes it.
bool lives_write_end();
void lives_write_abandon();
