// GEDZIP archives (.gdz): a zip of the GEDCOM file, gedcom.ged at its top,
// and the media files it names. Read through the zip module, loaded with
// the first archive: the GEDCOM file is unpacked into an unnamed temporary
// file that the reader reads like any other, and the other entries into a
// folder of the database. Every entry is checked against its CRC as it is
// read, so a damaged archive is refused rather than read in part.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "gedcom/gedcom.h"
#include "platform/module_open.h"
#include "platform/unzip_table.h"

int gedzip_entries_refused;

namespace {

constexpr char GEDZIP_GEDCOM_ENTRY[] = "gedcom.ged";

bool current_version(const void* table) {
    return static_cast<const unzip_table*>(table)->version == UNZIP_TABLE_VERSION;
}

// Tried once: a module that failed to load stays failed for the run.
const unzip_table* unzip(char* message, int size) {
    static bool found;
    static const unzip_table* table =
        static_cast<const unzip_table*>(module_open(UNZIP_MODULE_FILE, UNZIP_TABLE_SYMBOL, current_version, &found));
    if (!table)
        std::snprintf(message, static_cast<size_t>(size), "GEDZIP archives cannot be read: %s %s", UNZIP_MODULE_FILE,
                      found ? "did not load" : "was not found");
    return table;
}

// Makes the folders of a relative path below root, none through a link:
// false when a part is a file or a link.
bool make_folders(const std::string& root, const std::string& relative) {
    for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
        std::string dir = root + "/" + relative.substr(0, slash);
        struct stat st;
        if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    }
    return true;
}

// A new file at path, never one that is there already nor through a link.
FILE* new_file(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    FILE* f = fdopen(fd, "wb");
    if (!f) close(fd);
    return f;
}

}  // namespace

bool gedzip_is_archive(FILE* file) {
    unsigned char magic[4] = {};
    bool zip = std::fread(magic, 1, sizeof magic, file) == sizeof magic && std::memcmp(magic, "PK\3\4", 4) == 0;
    std::rewind(file);
    return zip;
}

FILE* gedzip_open_gedcom(const char* host_path, char* message, int size) {
    const unzip_table* zip = unzip(message, size);
    void* archive = zip ? zip->open(host_path, message, size) : nullptr;
    if (!archive) return nullptr;
    long long index = zip->locate(archive, GEDZIP_GEDCOM_ENTRY);
    FILE* out = index >= 0 ? std::tmpfile() : nullptr;
    if (index < 0)
        std::snprintf(message, static_cast<size_t>(size), "No gedcom.ged in the GEDZIP archive");
    else if (!out)
        std::snprintf(message, static_cast<size_t>(size), "Cannot unpack the GEDZIP archive");
    bool ok = out && zip->unpack(archive, index, out, GEDZIP_MAX_ENTRY, message, size) == 0 && std::fflush(out) == 0;
    zip->close(archive);
    if (!ok) {
        if (out) std::fclose(out);
        return nullptr;
    }
    std::rewind(out);
    return out;
}

bool gedzip_entry_name_safe(const char* name) {
    if (!name || !*name || name[0] == '/' || name[0] == '\\' || std::strchr(name, '\\') || std::strchr(name, ':'))
        return false;
    // No part of the name may be "..": the entry would lie outside the archive's own tree.
    for (const char* part = name; *part;) {
        const char* end = std::strchr(part, '/');
        size_t len = end ? static_cast<size_t>(end - part) : std::strlen(part);
        if (len == 2 && part[0] == '.' && part[1] == '.') return false;
        if (!end) break;
        part = end + 1;
    }
    return true;
}

bool gedzip_unpack_media(const char* host_path, const char* to_dir, char* message, int size) {
    gedzip_entries_refused = 0;
    const unzip_table* zip = unzip(message, size);
    void* archive = zip ? zip->open(host_path, message, size) : nullptr;
    if (!archive) return false;
    long long count = zip->entries(archive);
    // What the archive claims is weighed before anything is unpacked, and
    // what is unpacked is held to it, so that a small archive cannot fill the disc.
    long long claimed = 0;
    bool described = count >= 0;
    for (long long i = 0; described && i < count && count <= GEDZIP_MAX_ENTRIES; ++i) {
        unzip_entry e;
        described = zip->entry(archive, i, &e);
        // A size the archive claims past what may be unpacked (or below
        // nothing) is refused before it can make the sum wrap.
        if (described && std::strcmp(e.name, GEDZIP_GEDCOM_ENTRY) != 0)
            claimed = e.size < 0 || e.size > GEDZIP_MAX_MEDIA - claimed ? GEDZIP_MAX_MEDIA + 1 : claimed + e.size;
    }
    const char* refusal = !described                   ? "Damaged GEDZIP archive: an entry it cannot describe"
                          : count > GEDZIP_MAX_ENTRIES ? "GEDZIP archive of more than 100,000 files"
                          : claimed > GEDZIP_MAX_MEDIA ? "GEDZIP archive's files too large (over 4 GB)"
                                                       : nullptr;
    if (refusal) {
        std::snprintf(message, static_cast<size_t>(size), "%s", refusal);
        zip->close(archive);
        return false;
    }
    std::string root = std::string(to_dir) + "/" + GEDZIP_MEDIA_DIR;
    bool ok = mkdir(root.c_str(), 0755) == 0;
    if (!ok) std::snprintf(message, static_cast<size_t>(size), "Cannot unpack the GEDZIP archive");
    long long left = GEDZIP_MAX_MEDIA;
    for (long long i = 0; ok && i < count; ++i) {
        unzip_entry e;
        zip->entry(archive, i, &e);
        std::string name = e.name;
        if (name == GEDZIP_GEDCOM_ENTRY) continue;
        if (e.link || !gedzip_entry_name_safe(e.name) || !make_folders(root, name)) {
            ++gedzip_entries_refused;
            continue;
        }
        if (e.directory) continue;
        std::string to = root + "/" + name;
        FILE* out = new_file(to);
        if (!out) {  // a second entry of the name, or one that names a folder
            ++gedzip_entries_refused;
            continue;
        }
        bool unpacked = zip->unpack(archive, i, out, left, message, size) == 0;
        left -= std::ftell(out);
        bool closed = std::fclose(out) == 0;
        if (unpacked && !closed) std::snprintf(message, static_cast<size_t>(size), "Cannot write the unpacked file");
        ok = unpacked && closed;
    }
    zip->close(archive);
    return ok;
}
