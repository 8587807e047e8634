// The check of a database directory on open: the manifest's sizes and CRCs,
// and the quick structural check of the five files.
#include "db/check_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "db/records.h"
#include "index/index.h"

namespace {

constexpr int INDEX_FREED_LEFT = -2;
constexpr int INDEX_LEAF_LEFT = -1;

int32_t le32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}
int le16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

int fail(database_fault* fault, const char* file, const char* fmt, ...) {
    std::snprintf(fault->file, sizeof fault->file, "%s", file);
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(fault->what, sizeof fault->what, fmt, args);
    va_end(args);
    return 1;
}

std::string join(const char* dir, const char* name) { return std::string(dir) + "/" + name; }

// The bytes of dir/name read whole, without following a link: false when it
// cannot be read.
bool read_whole(const char* dir, const char* name, std::vector<uint8_t>* bytes) {
    int fd = open(join(dir, name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        bytes->resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (ok && done < bytes->size()) {
            ssize_t n = pread(fd, bytes->data() + done, bytes->size() - done, static_cast<off_t>(done));
            if (n <= 0) ok = false;
            else done += static_cast<size_t>(n);
        }
    }
    close(fd);
    return ok;
}

bool block_offset_in(int32_t offset, size_t length) {
    return offset >= INDEX_HEADER_SIZE && (offset - INDEX_HEADER_SIZE) % INDEX_BLOCK_SIZE == 0 &&
           static_cast<size_t>(offset) + INDEX_BLOCK_SIZE <= length;
}

// The entries of a block that is in the tree, every one within the entry
// area and every child a block of the file; -1 when the block is malformed.
int block_entries(const uint8_t* block, size_t length) {
    int used = le16(block + 4);
    int32_t left = le32(block + 6);
    if (used < 0 || used > block_capacity) return -1;
    bool leaf = left == INDEX_LEAF_LEFT;
    if (!leaf && !block_offset_in(left, length)) return -1;
    const uint8_t* area = block + 10;
    int pos = 0, entries = 0;
    while (pos < used) {
        if (used - pos < 9) return -1;
        const void* nul = std::memchr(area + pos + 8, 0, static_cast<size_t>(used - pos - 8));
        if (!nul) return -1;
        int key = static_cast<int>(static_cast<const uint8_t*>(nul) - (area + pos + 8));
        if (key > INDEX_KEY_MAX) return -1;
        int32_t link = le32(area + pos);
        if (leaf ? link != INDEX_LEAF_LEFT : !block_offset_in(link, length)) return -1;
        pos += key + 9;
        ++entries;
    }
    return entries;
}

// The quick check of an index file: its length, header and root block, and
// the count of its entries (those of every block not on the free list).
int index_quick(const char* dir, const char* name, long* entries, database_fault* fault) {
    std::vector<uint8_t> bytes;
    if (!read_whole(dir, name, &bytes)) return fail(fault, name, "cannot be read");
    size_t length = bytes.size();
    if (length < static_cast<size_t>(INDEX_HEADER_SIZE) || (length - INDEX_HEADER_SIZE) % INDEX_BLOCK_SIZE != 0)
        return fail(fault, name, "length %zu is not a header and whole blocks", length);
    int height = le16(bytes.data() + 1028);
    int32_t free_head = le32(bytes.data() + 1024);
    if (height < 1 || height > INDEX_PATH_STEPS) return fail(fault, name, "height %d out of range", height);
    if (free_head != -1 && !block_offset_in(free_head, length))
        return fail(fault, name, "free list starts outside the file");
    int root = block_entries(bytes.data(), length);
    if (root < 0) return fail(fault, name, "root block malformed");
    if ((height == 1) != (le32(bytes.data() + 6) == INDEX_LEAF_LEFT))
        return fail(fault, name, "height %d does not fit the root block", height);
    *entries = root;
    for (size_t at = INDEX_HEADER_SIZE; at < length; at += INDEX_BLOCK_SIZE) {
        if (le32(bytes.data() + at + 6) == INDEX_FREED_LEFT) continue;
        int n = block_entries(bytes.data() + at, length);
        if (n <= 0) return fail(fault, name, "block %zu malformed", at);
        *entries += n;
    }
    return 0;
}

// A file of the database as the file system has it: a regular file, not a link.
int file_kind(const char* dir, const char* name, bool may_be_missing, bool* present, database_fault* fault) {
    struct stat st;
    *present = lstat(join(dir, name).c_str(), &st) == 0;
    if (!*present) return may_be_missing ? 0 : fail(fault, name, "missing");
    if (S_ISLNK(st.st_mode)) return fail(fault, name, "is a symbolic link");
    if (!S_ISREG(st.st_mode)) return fail(fault, name, "is not a regular file");
    return 0;
}

int quick_check(const char* dir, database_fault* fault) {
    long sizes[2] = {0, 0};
    for (int i = 0; i < 5; ++i) {
        const char* name = database_file_names[i];
        bool present;
        if (file_kind(dir, name, i == 4, &present, fault)) return 1;
        if (i < 2) {
            struct stat st;
            stat(join(dir, name).c_str(), &st);
            sizes[i] = static_cast<long>(st.st_size);
        }
    }
    if (sizes[0] % FAM_REC_SIZE) return fail(fault, "families.dta", "size %ld is not whole records", sizes[0]);
    if (sizes[1] % INDIV_REC_SIZE) return fail(fault, "indiv.dta", "size %ld is not whole records", sizes[1]);
    long persons = 0, families = 0, names = 0;
    if (index_quick(dir, "ind.idx", &persons, fault) || index_quick(dir, "fam.idx", &families, fault)) return 1;
    // Fewer records than entries: the record file lost some; more: the index did.
    long person_records = sizes[1] / INDIV_REC_SIZE, family_records = sizes[0] / FAM_REC_SIZE;
    if (persons != person_records)
        return fail(fault, persons > person_records ? "indiv.dta" : "ind.idx", "%ld entries for %ld person records",
                    persons, person_records);
    if (families != family_records)
        return fail(fault, families > family_records ? "families.dta" : "fam.idx",
                    "%ld entries for %ld family records", families, family_records);
    struct stat st;
    if (lstat(join(dir, "lnames.idx").c_str(), &st) == 0 && index_quick(dir, "lnames.idx", &names, fault)) return 1;
    return 0;
}

}  // namespace

int database_check_open(const char* dir, database_fault* fault) {
    std::memset(fault, 0, sizeof *fault);
    manifest m;
    int read = manifest_read(dir, &m);
    if (read < 0) return fail(fault, MANIFEST_NAME, "damaged");
    if (read == 0) {
        // Without a manifest and without its record files the directory
        // holds no database at all, which is not damage.
        struct stat st;
        if (lstat(join(dir, "indiv.dta").c_str(), &st) != 0 && lstat(join(dir, "families.dta").c_str(), &st) != 0)
            return 0;
        return quick_check(dir, fault);
    }
    if (m.format != MANIFEST_FORMAT_RECORDS16) return fail(fault, MANIFEST_NAME, "format %d is not known", m.format);
    for (int i = 0; i < 5; ++i)
        if (manifest_find(&m, database_file_names[i]) < 0) return fail(fault, MANIFEST_NAME, "lists no %s", database_file_names[i]);
    int64_t total = 0;
    for (int i = 0; i < m.files; ++i) total += m.file[i].size;
    bool with_crc = total < MANIFEST_CRC_ON_OPEN_LIMIT;
    for (int i = 0; i < m.files; ++i) {
        const manifest_file& want = m.file[i];
        bool present;
        bool lnames = std::strcmp(want.name, "lnames.idx") == 0;
        if (file_kind(dir, want.name, lnames, &present, fault)) return 1;
        if (!present) continue;
        manifest_file seen;
        if (!manifest_measure(dir, want.name, with_crc, &seen)) return fail(fault, want.name, "cannot be read");
        if (seen.size != want.size)
            return fail(fault, want.name, "size %lld, the manifest says %lld", static_cast<long long>(seen.size),
                        static_cast<long long>(want.size));
        if (with_crc && seen.crc != want.crc) return fail(fault, want.name, "CRC-32 differs from the manifest");
    }
    return with_crc ? 0 : quick_check(dir, fault);
}
