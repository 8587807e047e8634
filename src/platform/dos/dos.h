// DOS file services over the host file system. The program sees drives A: to
// Z:, each mounted on a host directory (C: on the directory the program was
// started in), DOS names (upper case, 8.3, backslashes) and a current
// directory per drive. Every DOS path is resolved one component at a time,
// case-insensitively, against the entries that really exist, and no path can
// name anything above its drive's root.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr int DOS_DRIVES = 26;    // A: is 0, C: is 2
constexpr int DOS_MAX_PATH = 64;  // longest directory path the program sees
constexpr int DOS_CWD_SIZE = 67;  // "C:" + "\" + 64 characters + terminator

// Attribute bits of a directory entry.
constexpr int DOS_ATTR_READONLY = 0x01;
constexpr int DOS_ATTR_HIDDEN = 0x02;
constexpr int DOS_ATTR_SYSTEM = 0x04;
constexpr int DOS_ATTR_VOLUME = 0x08;
constexpr int DOS_ATTR_DIRECTORY = 0x10;
constexpr int DOS_ATTR_ARCHIVE = 0x20;

// ---- drives ----
// Start-up: C: on the host's current directory, every KINSCRIBE_DRIVE_<LETTER>
// variable mounted, the current drive C: and every current directory the root.
void dos_init();
// Forgets every drive (tests start from here and mount what they need).
void dos_reset();
// Mounts drive (0 = A) on a host directory; its current directory becomes the
// root. 0 on success, -1 when the letter is out of range or the host path is
// not a directory.
int dos_mount(int drive, const char* host_dir);
void dos_unmount(int drive);
bool dos_drive_ready(int drive);
// The current drive (0 = A).
int dos_get_drive();
// Makes drive current. 0 on success, -1 when it is not ready (nothing changes).
int dos_set_drive(int drive);

// ---- directories ----
// The current directory of the current drive, as "C:\" or "C:\GEN\SUB".
// 0 on success, -1 when it does not fit in size bytes.
int dos_getcwd(char* buf, int size);
// The same for a given drive (0 = A); -1 also when the drive is not ready.
int dos_getcwd_drive(int drive, char* buf, int size);
// Changes the current directory of the drive the path names (or of the current
// drive); the current drive stays. 0 on success, -1 when the path names no
// existing directory, climbs above the root or is longer than DOS_MAX_PATH.
int dos_chdir(const char* path);
// Creates a directory with the last component's name as given. 0 or -1.
int dos_mkdir(const char* path);
int dos_rmdir(const char* path);
// Deletes a file. 0 or -1.
int dos_remove(const char* path);
// Renames a file within its drive; the new name is taken as given. 0 or -1.
int dos_rename(const char* from, const char* to);

// ---- names and paths ----
// Resolves a DOS path (absolute or relative, with or without a drive) to the
// host path of an existing entry. With may_create, a last component that does
// not exist yet is accepted and keeps the name the program gave it (its
// directory must exist). 0 on success, -1 otherwise.
int dos_host_path(const char* dos_path, bool may_create, char* host, int size);
// Splits a path as "C:", "\GEN\", "PHOTO", ".PCX" (each part may be empty).
// Buffers: drive 3, dir 66, name 9, ext 5 bytes; a null pointer skips a part.
// Returns the DOS_SPLIT_* bits of the parts found.
constexpr int DOS_SPLIT_WILDCARDS = 1, DOS_SPLIT_EXTENSION = 2, DOS_SPLIT_FILENAME = 4, DOS_SPLIT_DIRECTORY = 8,
              DOS_SPLIT_DRIVE = 16;
int dos_split_path(const char* path, char* drive, char* dir, char* name, char* ext);
// True when name matches a DOS mask with * and ? (8.3 rules: "*" matches names
// without an extension, "*.*" every name), or any of the masks of a list
// parted by ";" ("*.GED;*.GDZ").
bool dos_mask_match(const char* mask, const char* name);
// True when DOS accepts c in a name: letters, digits and !#$%&'()-@^_`{}~.
bool dos_name_char(char c);
// The DOS name that the host entry host_name of the DOS directory dir is shown
// under (name: 13 bytes). 0, or -1 when dir holds no such entry.
int dos_name_of(const char* dir, const char* host_name, char* name, int size);

// The DOS name that a new entry host_name would be shown under in a directory
// whose entries have the DOS names taken: its own upper-cased 8.3 name while
// that is free, else a shortened one with the lowest free ~N.
std::string dos_short_name_among(const std::vector<std::string>& taken, const std::string& host_name);

// ---- directory search ----
struct dos_find {
    char name[13];     // DOS 8.3 name
    uint8_t attrib;    // DOS_ATTR_* bits
    uint32_t size;     // bytes (capped at 4 GB - 1)
    uint16_t wr_time;  // DOS packed time and date of the last write
    uint16_t wr_date;
    // Search state, private to the layer.
    int search_slot;
    int search_pos;
};
// Finds the first entry matching the mask (which may carry a drive and a
// directory) whose attribute fits: normal files always, directories only when
// attrib has DOS_ATTR_DIRECTORY. "." and ".." are listed except in a root.
// 0 when found, -1 when nothing (more) matches.
int dos_find_first(const char* mask, int attrib, dos_find* f);
int dos_find_next(dos_find* f);

// ---- files ----
// Opens a file by DOS path with fopen modes; modes that write may create it.
// Null when the path does not resolve or the host refuses.
FILE* dos_fopen(const char* path, const char* mode);
// Opens a low-level descriptor with open(2) flags (O_RDONLY, O_RDWR, O_CREAT,
// O_TRUNC ...) and permission bits for a new file. -1 on failure. Read, write,
// seek and close it with the host calls.
int dos_open(const char* path, int flags, int perm = 0644);
