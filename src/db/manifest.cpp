// Reading, measuring and writing a database directory's manifest.
#include "db/manifest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lives/lives.h"

// Keeps a text record of the files in a database directory, each with its size and CRC-32, closed
// by a CRC over the record's own text. Reading parses it strictly into a struct; writing turns the
// struct back into text and renames it over the old record, so every change is read, altered in
// memory and written whole. New pictures' files are first noted as pending and later settled into
// the file lines; in between, a match accepts either measurement. The table's order matters: an
// overwrite does not carry over the first five names from the old database.
const char* const database_file_names[DATABASE_FILE_NAMES] = {
    "families.dta", "indiv.dta", "ind.idx", "fam.idx", "lnames.idx", "assign.pic", "pics.idx", "lives.dat", "links.dta",
};

namespace {

constexpr char FIRST_LINE[] = "KINSCRIBE DATABASE 1";
// Reading takes at most 4095 bytes: a file of this size or more is refused, so what is read always
// fits the buffer.
constexpr int MANIFEST_BYTES_MAX = 4096;
constexpr char MANIFEST_NEW[] = ".manifest.new";

std::string join(const char* dir, const char* name) {
    std::string path = dir;
    path += '/';
    path += name;
    return path;
}

uint32_t crc_of(const char* bytes, size_t n) {
    return static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(bytes), static_cast<uInt>(n)));
}

bool known_name(const char* name) {
    for (const char* known : database_file_names)
        if (std::strcmp(known, name) == 0) return true;
    return false;
}

// The next line of text at *p (its end excluded), moving *p past it; false at the end.
bool next_line(const char** p, const char* end, std::string* line) {
    if (*p >= end) return false;
    const char* nl = static_cast<const char*>(std::memchr(*p, '\n', static_cast<size_t>(end - *p)));
    if (!nl) return false;  // every line is ended: a cut file has no last line
    line->assign(*p, nl);
    *p = nl + 1;
    return true;
}

// A file line, or with pending a pending line, which only the pictures' files have.
bool parse_file_line(const std::string& line, bool pending, manifest_file* f) {
    char name[64];
    long long size;
    unsigned crc;
    // Catches text after the CRC: sscanf gives 3 for a clean line and 4 when a character follows,
    // such as a ninth hex digit, and 4 is refused.
    char tail;
    const char* format = pending ? "pending %63s %lld %8x%c" : "file %63s %lld %8x%c";
    if (std::sscanf(line.c_str(), format, name, &size, &crc, &tail) != 3) return false;
    if (!known_name(name) || size < 0) return false;  // a known name fits the field
    if (pending && std::strcmp(name, "assign.pic") != 0 && std::strcmp(name, "pics.idx") != 0) return false;
    std::memcpy(f->name, name, std::strlen(name) + 1);
    f->size = size;
    f->crc = crc;
    return true;
}

std::string manifest_text(const manifest* m) {
    std::string text = FIRST_LINE;
    char line[MANIFEST_SOURCE_MAX + 64];
    // The leading newline ends FIRST_LINE. An unknown source is written as "-", which
    // manifest_read turns back into an empty string.
    std::snprintf(line, sizeof line, "\nformat %d\nsource %s\n", m->format, m->source[0] ? m->source : "-");
    text += line;
    if (m->has_one_sided) {
        std::snprintf(line, sizeof line, "one-sided %ld %ld %ld %ld\n", m->one_sided[0], m->one_sided[1],
                      m->one_sided[2], m->one_sided[3]);
        text += line;
    }
    // A count of zero gets no line, because the reader refuses "photographs 0"; a missing line
    // reads back as zero.
    if (m->photographs) {
        std::snprintf(line, sizeof line, "photographs %d\n", m->photographs);
        text += line;
    }
    for (int i = 0; i < m->files; ++i) {
        std::snprintf(line, sizeof line, "file %s %" PRId64 " %08x\n", m->file[i].name, m->file[i].size,
                      m->file[i].crc);
        text += line;
    }
    for (int i = 0; i < m->pendings; ++i) {
        const manifest_file& f = m->pending[i];
        std::snprintf(line, sizeof line, "pending %s %" PRId64 " %08x\n", f.name, f.size, f.crc);
        text += line;
    }
    // The sum covers every byte before this line, the newline of the line above included;
    // manifest_read sums the same span.
    std::snprintf(line, sizeof line, "crc %08x\n", crc_of(text.data(), text.size()));
    return text + line;
}

}  // namespace

// A write may take fewer bytes than asked, so the loop goes on from where it stopped. An
// interrupted write is tried again; a write of zero bytes counts as failure, which keeps the loop
// from running for ever.
bool write_whole(int fd, const char* bytes, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t wrote = write(fd, bytes + done, n - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

bool sync_directory(const char* dir) {
    int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

// Gives 1 for a whole manifest, 0 when nothing has that name, and -1 when something is there but
// cannot be read or breaks the format. After -1 the struct may be partly filled, so callers must
// test for 1 before using it.
int manifest_read(const char* dir, manifest* m) {
    std::memset(m, 0, sizeof *m);
    std::string path = join(dir, MANIFEST_NAME);
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        struct stat st;
        return lstat(path.c_str(), &st) == 0 ? -1 : 0;  // a link there is no manifest of ours
    }
    static char bytes[MANIFEST_BYTES_MAX];
    struct stat st;
    ssize_t n = -1;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < MANIFEST_BYTES_MAX)
        n = pread(fd, bytes, MANIFEST_BYTES_MAX, 0);
    close(fd);
    if (n <= 0) return -1;
    const char* p = bytes;
    const char* end = bytes + n;
    std::string line;
    if (!next_line(&p, end, &line) || line != FIRST_LINE) return -1;
    if (!next_line(&p, end, &line) || std::sscanf(line.c_str(), "format %d", &m->format) != 1) return -1;
    if (!next_line(&p, end, &line) || line.compare(0, 7, "source ") != 0) return -1;
    std::string source = line.substr(7);
    if (source.size() >= sizeof m->source) return -1;
    if (source != "-") std::snprintf(m->source, sizeof m->source, "%s", source.c_str());
    // The order of lines is fixed: one-sided only as the first line here, photographs once and
    // before any file, then files, then pending ones, then crc. A line out of place falls through
    // to parse_file_line, which refuses it.
    for (bool first = true;; first = false) {
        const char* line_start = p;
        if (!next_line(&p, end, &line)) return -1;
        if (first && line.compare(0, 10, "one-sided ") == 0) {
            long* n = m->one_sided;
            char tail;
            if (std::sscanf(line.c_str(), "one-sided %ld %ld %ld %ld%c", &n[0], &n[1], &n[2], &n[3], &tail) != 4 ||
                n[0] < 0 || n[1] < 0 || n[2] < 0 || n[3] < 0)
                return -1;
            m->has_one_sided = true;
            continue;
        }
        if (!m->files && !m->photographs && line.compare(0, 12, "photographs ") == 0) {
            char tail;
            if (std::sscanf(line.c_str(), "photographs %d%c", &m->photographs, &tail) != 1 || m->photographs <= 0)
                return -1;
            continue;
        }
        if (line.compare(0, 8, "pending ") == 0) {
            if (m->pendings == MANIFEST_MAX_PENDING || !parse_file_line(line, true, &m->pending[m->pendings]))
                return -1;
            // The new entry sits in the slot just past the counted ones, so this compares it only
            // with earlier entries; a second line for the same name is refused.
            for (int i = 0; i < m->pendings; ++i)
                if (std::strcmp(m->pending[i].name, m->pending[m->pendings].name) == 0) return -1;
            ++m->pendings;
            continue;
        }
        if (line.compare(0, 4, "crc ") == 0) {
            unsigned crc;
            char tail;
            if (std::sscanf(line.c_str(), "crc %8x%c", &crc, &tail) != 1) return -1;
            // The crc line must be the last: bytes after it make the manifest bad even when the
            // sum agrees.
            if (p != end || crc != crc_of(bytes, static_cast<size_t>(line_start - bytes))) return -1;
            return 1;
        }
        // The files' lines come before the pending ones.
        if (m->pendings || m->files == MANIFEST_MAX_FILES || !parse_file_line(line, false, &m->file[m->files]))
            return -1;
        if (manifest_find(m, m->file[m->files].name) >= 0) return -1;
        ++m->files;
    }
}

// Clears the entry first, so without with_crc the CRC stays 0. A link, a missing file or anything
// but a regular file gives false.
bool manifest_measure(const char* dir, const char* name, bool with_crc, manifest_file* out) {
    std::memset(out, 0, sizeof *out);
    std::snprintf(out->name, sizeof out->name, "%s", name);
    int fd = open(join(dir, name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) out->size = st.st_size;
    if (ok && with_crc && std::strcmp(name, LIVES_FILE_NAME) == 0) {
        // The store of whole lives checks itself: its header holds the CRC-32
        // of its tables, and each record a check that its reader tests before
        // it believes the record. Its line takes the CRC-32 of the header
        // alone, so that neither a conversion nor an opening reads the whole
        // store, the largest file (at 30,000 persons it doubled the time of a
        // whole conversion).
        uint8_t header[LIVES_HEADER_SIZE];
        ok = out->size >= LIVES_HEADER_SIZE && pread(fd, header, sizeof header, 0) == LIVES_HEADER_SIZE;
        out->crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), header, sizeof header));
    } else if (ok && with_crc) {
        static char buffer[1 << 16];
        uLong crc = crc32(0L, Z_NULL, 0);
        int64_t read_so_far = 0;
        for (;;) {
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer), static_cast<uInt>(n));
            read_so_far += n;
        }
        out->crc = static_cast<uint32_t>(crc);
        // A file that grew or shrank while it was read no longer has the size taken at the start,
        // and the measurement fails.
        ok = ok && read_so_far == out->size;
    }
    close(fd);
    return ok;
}

bool manifest_write(const char* dir, const manifest* m) {
    std::string text = manifest_text(m);
    std::string fresh = join(dir, MANIFEST_NEW);
    // A file left here by a stopped write would make the O_EXCL open below fail.
    unlink(fresh.c_str());
    int fd = open(fresh.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = write_whole(fd, text.data(), text.size()) && fsync(fd) == 0;
    // close comes first in the expression so that it runs even after a failed write.
    ok = close(fd) == 0 && ok;
    // The text is synced before the rename, so the old manifest stays in force until the new one
    // is whole on disc.
    ok = ok && rename(fresh.c_str(), join(dir, MANIFEST_NAME).c_str()) == 0;
    if (!ok) unlink(fresh.c_str());
    // False can also mean that the rename was made but the directory could not be synced; the new
    // manifest is then already in place.
    return ok && sync_directory(dir);
}

int manifest_find(const manifest* m, const char* name) {
    for (int i = 0; i < m->files; ++i)
        if (std::strcmp(m->file[i].name, name) == 0) return i;
    return -1;
}

// Without a readable manifest, or when the file cannot be measured, nothing is written and the
// result is still true. Pending lines are kept as they were.
bool manifest_update_file(const char* dir, const char* name) {
    manifest m;
    if (manifest_read(dir, &m) != 1) return true;
    manifest_file measured;
    if (!manifest_measure(dir, name, true, &measured)) return true;
    int at = manifest_find(&m, name);
    if (at < 0) {
        if (m.files == MANIFEST_MAX_FILES) return false;
        at = m.files++;
    }
    m.file[at] = measured;
    return manifest_write(dir, &m);
}

// Replaces all earlier pending lines. Each file is measured under fresh[i] but recorded as
// names[i], so the line already fits the file once it takes that name. A directory without a
// manifest needs no note and gives true; a bad manifest gives false.
bool manifest_write_pending(const char* dir, const char* const names[], const char* const fresh[], int n) {
    manifest m;
    int read = manifest_read(dir, &m);
    if (read == 0) return true;
    if (read < 0 || n > MANIFEST_MAX_PENDING) return false;
    m.pendings = 0;
    for (int i = 0; i < n; ++i) {
        manifest_file* f = &m.pending[m.pendings++];
        if (!manifest_measure(dir, fresh[i], true, f)) return false;
        // Must follow the measuring, which puts the fresh name into this field.
        std::snprintf(f->name, sizeof f->name, "%s", names[i]);
    }
    return manifest_write(dir, &m);
}

// Turns pending lines into file lines without looking at the files themselves. If assign.pic is
// listed with size 100 and pending with 140, one line with 140 remains; a name not yet listed is
// added.
bool manifest_settle(const char* dir) {
    manifest m;
    if (manifest_read(dir, &m) != 1 || m.pendings == 0) return true;
    for (int i = 0; i < m.pendings; ++i) {
        int at = manifest_find(&m, m.pending[i].name);
        if (at < 0) {
            if (m.files == MANIFEST_MAX_FILES) return false;
            at = m.files++;
        }
        m.file[at] = m.pending[i];
    }
    m.pendings = 0;
    return manifest_write(dir, &m);
}

// Without with_crc only name and size are compared. Pending entries count too, so a directory
// stopped halfway through a change of the pictures' files matches with either the old or the new
// file.
bool manifest_matches(const manifest* m, const manifest_file& seen, bool with_crc) {
    auto same = [&](const manifest_file& want) {
        return std::strcmp(want.name, seen.name) == 0 && want.size == seen.size && (!with_crc || want.crc == seen.crc);
    };
    for (int i = 0; i < m->files; ++i)
        if (same(m->file[i])) return true;
    for (int i = 0; i < m->pendings; ++i)
        if (same(m->pending[i])) return true;
    return false;
}
