// GEDZIP archives (.gdz): a zip of the GEDCOM file, gedcom.ged at its top,
// and the media files it names. Read through libzip: the GEDCOM file is
// unpacked into an unnamed temporary file that the reader reads like any
// other, and a media file is unpacked on demand into a file of the database.
// Every entry is checked against its CRC as it is read, so a damaged
// archive is refused rather than read in part.
#include <zip.h>

#include <cstdio>
#include <cstring>

#include "gedcom/gedcom.h"

namespace {

constexpr char GEDZIP_GEDCOM_ENTRY[] = "gedcom.ged";
constexpr int COPY_BLOCK = 1 << 16;

void say(char* message, int size, const char* what, const char* why) {
    if (message) std::snprintf(message, static_cast<size_t>(size), "%s%s%s", what, why ? ": " : "", why ? why : "");
}

// Copies the entry to out, at most limit bytes; false when the archive is
// damaged there (a CRC that does not match, an entry cut short) or too long.
bool copy_entry(zip_t* archive, zip_int64_t index, FILE* out, long long limit, char* message, int size) {
    zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    if (!entry) {
        say(message, size, "Damaged GEDZIP archive", zip_strerror(archive));
        return false;
    }
    static char block[COPY_BLOCK];
    long long total = 0;
    bool ok = true;
    for (;;) {
        zip_int64_t n = zip_fread(entry, block, sizeof block);
        if (n < 0) {
            say(message, size, "Damaged GEDZIP archive", zip_file_strerror(entry));
            ok = false;
            break;
        }
        if (n == 0) break;
        total += n;
        if (total > limit) {
            say(message, size, "GEDZIP entry too large", nullptr);
            ok = false;
            break;
        }
        if (std::fwrite(block, 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) {
            say(message, size, "Cannot write the unpacked file", nullptr);
            ok = false;
            break;
        }
    }
    zip_fclose(entry);
    return ok;
}

zip_t* open_archive(const char* host_path, char* message, int size) {
    int error = 0;
    zip_t* archive = zip_open(host_path, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        say(message, size, "Damaged GEDZIP archive", zip_error_strerror(&e));
        zip_error_fini(&e);
    }
    return archive;
}

}  // namespace

bool gedzip_is_archive(FILE* file) {
    unsigned char magic[4] = {};
    bool zip = std::fread(magic, 1, sizeof magic, file) == sizeof magic && std::memcmp(magic, "PK\3\4", 4) == 0;
    std::rewind(file);
    return zip;
}

FILE* gedzip_open_gedcom(const char* host_path, char* message, int size) {
    zip_t* archive = open_archive(host_path, message, size);
    if (!archive) return nullptr;
    zip_int64_t index = zip_name_locate(archive, GEDZIP_GEDCOM_ENTRY, 0);
    FILE* out = index >= 0 ? std::tmpfile() : nullptr;
    if (index < 0)
        say(message, size, "No gedcom.ged in the GEDZIP archive", nullptr);
    else if (!out)
        say(message, size, "Cannot unpack the GEDZIP archive", nullptr);
    bool ok = out && copy_entry(archive, index, out, GEDZIP_MAX_ENTRY, message, size) && std::fflush(out) == 0;
    zip_discard(archive);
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

int gedzip_extract(const char* host_path, const char* entry_name, const char* to_host, long long limit) {
    if (!gedzip_entry_name_safe(entry_name)) return -1;
    zip_t* archive = open_archive(host_path, nullptr, 0);
    if (!archive) return -1;
    zip_int64_t index = zip_name_locate(archive, entry_name, 0);
    int result = 0;
    if (index >= 0) {
        FILE* out = database_host_fopen(to_host, "w+b");
        bool ok = out && copy_entry(archive, index, out, limit, nullptr, 0);
        ok = out && std::fclose(out) == 0 && ok;
        if (!ok) std::remove(to_host);
        result = ok ? 1 : -1;
    }
    zip_discard(archive);
    return result;
}
