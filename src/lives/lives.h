// The store of whole lives: what the record files cannot hold, kept beside
// them in the database directory and written by the same conversion. For each
// person every name in UTF-8 with all its parts, every event and attribute
// with its date as the file wrote it, place, age, cause and type, the notes
// and the titles of the sources cited, and the media links; for each family
// its events and notes. Keyed by 32-bit person and family numbers, the
// numbers of the record files, and read one record at a time.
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
    std::string tag;    // its tag: "BIRT", "BURI", "RESI", "OCCU", "EVEN", "_MILT" ...
    std::string value;  // the text of its own line: the occupation, "Y" ...
    std::string type;   // its TYPE, which names the kind of an EVEN or a FACT
    std::string date;   // the date as written, a calendar escape kept
    std::string place;  // PLAC
    std::string age;    // AGE
    std::string cause;  // CAUS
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
