// The GEDCOM reader: reads a genealogy file line by line, either converting it
// into a database directory or previewing its counts and last names.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "db/database.h"
#include "gedcom/charset.h"

// ---- the reader's screens ----
// The reader's window, in which a file is asked for and read.
constexpr int GED_READER_ATTR = 112;
void reader_window_open();
// Closes it and puts the main menu's key hints back.
void reader_window_close();
// Reads the GEDCOM file at a DOS path in the open reader's window: 0 when it
// was read to its end, 1 when it cannot be opened, is no GEDCOM file or no
// database was made (the reader's messages shown). preview_mode chooses the
// mode; show_names shows the preview's list of names while it is still held.
int read_gedcom_in_window(const char* path, void (*show_names)());
// The same in a reader's window of its own, for a file named rather than
// chosen (on the command line, or the source of a database converted again).
int read_gedcom_path(const char* path, void (*show_names)());
// The preview's list of names in the reader's pick list.
void show_preview_names();
// Whether the file's first record is the header "0 HEAD"; the file is read
// from its start and left at its start again.
bool ged_starts_with_head(FILE* file);

// ---- GEDZIP archives ----
// Whether the file starts as a zip archive does; left at its start.
bool gedzip_is_archive(FILE* file);
// The archive's gedcom.ged unpacked into a temporary file, open at its start;
// null with the reason in message (size bytes) when the archive is damaged or
// has none.
FILE* gedzip_open_gedcom(const char* host_path, char* message, int size);
// Whether an entry's name stays inside the archive's tree: not absolute, no
// drive, no backslash, no part "..".
bool gedzip_entry_name_safe(const char* name);
// Unpacks every entry but gedcom.ged into the folder GEDZIP_MEDIA_DIR made
// in the host directory to_dir, keeping the archive's own tree: true, or
// false with the reason in message (size bytes) when the archive is damaged,
// claims more than GEDZIP_MAX_MEDIA bytes or GEDZIP_MAX_ENTRIES entries, or a
// file cannot be written. An entry whose name leads outside the folder, a
// link, or a second entry of a name is left out and counted in
// gedzip_entries_refused.
bool gedzip_unpack_media(const char* host_path, const char* to_dir, char* message, int size);
extern int gedzip_entries_refused;
constexpr char GEDZIP_MEDIA_DIR[] = "archive";
constexpr long long GEDZIP_MAX_MEDIA = 4LL << 30;
constexpr long long GEDZIP_MAX_ENTRIES = 100000;
constexpr long long GEDZIP_MAX_ENTRY = 4LL << 30;

// ---- lines ----
constexpr int GED_TEXT_MAX = 4095;  // bytes of UTF-8 of a line that are read
constexpr int GED_INPUT_BUFFER = 65536;
// The bytes after the bytes read that lie in the input's buffer too.
constexpr int GED_INPUT_SLACK = 64;
constexpr int GED_INPUT_BLOCK = GED_TEXT_MAX + GED_INPUT_BUFFER + GED_INPUT_SLACK;

// A GEDCOM file read through blocks of fixed size, so that memory does not
// grow with the file. A line ends at CR LF, LF or CR, found in the UTF-8
// that the decoder makes of the file's bytes.
struct ged_input {
    FILE* file;
    ged_decoder decoder;
    int pos, len;     // the next byte of buf to read, and the end of the bytes read
    bool after_cr;    // the last line ended at CR: an LF right after it is part of that end
    bool line_start;  // pos is the start of a line, for ged_next_header_line
    bool line_high;   // the line given last holds a byte above 127
    // The first byte of buf above 127 at or after where it was looked for
    // last, or len: the lines before it need no look of their own.
    int high_at;
    // Bit i of ends is set when buf[ends_at + i] is a CR or an LF; ends_at is
    // negative when buf has changed since.
    unsigned long long ends;
    int ends_at;
    // Each read fills the block from GED_TEXT_MAX on; the bytes before keep the
    // start of a line that the end of the previous read cut, so that every line
    // lies whole in the block. The GED_INPUT_SLACK bytes after the bytes read leave
    // room for the NUL after a line and for reading 64 bytes at once from any byte read.
    unsigned char buf[GED_INPUT_BLOCK];
};
void ged_input_open(ged_input* in, FILE* file);
// Moves back to the start of the file.
void ged_input_rewind(ged_input* in);
// The next line without its line end, cut to GED_TEXT_MAX bytes (at the
// start of a character) and ended by a NUL, in the input's buffer: valid until
// the next call. Its length goes to *len; null at the end of the file. The
// GED_INPUT_SLACK bytes after its NUL lie in the buffer too and may be read,
// though they are no part of it.
char* ged_next_line(ged_input* in, int* len);
// The next line that starts with "0", a blank or a tab, the only lines that
// can be record headers, as ged_next_line gives it; the lines between are
// passed over without being split. Not to be mixed with ged_next_line on one
// input without a rewind.
char* ged_next_header_line(ged_input* in, int* len);
// Copies the next line into line (GED_TEXT_MAX + 1 bytes); the line's
// length, or -1 at the end of the file.
int ged_read_line(ged_input* in, char* line);

// ---- the PC text of a line ----
// The records, the preview's names and the reader's texts are built from the
// PC text of the first GED_LINE_MAX characters of each line, one PC code per
// character or a few for a stand-in, cut after GED_LINE_MAX bytes.
constexpr int GED_LINE_MAX = 80;
constexpr int GED_PC_LINE_ROOM = GED_LINE_MAX + GED_PC_TEXT_MAX;  // the room it is made in
// The PC text of a line that holds a byte above 127 (high) or is longer than
// GED_LINE_MAX, made in room; its length goes to *len.
const char* ged_pc_line_cut(const char* line, int* len, bool high, char* room);
// The PC text of a line as ged_next_line gives it, *len its length: the line
// itself when it is ASCII and short, as nearly every line is, else made in
// room (GED_PC_LINE_ROOM bytes). Its length goes to *len.
// Set when the last line made into PC text held letters of a script the PC
// set lacks, romanised there: a Latin TRAN of a name is then better.
extern bool ged_pc_romanised;
inline const char* ged_pc_line(const char* line, int* len, bool high, char* room) {
    if (!high) ged_pc_romanised = false;
    if (!high && *len <= GED_LINE_MAX) return line;
    return ged_pc_line_cut(line, len, high, room);
}

// A line split into its parts; the pointers point into the line.
struct ged_line {
    int level;         // -1 when the line has no level number
    const char* xref;  // the record identifier between the two "@", or null
    int xref_len;
    long xref_number;  // its number as ged_xref_number reads it, 0 without one
    const char* tag;
    int tag_len;
    const char* value;  // the text after the tag, blanks before it skipped
    int value_len;      // the bytes from value to the line's end; a NUL among them ends the text sooner
};
void ged_parse_line(const char* text, ged_line* out);
template <int N>
inline bool ged_tag_is(const ged_line& l, const char (&tag)[N]) {
    // A comparison of a known short length compiles to a few loads.
    return l.tag_len == N - 1 && std::memcmp(l.tag, tag, N - 1) == 0;
}
// The identifier named by a value such as "@F7@" (len set), or null; its
// number as ged_xref_number reads it goes to *number when that is asked for.
const char* ged_value_xref(const char* value, int* len, long* number = nullptr);
// The number of an identifier: the digits after its first character, read in
// full (saturating at 999999999); 0 when there are none.
long ged_xref_number(const char* id, int len);

// ---- record numbers ----
constexpr int GED_KIND_PERSON = 0, GED_KIND_FAMILY = 1;
constexpr int GED_MAX_ID = MAX_RECORD_ID;
// The highest number a wide record takes from its identifier: the reading of
// the digits stops at the next one up, which may stand for any larger.
constexpr long GED_WIDE_MAX_ID = 999999998L;
// Identifiers are told apart by their whole text, which lies within the PC text of one line.
constexpr int GED_ID_TEXT = GED_LINE_MAX + 1;

void ged_ids_begin();
void ged_ids_end();
// A record of version 7 without an identifier has a null id: the single pass
// stops at it, and the two passes number such records after all the others.
// The single pass, once per record header in file order: the record's
// number, which is the number its identifier reads, while no record of the
// file so far must be renumbered; -1 for the first that must, and the
// reading then needs both passes below (on tables begun afresh). Links read
// before that record are right: with no record renumbered, a link stores the
// number its identifier reads. number is ged_xref_number's of the identifier.
int ged_ids_take_record(int kind, const char* id, int len, long number);
// First pass, once per record header in file order; 0 when the table of
// renumbered records cannot be had.
int ged_ids_note_record(int kind, const char* id, int len);
// Between the passes: gives the records whose numbers are unusable their new ones.
void ged_ids_assign();
// The number a record header gets, 0 when none is left for it; *renumbered is
// set when it is not the number its identifier reads.
int ged_ids_record_number(int kind, const char* id, int len, bool* renumbered);
// Whether n can be a record's number.
inline bool ged_id_usable(long n) { return n >= 1 && n <= (records_wide ? GED_WIDE_MAX_ID : GED_MAX_ID); }
// By kind, the identifiers that the first of two passes found must be
// renumbered; 0 in the single pass.
extern int ged_ids_renumbered[2];
// ged_ids_link_number while some identifiers of the kind are renumbered.
int ged_ids_renumbered_link(int kind, const char* id, int len, long number);
// The same calls for the wide format (wide_ids.cpp); those above pass to
// them while records_wide is set.
void ged_wide_ids_begin();
void ged_wide_ids_end();
int ged_wide_ids_take_record(int kind, const char* id, int len, long number);
void ged_wide_ids_note_record(int kind, const char* id, int len);
void ged_wide_ids_assign();
int ged_wide_ids_record_number(int kind, const char* id, int len, bool* renumbered);
int ged_wide_ids_renumbered_link(int kind, const char* id, int len, long number);
// The number a link to the identifier stores, 0 when the link is left out;
// number is ged_xref_number's of the identifier. Inline: most files renumber
// nothing, and a link then stores the number its identifier reads.
inline int ged_ids_link_number(int kind, const char* id, int len, long number) {
    if (ged_ids_renumbered[kind]) return ged_ids_renumbered_link(kind, id, len, number);
    return ged_id_usable(number) ? static_cast<int>(number) : 0;
}

// ---- building records ----
// Reader state; reset by ged_build_begin.
extern int event_code;  // 0 none, 1 birth, 2 christening, 3 death, 4 marriage
extern int count_individuals, count_families, count_last_names, count_renumbered;
extern int count_unnamed;  // records of version 7 without an identifier, given numbers after the others
extern int cur_person_id, cur_family_id;
extern int family_child_count;
// Set while the reader's window shows the counters.
extern bool ged_counters_shown;

// one_pass: the single pass, whose record numbers come from
// ged_ids_take_record; otherwise the second of two passes.
void ged_build_begin(bool one_pass);
// Builds the lines from where the input stands to the end of the file, asking
// after each line of level 0, the only lines that write records or stop the
// single pass, whether the reading must end there.
void ged_build_lines(ged_input* in, bool (*must_end)());
// True once the single pass met a record that must be renumbered: the reading
// builds no more lines and must start again. Asked after every line of level
// 0, so it is read inline.
extern bool ged_pass_stopped;
inline bool ged_build_stopped() { return ged_pass_stopped; }
// The end of the file: writes the records still pending.
void ged_build_end();
// The pending person's NAME lines, each one from ged_next_line: the first is
// kept, and the GIVN and NSFX lines under it may give the given names; a cut
// name is counted when the person is written.
void ged_name_start();
void ged_name_line(const ged_line& l);
// The level of the kept NAME while the lines under it are read, else -1:
// most lines of a person lie under no NAME and need no call.
extern int ged_name_level;
// Any other line of the person while ged_name_level is set.
void ged_name_under_line(const ged_line& l);
void ged_name_finish();

// Writes the pending record (conversion) or lists its last name (preview),
// counts it and clears its buffer.
void ged_flush_person();
void ged_flush_family();
// Draws the three counters with the counts so far (the reading draws them
// now and then itself, and calls this once it has ended).
void ged_show_counters();
// Shows the three counters as 0 again, for a reading that starts anew.
void ged_reset_counters();

// ---- the store of whole lives ----
// A conversion keeps every line of its persons and families, and of the
// NOTE, SOUR and OBJE records they point at, in the store (lives_capture.cpp)
// beside the database it stages; a preview keeps none.
// Set while the store is being written, and while the lines of a shared
// record are kept: the lines of other records that build nothing are not split.
extern bool lives_capturing, lives_in_shared_record;
// Where a reading starts (or starts again): creates the store, noting a
// failure as a failed write of the database.
void lives_capture_begin();
// Every line of level 0, once the record it starts has its number; every
// line of the record below it.
void lives_capture_header(const ged_line& l, uint32_t tag);
void lives_capture_line(const ged_line& l, uint32_t tag);
// Where the reading ends: built, the last record and the tables are written
// (false, with errno, when a write failed); else the store is removed.
bool lives_capture_end(bool built);

// ---- photographs ----
// The persons whose lines link a file (OBJE), noted by the store's capture
// in file order; empty when the file links none.
extern std::vector<uint32_t> lives_media_persons;
struct ged_photo_counts {
    int attached;   // photographs attached to persons
    int not_found;  // named by the file but not found (web addresses too)
    int refused;    // names that lead outside the file's directory or archive
};
extern ged_photo_counts ged_photos;
// Set by the program: attaches the photographs that the persons of the
// database being made in db_dir link, looked for from the host directory
// file_dir (the GEDCOM file's, or the folder an archive was unpacked into),
// and keeps the pictures of the database it replaces that were attached by
// hand; false, with errno, when a file of the database cannot be written.
extern bool (*ged_photo_attacher)(const char* db_dir, const char* file_dir, ged_photo_counts* counts);
// After a conversion's reading, before its database is finished: the
// attacher's run for the GEDCOM file at dos_path (the archive's folder of
// media when archive is set), when any person links a file or a database
// is replaced.
void ged_attach_photos(const char* dos_path, bool archive);
constexpr int GED_PHOTO_ROWS = 4;

// ---- what the records cannot hold ----
// Each kind counts the records that lost something and the items not kept;
// the reader says every kind with a count above "Finished reading", one row
// each, after the row of renumbered records. A pass that drops what does not
// fit adds its kind before GED_LOSS_KINDS, its texts to the table of
// read_losses.cpp, and calls ged_loss_note once per record that lost items.
enum ged_loss_kind {
    GED_LOSS_CHILDREN,        // families with more children than their slots, children not kept
    GED_LOSS_MARRIAGES,       // persons with more marriages than their slots, marriages not kept
    GED_LOSS_NAMES_CUT,       // names longer than their fields
    GED_LOSS_PERSONS,         // persons beyond the numbers there are
    GED_LOSS_FAMILIES,        // families likewise
    GED_LOSS_SPOUSES,         // families that a third spouse names, spouses not kept
    GED_LOSS_DATES,           // dates longer than their field, the items those shortened (the others were cut)
    GED_LOSS_UNREADABLE_IDS,  // person and family records whose identifier cannot be read
    GED_LOSS_KINDS
};
extern int ged_loss_records[GED_LOSS_KINDS], ged_loss_items[GED_LOSS_KINDS];
// Zeroes every count; ged_build_begin calls it.
void ged_losses_reset();
// One more record of the kind lost items; nothing when items is 0.
void ged_loss_note(int kind, int items);
// One more record of the kind, with its items, 0 of them too.
void ged_loss_count(int kind, int items);
constexpr int GED_RESULT_ROW = 72;  // bytes of a row of the reading's result
constexpr int GED_RESULT_ROWS = GED_LOSS_KINDS + 3;
// The rows that say what was renumbered, what had no identifier and what
// was not kept, in order; their count.
int ged_result_rows(char (*rows)[GED_RESULT_ROW]);
// The rows that tell what the photographs' attacher did, after those; their count.
int ged_photo_rows(char (*rows)[GED_RESULT_ROW]);

// ---- the wide format ----
// A conversion writes format 1 while the tree fits it; a reading in format 1
// that lost what only format 2 holds is read again in format 2, as is every
// reading while ged_wide_wanted is set (--wide). records_wide tells which.
extern bool ged_wide_wanted;
// The reader's row that says why the database is wide.
extern char ged_wide_reason[GED_RESULT_ROW];
// Where a reading in format 2 starts: no lists.
void ged_wide_begin();
// Every list of the records written so far, in the order they were written:
// links.dta as it will be.
extern std::vector<int32_t> ged_wide_lists;
// The pending record's FAMS and CHIL links; each list is put in links.dta
// and its place in the record as the record is written.
void ged_wide_note_spouse_family(int id);
void ged_wide_note_child(int id);
void ged_wide_list_person();
void ged_wide_list_family();
// Writes the lists into links.dta of the database being made: false, with
// errno, when that fails.
bool ged_wide_write_links();
// After a reading in format 1: true, with ged_wide_reason set, when it lost
// what format 2 would have kept.
bool ged_wide_needed();

// ---- links both ways ----
// The links of each record are noted as it is written; once all are noted,
// ged_links_work_out adds each link's missing other side where the records
// have room and counts what has none as lost, and once all are written,
// ged_links_complete writes the changed records again in conversion (0 when
// that fails).
void ged_links_begin();
void ged_links_end();
void ged_links_note_person(int id, long offset);  // cur_person, at its offset in indiv.dta
void ged_links_note_family(int id, long offset);  // cur_family likewise
// A CHIL, FAMS, HUSB or WIFE line the record had no slot for, already
// counted as lost.
void ged_links_note_dropped_child(int family, int person);
void ged_links_note_dropped_marriage(int person, int family);
void ged_links_note_dropped_spouse(int family, int person);
void ged_links_work_out();
int ged_links_complete();
// The same in the wide format (wide_both_ways.cpp), which those above pass
// to while records_wide is set: its lists have room for every link, so only
// a third spouse is lost. ged_wide_links_complete writes the changed records
// again once links.dta is written: false, with errno, when that fails.
void ged_wide_links_begin();
void ged_wide_links_end();
void ged_wide_links_note_person(int id, long offset);
void ged_wide_links_note_family(int id, long offset);
void ged_wide_links_note_dropped_spouse(int family, int person);
void ged_wide_links_work_out();
bool ged_wide_links_complete();

// The character set of the file read last, and the bytes of it that were not
// valid in that set; set by ged_read_file.
extern int ged_charset_found;
extern long ged_unreadable_found;
// "Character set: UTF-8", with ", 3 characters unreadable" when some were.
void ged_charset_row(char* row, int size);
constexpr int GED_CHARSET_ROW = 2, GED_CHARSET_COLUMN = 10;
// Writes the row into the reader's window while it shows the counters.
void ged_show_charset();

// Whether the file read is of version 7 ("2 VERS 7." under the header's
// "1 GEDC"), whose records may lack an identifier and whose lines may be long:
// set by ged_read_file, and read by the record builder.
extern bool ged_version7;

// Reads a whole file through both passes; 0, -1 when the tables or the
// name list cannot be had, -2 when a write to the database failed (the
// reading stopped there; database_write_error tells why).
int ged_read_file(FILE* file);

// ---- preview's name list ----
// The distinct last names, sorted byte-wise, ended by a null pointer.
extern char** preview_names;
extern int preview_name_count;
// 0 when the list cannot be had.
int preview_names_begin();
// Puts a last name into its place unless it is listed. 1 added, 0 listed, -1 no memory.
int preview_names_add(const char* name);
void preview_names_end();
