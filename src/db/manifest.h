// The manifest of a database directory: the mark, written last, that says
// the directory's files are whole. Only a directory whose manifest matches
// its files is opened as a database.
//
// File layout: manifest.crc in the database directory, text lines ended by
// "\n", in this order:
//   KINSCRIBE DATABASE 1                 the first line: this layout, version 1
//   format N                             the record format (1: the 16-bit
//                                        records of indiv.dta and families.dta;
//                                        2: the wide records of 32-bit ids,
//                                        with links.dta)
//   source PATH                          the host path of the GEDCOM file the
//                                        database was made from ("-": unknown)
//   one-sided P S F C                    (may be missing: a manifest written
//                                        before it was kept) the links the
//                                        conversion left one-sided for lack of
//                                        room, by kind: P a person's parents'
//                                        family that does not list the person,
//                                        S a person's spouse's family that
//                                        names two others, F a family's spouse
//                                        whose marriages are full, C a
//                                        family's child who names other parents
//   photographs N                        (may be missing: none) the first N
//                                        records of assign.pic are those the
//                                        conversion attached, the others were
//                                        attached by hand
//   file NAME SIZE CRC                   one line per file: its name, its size
//                                        in bytes (decimal) and the CRC-32 of
//                                        its bytes (8 lower-case hex digits;
//                                        for lives.dat, which checks its own
//                                        tables and records, of its 64-byte
//                                        header); the five files always, lives.dat when
//                                        the conversion kept it, assign.pic and
//                                        pics.idx once they exist
//   pending NAME SIZE CRC                (assign.pic and pics.idx only, while
//                                        they are being replaced) the size and
//                                        CRC-32 of the new copy about to be
//                                        renamed into place: the file is whole
//                                        when it matches its file line or this one
//   crc CRC                              the last line: the CRC-32 of every
//                                        byte before it
// The manifest is replaced only by writing a new one beside it and renaming
// it into place, so a reader sees the old one or the new one, never half.
// The pictures' files change the same way: each new copy is written under a
// temporary name and synced, the manifest is written with pending lines for
// the copies, the copies are renamed into place, and the manifest is written
// again with the pending lines taken as the files' lines. A stop at any point
// leaves every file matching one of its lines.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr char MANIFEST_NAME[] = "manifest.crc";
constexpr int MANIFEST_FORMAT_RECORDS16 = 1;
constexpr int MANIFEST_FORMAT_WIDE = 2;  // 32-bit records and links.dta (format/record_format.h)
constexpr int MANIFEST_MAX_FILES = 9;
constexpr int MANIFEST_MAX_PENDING = 2;  // the pictures' two files
// The kinds of link left one-sided, in the order of the one-sided line.
enum one_sided_kind {
    ONE_SIDED_PARENTS,
    ONE_SIDED_SPOUSE_FAMILY,
    ONE_SIDED_FAMILY_SPOUSE,
    ONE_SIDED_CHILD,
    ONE_SIDED_KINDS
};
constexpr int MANIFEST_SOURCE_MAX = 1024;
// Above this many bytes in all, opening a database compares the sizes only
// and leaves the CRCs to a full check, so that a large tree opens at once.
constexpr int64_t MANIFEST_CRC_ON_OPEN_LIMIT = 64LL << 20;

struct manifest_file {
    char name[16];
    int64_t size;
    uint32_t crc;
};

struct manifest {
    int format;
    char source[MANIFEST_SOURCE_MAX];  // "" when unknown
    bool has_one_sided;                // false in a manifest written without the line
    long one_sided[ONE_SIDED_KINDS];
    int photographs;  // 0 in a manifest written without the line
    int files;
    manifest_file file[MANIFEST_MAX_FILES];
    int pendings;
    manifest_file pending[MANIFEST_MAX_PENDING];
};

// The names a manifest may list: the five files first, then the pictures',
// then the store of whole lives, then the wide format's lists.
constexpr int DATABASE_FILE_NAMES = 9;
extern const char* const database_file_names[DATABASE_FILE_NAMES];

// Reads the manifest of the host directory dir: 1 when read whole, 0 when
// there is none, -1 when it is there but damaged (not a regular file, badly
// formed, a name it may not list, or its own CRC wrong).
int manifest_read(const char* dir, manifest* m);
// The size and CRC-32 of the regular file dir/name, opened without following
// a link: true, or false when it is missing, a link or unreadable. With
// with_crc false only the size is had.
bool manifest_measure(const char* dir, const char* name, bool with_crc, manifest_file* out);
// Writes m as dir's manifest through a temporary file that is synced and
// renamed into place, then syncs the directory. False when any step failed
// (the old manifest, if any, is then still in place).
bool manifest_write(const char* dir, const manifest* m);
// Measures the file again and writes the manifest of the host directory dir
// with that file's line added or replaced; nothing when dir has no manifest
// (a database made before manifests), the manifest is damaged, or the file
// cannot be measured. False when a write failed.
bool manifest_update_file(const char* dir, const char* name);
// Before files of dir are replaced: measures each new copy dir/fresh[i] and
// writes the manifest with a pending line for names[i] (at most
// MANIFEST_MAX_PENDING). True without a write when dir has no manifest;
// false when it is damaged, a copy cannot be measured or a write failed.
bool manifest_write_pending(const char* dir, const char* const names[], const char* const fresh[], int n);
// Once the copies are in place: the pending lines become the files' lines.
// True without a write when there is no manifest or nothing pending.
bool manifest_settle(const char* dir);
// Writes the n bytes whole to fd, going on after an interrupted write: false
// when a write failed.
bool write_whole(int fd, const char* bytes, size_t n);
// Syncs the host directory dir, so that the renames made in it last: false
// when it cannot be opened or synced.
bool sync_directory(const char* dir);
// The index of name in m, or -1.
int manifest_find(const manifest* m, const char* name);
// The file measured as seen matches m's line for it or its pending line.
bool manifest_matches(const manifest* m, const manifest_file& seen, bool with_crc);
