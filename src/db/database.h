// The family database: a directory of five files (families.dta, indiv.dta,
// ind.idx, fam.idx, lnames.idx), the fetches of records by id, and creating,
// opening and closing such a directory.
#pragma once
#include <cstdio>
#include <ctime>

#include "db/records.h"
#include "index/index.h"
#include "platform/dos/dos.h"

// Set by the main menu before the GEDCOM reader runs: 1 preview, 0 conversion.
extern int preview_mode;

// The open database; valid between a successful open or create and close.
extern FILE* indiv_file;
extern FILE* families_file;
extern index_handle ind_index, fam_index, lnames_index;
// The entries of every lookup and insertion in the three indexes.
extern index_entry person_entry, family_entry, lname_entry;
// Byte offsets of the ends of the two record files while a conversion writes them.
extern long indiv_end, families_end;
// A conversion's next record appended to the end of its file through a
// buffer; false when a write failed (errno tells why).
bool database_append_person(const indiv_rec& person);
bool database_append_family(const fam_rec& family);
// Writes what the buffers hold into the files: before the files are read,
// sought or closed. False when a write failed.
bool database_flush_appends();
// The current directory as it was when open_database_at started.
extern char saved_dir[DOS_CWD_SIZE];

// Fills cur_person with the person's record: 1, or -1 when the id is not in
// ind.idx or the record cannot be read (cur_person then empty). -1 stands for
// no person and gives 1 with cur_person empty.
int get_person(int id);
// Fills cur_family; an id of -1 or one not in fam.idx leaves it empty.
void get_family(int id);
// Reads the record at a byte offset of indiv.dta into cur_person: 1, or -1.
int read_person_at(long offset);
// The same through a buffer that follows a walk over indiv.dta, so that
// records read one after another cost no seek and rarely a read.
int read_person_walking(long offset);
// The same without filling cur_person yet, for a walk that passes over most
// records: the record as it lies in that buffer (its fields not yet ended
// within themselves; valid until the walk's next read), or nullptr, with
// cur_person empty, where read_person_walking gives -1. settle_person_walking
// fills cur_person as read_person_walking would have; the walk's next read
// does so when it needs to. Settle before anything else uses cur_person.
const indiv_rec* peek_person_walking(long offset);
void settle_person_walking();
// Forgets what that buffer holds: indiv.dta is being closed.
void forget_person_walk();

// Opens the database in dir and makes dir current: 0; -1 when it cannot be
// entered or holds no database (the previous directory is current again);
// -2 when it is damaged and was not converted again (the user was told).
int open_database_at(const char* dir);
// Opens the five files of the current directory, rebuilding a missing
// lnames.idx: 0, or -1 with none left open. Files that may not be written
// (read-only media) are opened for reading, and database_read_only is set.
extern bool database_read_only;
// Says "The database is read-only." and returns true when it is.
bool database_refuses_writes();
int database_open_files();
// Reads the format of the database in the host directory dir from its
// manifest and, for format 2, its lists: records_wide and wide_links follow
// it until database_format_close. False when the lists cannot be read.
bool database_format_open(const char* host_dir);
void database_format_close();
// Makes the subdirectory for the GEDCOM file at path and creates the five
// files in it: 0 when open (at once in preview), 1 when declined or impossible.
int create_database(const char* path);
// The directory of the files created last (the subdirectory create_database
// made or emptied).
extern char created_dir[DOS_CWD_SIZE];
// The subdirectory name for a GEDCOM path with the given digit (9 + 1 bytes).
void database_dir_name(const char* path, int digit, char* name);
// The databases made from the GEDCOM file at path in the current directory:
// for each digit, when its indiv.dta was last written, or a zero time when
// that directory holds none or one that fails the check on open.
constexpr int DATABASE_DIGITS = 10;
void database_times(const char* path, struct timespec times[DATABASE_DIGITS]);
// The digit of the newest of them written after the time, or -1.
int database_newest_after(const struct timespec times[DATABASE_DIGITS], const struct timespec& after);
// The digit of the newest of them written between two looks, or -1.
int database_written_between(const struct timespec before[DATABASE_DIGITS],
                             const struct timespec after[DATABASE_DIGITS]);
// The check of the current directory before its files are opened: true when
// it may be opened; false when it is damaged, with database_damage_found
// set, database_damage saying where, and database_damage_dir the directory.
bool database_check_current();
extern bool database_damage_found;
extern struct database_fault database_damage;
extern char database_damage_dir[DOS_CWD_SIZE];
// Tells the user which file of database_damage_dir is damaged and, when the
// GEDCOM file it was made from is there, offers to convert it again at once
// through database_convert_again (set by the shell): 0 when converted and
// open, its directory current; -2 otherwise (the user was told).
int database_answer_damage();
extern bool (*database_convert_again)(const char* gedcom_host, const char* database_dir);
// When set, create_database replaces the database of this name in the
// current directory without asking (a damaged one converted again).
extern const char* database_replace_name;
// Creates (or empties) the five files in the directory dir and opens them;
// false when any cannot be created.
bool database_create_files(const char* dir);
// The host directory of the files created last.
const char* database_created_dir();
// The same in a host directory, such as the temporary one of a conversion.
bool database_create_files_at(const char* host_dir);
// Closes the five files made by the last database_create_files and creates
// them empty again, as a reading that starts anew needs; false (none left
// open) when they cannot be created.
bool database_recreate_files();
void close_database(int restore);
// The system's error code of the first write to the five files that failed
// since they were created (0 when none): a conversion stops at it, and a
// database that was not written whole is not kept.
extern int database_write_error;
// Notes a failed write (its errno; EIO when it has none) unless one is noted.
void database_note_write_error(int err);
// Storing a conversion's records, between database_store_begin and
// database_store_end: each record finished by the reader, cur_person or
// cur_family, is appended at its offset and its entry added to its index,
// and a person's last name to lnames.idx when last_name is set, unless the
// name is known to be there. The steps run on a second thread, in the order
// they were asked for; the reader learns of a failed write, and of the last
// names added, at each hand-over, and of all of them at database_store_end.
// Until then that thread alone uses the index engine, the five open files,
// the entries person_entry, family_entry and lname_entry, the append buffers
// and database_write_error: the reader touches none of them, and asks
// database_store_failed and database_store_last_names instead.
void database_store_begin();
void database_store_person(int id, long offset, bool last_name);
void database_store_family(int id, long offset);
// Whether a write of the records stored has failed, as far as the reader
// knows yet; asked after every line read, so read inline. While the second
// thread stores, the reader knows what it learnt at the last hand-over.
extern bool database_storing, database_store_failure_seen;
inline bool database_store_failed() {
    return database_storing ? database_store_failure_seen : database_write_error != 0;
}
// The last names added to lnames.idx, as far as known yet.
int database_store_last_names();
// No more records come: the second thread stores the last ones and writes
// back what is held for the files, while the reader goes on with other work.
void database_store_finish();
// Waits until every record asked for is stored and written back (calling
// database_store_finish first when it was not).
void database_store_end();
// True: the steps run on a second thread; tests set false to compare the
// files made by steps done at once.
extern bool database_store_in_thread;
// The writes of the index engine's last operation on the open files: notes
// their failure. False when one failed.
bool database_index_written();
// Closes the five files after a conversion, flushing and noting a failed
// flush or close; once a write has failed, the indexes are closed unwritten.
// Returns database_write_error.
int database_finish();
// Removes what the last create_database made: its temporary directory. The
// directory under the final name is never touched: when the put in place
// failed, that is the old database of an overwrite.
void database_abandon();
// A conversion's database is built in a temporary directory beside its final
// name dos_dir (in the current directory) and put there once whole, with the
// manifest written last; with replace, an existing database at that name is
// replaced then. False when dos_dir exists (and replace is not given) or the
// temporary directory cannot be made. A temporary directory left by a
// conversion that was stopped is removed first.
bool database_stage_begin(const char* dos_dir, const char* gedcom_path, bool replace);
bool database_stage_active();
// The host path of the temporary directory.
const char* database_stage_dir();
// Syncs the files, writes the manifest and puts the directory in place
// (database_finish calls it once the files are closed): true, or false with
// the temporary directory removed and any old database as it was.
bool database_stage_commit();
void database_stage_abandon();
// The links the conversion left one-sided, ONE_SIDED_KINDS counts in the
// order of the manifest's line, which records them.
void database_stage_note_one_sided(const long* counts);
// The host path of the database being replaced, "" when there is none.
const char* database_stage_old_dir();
// The number of pictures the conversion attached: the first records of
// assign.pic, which the manifest records so that a conversion over this
// database tells them from those attached by hand.
void database_stage_note_photographs(int count);
// A file of the database being replaced that does not go over into the new
// one (a photograph the last conversion attached). The replaced database's
// other files go over, except those the conversion made itself.
void database_stage_leave_behind(const char* name);
// A database file opened by host or DOS path without following a symbolic
// link, with mode "rb", "r+b" or "w+b"; null when it cannot be opened or is a link.
FILE* database_host_fopen(const char* host, const char* mode);
FILE* database_fopen(const char* dos_path, const char* mode);
// The failure as the user reads it, such as "Not enough room on the disk".
const char* database_write_reason();
// Closes whichever of the five files are open; index_opened marks an index
// (0 ind.idx, 1 fam.idx, 2 lnames.idx) as open.
void database_close_files();
void database_opened_index(int which);
// index_create and index_open on a DOS path (relative to the current directory or absolute).
int database_index_create(const char* dos_path, index_handle* handle, int dups);
int database_index_open(const char* dos_path, index_handle* handle, int dups);
// Recreates lnames.idx from indiv.dta: 1, or 0 when it cannot be created.
int rebuild_lnames();
