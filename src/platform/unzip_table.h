// The zip module: the code that needs libzip (and, through it, libcrypto and
// libbz2), built as a shared object of its own (kinscribe-unzip.so) so that
// a run that reads no GEDZIP archive (--version, a conversion of a GEDCOM
// file) never loads those libraries. The program opens it the first time an
// archive is read (gedcom/gedzip.cpp) and calls it only through this table,
// the one name the module exports.
#pragma once
#include <cstdio>

constexpr const char* UNZIP_MODULE_FILE = "kinscribe-unzip.so";
constexpr const char* UNZIP_TABLE_SYMBOL = "kinscribe_unzip";
// Raised whenever the table changes, so that a module left by another build
// is refused rather than called wrongly.
constexpr int UNZIP_TABLE_VERSION = 1;

// An entry of an archive as its central directory describes it.
struct unzip_entry {
    const char* name;  // owned by the archive until it is closed
    long long size;    // the unpacked size the archive claims
    bool directory;    // a name ending in "/"
    bool link;         // a symbolic link (Unix attributes)
};

struct unzip_table {
    int version;  // UNZIP_TABLE_VERSION
    // Opens the archive at the host path, its directory checked against its
    // local headers; null with the reason in message (size bytes).
    void* (*open)(const char* host_path, char* message, int size);
    void (*close)(void* archive);
    long long (*entries)(void* archive);
    // Entry i: false when the archive cannot describe it.
    bool (*entry)(void* archive, long long i, unzip_entry* e);
    // The index of the entry of that exact name, -1 when there is none.
    long long (*locate)(void* archive, const char* name);
    // Unpacks entry i to out, at most limit bytes, each byte checked by the
    // entry's CRC: 0, or -1 with the reason in message (when not null).
    int (*unpack)(void* archive, long long i, FILE* out, long long limit, char* message, int size);
};
