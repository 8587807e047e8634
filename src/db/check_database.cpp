// The checks of a database directory: on open, the manifest's sizes and
// CRCs and the quick structural check of the five files; in full, also every
// index's tree and the records' links both ways.
#include "db/check_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "db/records.h"
#include "index/index_check.h"
#include "index/index.h"
#include "lives/lives_check.h"
#include "lives/lives.h"

namespace {

// Two entry points run checks of growing depth over one directory. The check on open measures the
// files against the manifest and falls back on quick_check where the CRCs were not compared; the
// full check always runs quick_check, then the index trees, the lives store and the links between
// records. The helpers that take a database_fault return 0 when all is well, or 1 with the fault
// filled in, so a caller stops at the first one. The record accessors read through the globals
// records_wide, wide_links and wide_links_count, which the full check borrows and must hand back
// before it returns.
constexpr int INDEX_FREED_LEFT = -2;
// The left link of a block, at its byte 6, does double duty: -1 marks a leaf, -2 a block on the
// free list, and otherwise it is the file offset of the leftmost child.
constexpr int INDEX_LEAF_LEFT = -1;

// The bytes are joined as unsigned numbers, since shifting a high byte into the sign bit of an int
// would overflow. The result does not depend on the machine's byte order or on alignment: FF FF FF
// FF gives -1, the leaf mark.
int32_t le32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}
// The cast to 16 bits brings the sign back, so FF FF gives -1 and not 65535; callers rely on this
// when they test for values below zero.
int le16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

// Always returns 1, so that a check can end with "return fail(...)". Texts longer than the fault's
// fields are cut to fit, still terminated.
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
    // Asked of the open descriptor and not of the name, so kind and size belong to the very file
    // that is read below.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        bytes->resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        // pread may give fewer bytes than asked for, so it is repeated from where it stopped. An
        // end of file before the size fstat gave counts as a failure; an empty file is read
        // successfully as no bytes.
        while (ok && done < bytes->size()) {
            ssize_t n = pread(fd, bytes->data() + done, bytes->size() - done, static_cast<off_t>(done));
            if (n <= 0)
                ok = false;
            else
                done += static_cast<size_t>(n);
        }
    }
    close(fd);
    return ok;
}

// True only for the exact start of a block that lies whole within length. The first test also
// rules out negative offsets, which the cast to size_t would otherwise turn into huge ones.
bool block_offset_in(int32_t offset, size_t length) {
    return offset >= INDEX_HEADER_SIZE && (offset - INDEX_HEADER_SIZE) % INDEX_BLOCK_SIZE == 0 &&
           static_cast<size_t>(offset) + INDEX_BLOCK_SIZE <= length;
}

// The key is a copy, because the file's bytes it comes from are gone once index_quick returns.
struct index_item {
    std::string key;
    int32_t data;
};

// The entries of a block that is in the tree, every one within the entry
// area and every child a block of the file; -1 when the block is malformed.
// With items, each entry's key and data are kept there too.
int block_entries(const uint8_t* block, size_t length, std::vector<index_item>* items = nullptr) {
    // A block has its count of used bytes at 4, its left link at 6 and its entries from 10 on. The
    // count is held to block_capacity before the walk, as every later bound is taken from it.
    int used = le16(block + 4);
    int32_t left = le32(block + 6);
    if (used < 0 || used > block_capacity) return -1;
    bool leaf = left == INDEX_LEAF_LEFT;
    if (!leaf && !block_offset_in(left, length)) return -1;
    const uint8_t* area = block + 10;
    int pos = 0, entries = 0;
    while (pos < used) {
        // An entry is a four-byte child link, four bytes of data and a key ended by a NUL, so even
        // an empty key takes 9 bytes.
        if (used - pos < 9) return -1;
        // The search stops at the used bytes, so a key without its NUL is found out here and not
        // read on into whatever follows.
        const void* nul = std::memchr(area + pos + 8, 0, static_cast<size_t>(used - pos - 8));
        if (!nul) return -1;
        int key = static_cast<int>(static_cast<const uint8_t*>(nul) - (area + pos + 8));
        if (key > INDEX_KEY_MAX) return -1;
        int32_t link = le32(area + pos);
        // Leaf and inner entries must not mix: in a leaf each link is the leaf mark, in an inner
        // block each one is the offset of a child.
        if (leaf ? link != INDEX_LEAF_LEFT : !block_offset_in(link, length)) return -1;
        if (items) items->push_back({std::string(reinterpret_cast<const char*>(area + pos + 8)), le32(area + pos + 4)});
        // The 9 is link, data and NUL: a key of 5 characters moves pos on by 14.
        pos += key + 9;
        ++entries;
    }
    // May be 0 for a block with no used bytes. Whether that is allowed is for the caller to say:
    // index_quick accepts it for the root only.
    return entries;
}

// The quick check of an index file: its length, header and root block, and
// the count of its entries (those of every block not on the free list).
int index_quick(const char* dir, const char* name, long* entries, database_fault* fault,
                std::vector<index_item>* items = nullptr) {
    std::vector<uint8_t> bytes;
    if (!read_whole(dir, name, &bytes)) return fail(fault, name, "cannot be read");
    size_t length = bytes.size();
    // Comes before any other look at the bytes, since the reads of the header below need it to be
    // there. The first half also keeps the unsigned subtraction from wrapping on a short file.
    if (length < static_cast<size_t>(INDEX_HEADER_SIZE) || (length - INDEX_HEADER_SIZE) % INDEX_BLOCK_SIZE != 0)
        return fail(fault, name, "length %zu is not a header and whole blocks", length);
    int height = le16(bytes.data() + 1028);
    int32_t free_head = le32(bytes.data() + 1024);
    if (height < 1 || height > INDEX_PATH_STEPS) return fail(fault, name, "height %d out of range", height);
    if (free_head != -1 && !block_offset_in(free_head, length))
        return fail(fault, name, "free list starts outside the file");
    // The root block lies at the start of the header itself, ahead of the free list's head at 1024
    // and the height at 1028, so the loop over the later blocks does not meet it.
    int root = block_entries(bytes.data(), length, items);
    if (root < 0) return fail(fault, name, "root block malformed");
    // A tree of height 1 is a root that is a leaf, and no other height may have one; a
    // disagreement either way is a fault.
    if ((height == 1) != (le32(bytes.data() + 6) == INDEX_LEAF_LEFT))
        return fail(fault, name, "height %d does not fit the root block", height);
    *entries = root;
    // Blocks are taken in file order without following links, so this does not show that each one
    // hangs in the tree. Entries of inner blocks count like those of leaves, as each carries data
    // of its own.
    for (size_t at = INDEX_HEADER_SIZE; at < length; at += INDEX_BLOCK_SIZE) {
        if (le32(bytes.data() + at + 6) == INDEX_FREED_LEFT) continue;
        int n = block_entries(bytes.data() + at, length, items);
        if (n <= 0) return fail(fault, name, "block %zu malformed", at);
        *entries += n;
    }
    return 0;
}

// A file of the database as the file system has it: a regular file, not a link.
int file_kind(const char* dir, const char* name, bool may_be_missing, bool* present, database_fault* fault) {
    // lstat and not stat, so that a link is seen as a link and not as the file it points to. Any
    // failure of lstat counts as missing; for a file that may be missing the result is then 0 with
    // *present false, which the caller has to look at.
    struct stat st;
    *present = lstat(join(dir, name).c_str(), &st) == 0;
    if (!*present) return may_be_missing ? 0 : fail(fault, name, "missing");
    if (S_ISLNK(st.st_mode)) return fail(fault, name, "is a symbolic link");
    if (!S_ISREG(st.st_mode)) return fail(fault, name, "is not a regular file");
    return 0;
}

int quick_check(const char* dir, database_fault* fault) {
    long sizes[2] = {0, 0};
    // Relies on the order of database_file_names: the first two are taken as families.dta and
    // indiv.dta, whose sizes are kept, and the fifth may be missing.
    for (int i = 0; i < 5; ++i) {
        const char* name = database_file_names[i];
        bool present;
        if (file_kind(dir, name, i == 4, &present, fault)) return 1;
        if (i < 2) {
            // Gone since it was looked at: as missing.
            struct stat st;
            if (lstat(join(dir, name).c_str(), &st) != 0) return fail(fault, name, "missing");
            sizes[i] = static_cast<long>(st.st_size);
        }
    }
    if (sizes[0] % FAM_REC_SIZE) return fail(fault, "families.dta", "size %ld is not whole records", sizes[0]);
    if (sizes[1] % INDIV_REC_SIZE) return fail(fault, "indiv.dta", "size %ld is not whole records", sizes[1]);
    long persons = 0, families = 0, names = 0;
    if (index_quick(dir, "ind.idx", &persons, fault) || index_quick(dir, "fam.idx", &families, fault)) return 1;
    // Fewer records than entries: the record file lost some; more: the index did.
    long person_records = sizes[1] / INDIV_REC_SIZE, family_records = sizes[0] / FAM_REC_SIZE;
    // The index has one entry for each record: 12 entries for 10 records blame indiv.dta, 9
    // entries for 10 blame ind.idx.
    if (persons != person_records)
        return fail(fault, persons > person_records ? "indiv.dta" : "ind.idx", "%ld entries for %ld person records",
                    persons, person_records);
    if (families != family_records)
        return fail(fault, families > family_records ? "families.dta" : "fam.idx", "%ld entries for %ld family records",
                    families, family_records);
    struct stat st;
    // The names' index is checked only when it is there, and its count of entries is not compared
    // with anything.
    if (lstat(join(dir, "lnames.idx").c_str(), &st) == 0 && index_quick(dir, "lnames.idx", &names, fault)) return 1;
    return 0;
}

}  // namespace

int database_check_open(const char* dir, database_fault* fault) {
    // Leaves both texts empty, which is what the caller finds when the result is 0.
    std::memset(fault, 0, sizeof *fault);
    manifest m;
    int read = manifest_read(dir, &m);
    if (read < 0) return fail(fault, MANIFEST_NAME, "damaged");
    if (read == 0) {
        // Without a manifest and without its record files the directory
        // holds no database at all, which is not damage.
        struct stat st;
        // Only when both record files are gone is the directory taken as empty. With one of them
        // left, quick_check runs and reports the other as missing.
        if (lstat(join(dir, "indiv.dta").c_str(), &st) != 0 && lstat(join(dir, "families.dta").c_str(), &st) != 0)
            return 0;
        return quick_check(dir, fault);
    }
    if (m.format != MANIFEST_FORMAT_RECORDS16 && m.format != MANIFEST_FORMAT_WIDE)
        return fail(fault, MANIFEST_NAME, "format %d is not known", m.format);
    if (m.format == MANIFEST_FORMAT_WIDE && manifest_find(&m, WIDE_LINKS_NAME) < 0)
        return fail(fault, MANIFEST_NAME, "lists no %s", WIDE_LINKS_NAME);
    for (int i = 0; i < 5; ++i)
        if (manifest_find(&m, database_file_names[i]) < 0)
            return fail(fault, MANIFEST_NAME, "lists no %s", database_file_names[i]);
    int64_t total = 0;
    for (int i = 0; i < m.files; ++i) total += m.file[i].size;
    // The total is of the sizes the manifest lists, not of those on disk. Comparing CRCs means
    // reading every file whole, so from the limit on only sizes are compared here.
    bool with_crc = total < MANIFEST_CRC_ON_OPEN_LIMIT;
    for (int i = 0; i < m.files; ++i) {
        const manifest_file& want = m.file[i];
        bool present;
        bool lnames = std::strcmp(want.name, "lnames.idx") == 0;
        if (file_kind(dir, want.name, lnames, &present, fault)) return 1;
        if (!present) continue;
        manifest_file seen;
        if (!manifest_measure(dir, want.name, with_crc, &seen)) return fail(fault, want.name, "cannot be read");
        // A pictures' file stopped while being replaced may match its pending line instead.
        if (manifest_matches(&m, seen, with_crc)) continue;
        // Reached only when the file matches nothing the manifest allows for it; the size is
        // looked at first because it tells more than a differing CRC.
        if (seen.size != want.size)
            return fail(fault, want.name, "size %lld, the manifest says %lld", static_cast<long long>(seen.size),
                        static_cast<long long>(want.size));
        if (with_crc && seen.crc != want.crc) return fail(fault, want.name, "CRC-32 differs from the manifest");
    }
    // Matching CRCs show the files to be as the manifest recorded them, so the structure is not
    // looked at again. Without CRCs the quick check has to stand in for them.
    return with_crc ? 0 : quick_check(dir, fault);
}

// ---- the full check ----

namespace {

std::string line_of(const database_fault& f) { return std::string(f.file) + ": " + f.what; }

// The records by id, as the index finds them: of equal ids the last written.
struct record_table {
    // Owns the records. person_of and family_of return pointers into these bytes, so the vector
    // must not change while such a pointer is in use.
    std::vector<uint8_t> bytes;
    std::unordered_map<int, long> at;  // by id: byte offset
    std::vector<int> ids;              // the ids there are, in order
};

int load_records(const char* dir, const char* records, const char* index, int record_size, record_table* t,
                 database_fault* fault) {
    if (!read_whole(dir, records, &t->bytes)) return fail(fault, records, "cannot be read");
    std::vector<index_item> items;
    long entries = 0;
    if (index_quick(dir, index, &entries, fault, &items)) return 1;
    for (const index_item& item : items) {
        // record_key_id gives 0 for a key that is no id, so id 0 never gets into the table and
        // looking it up finds nothing.
        int id = record_key_id(item.key.c_str());
        if (!id) return fail(fault, index, "key '%.20s' is no id", item.key.c_str());
        // The offset must be a multiple of the record size with a whole record after it. The sign
        // is tested first, before the cast to an unsigned size.
        if (item.data < 0 || item.data % record_size || static_cast<size_t>(item.data) + record_size > t->bytes.size())
            return fail(fault, index, "id %d points at %d, no whole record", id, static_cast<int>(item.data));
        // Several entries may have the same id. The first puts it into ids, once, and a later one
        // only moves the offset up: entries at the first and the fourth record leave the fourth,
        // in whichever order they come.
        auto [at, added] = t->at.try_emplace(id, item.data);
        if (added)
            t->ids.push_back(id);
        else if (item.data > at->second)
            at->second = item.data;
    }
    // Entries arrive in the order of the blocks in the file, not by key. Sorting makes the later
    // checks go by id, so the fault reported is that of the lowest id in the pass that finds it.
    std::sort(t->ids.begin(), t->ids.end());
    return 0;
}

// Null for an id without a record. The link checks lean on this: an empty slot holding 0 and a
// link to a record that does not exist are both passed over by the same test.
const uint8_t* record_of(const record_table& records, int id) {
    auto at = records.at.find(id);
    return at == records.at.end() ? nullptr : records.bytes.data() + at->second;
}
const indiv_rec* person_of(const record_table& persons, int id) {
    return reinterpret_cast<const indiv_rec*>(record_of(persons, id));
}
const fam_rec* family_of(const record_table& families, int id) {
    return reinterpret_cast<const fam_rec*>(record_of(families, id));
}

// A person's family fields hold either 0 or -1 when empty, so both must be tested; taking -1 for a
// family would hide that the record had room.
bool family_slot_free(int id) { return id == 0 || id == -1; }

// The format the records are read in while the check runs, with links.dta
// read whole; the open database's is back when the check ends.
std::vector<uint8_t> checked_links;
struct reading_before {
    bool wide;
    const uint8_t* links;
    int64_t count;
};
// Saves all three globals but sets only records_wide; the links are set by wide_lists_whole, and
// only for a wide database. Each call needs its end_reading.
reading_before begin_reading(bool wide) {
    reading_before before{records_wide, wide_links, wide_links_count};
    records_wide = wide;
    return before;
}
// The old pointer goes back before checked_links is cleared, so wide_links is not left pointing
// into the emptied vector.
void end_reading(const reading_before& before) {
    records_wide = before.wide;
    wide_links = before.links;
    wide_links_count = before.count;
    checked_links.clear();
}

int wide_lists_whole(const char* dir, database_fault* fault) {
    if (!read_whole(dir, WIDE_LINKS_NAME, &checked_links)) return fail(fault, WIDE_LINKS_NAME, "cannot be read");
    // Each id takes four bytes: 12 bytes are three ids, 10 bytes are a fault.
    if (checked_links.size() % 4)
        return fail(fault, WIDE_LINKS_NAME, "size %zu is not whole ids", checked_links.size());
    // Points into checked_links, which must therefore stay as it is until end_reading.
    wide_links = checked_links.data();
    wide_links_count = static_cast<int64_t>(checked_links.size() / 4);
    return 0;
}

// Each wide record's lists lie inside links.dta.
bool list_inside(int32_t start, int count) {
    // Added in 64 bits, so that a large start and count cannot wrap round to a small sum. With 10
    // ids in the file, start 7 and count 3 just fit, while start 8 and count 3 do not.
    return start >= 0 && count >= 0 && int64_t{start} + count <= wide_links_count;
}
// Has to pass before links_both_ways, which walks these lists slot by slot. The pointers need no
// null test, as the ids come from the same table.
int wide_records_in_lists(const record_table& persons, const record_table& families, database_fault* fault) {
    for (int p : persons.ids) {
        const person_link_fields& l = person_of(persons, p)->links;
        if (!list_inside(person_spouse_list_start(l), get_wide_id(link_bytes(l) + WIDE_SPOUSES_COUNT)))
            return fail(fault, "indiv.dta", "person %d lists spouse families outside %s", p, WIDE_LINKS_NAME);
    }
    for (int f : families.ids) {
        const family_link_fields& l = family_of(families, f)->links;
        if (!list_inside(family_child_list_start(l), get_wide_id(link_bytes(l) + WIDE_CHILDREN_COUNT)))
            return fail(fault, "families.dta", "family %d lists children outside %s", f, WIDE_LINKS_NAME);
    }
    return 0;
}

// Every link between two records that exist is named by both, unless the
// record that does not name it had no room left. A wide list has room for
// any number of links; a family, wide or not, for two partners.
int links_both_ways(const record_table& persons, const record_table& families, long one_sided[ONE_SIDED_KINDS],
                    database_fault* fault) {
    for (int p : persons.ids) {
        const indiv_rec* person = person_of(persons, p);
        for (int slot = 0; slot < person_spouse_slots(*person); ++slot) {
            int f = person_spouse_family(*person, slot);
            const fam_rec* family = family_of(families, f);
            if (!family || family_husband(*family) == p || family_wife(*family) == p) continue;
            // A partner field of 0 was room for this person. A family with husband 3 and wife 0
            // that person 5 names as a spouse's is a fault; with husband 3 and wife 4 it is full,
            // and the link is counted as one-sided.
            if (family_husband(*family) == 0 || family_wife(*family) == 0)
                return fail(fault, "indiv.dta", "person %d names family %d as a spouse's, which does not name them", p,
                            f);
            ++one_sided[ONE_SIDED_SPOUSE_FAMILY];
        }
        int f = person_parent_family(*person);
        const fam_rec* family = family_of(families, f);
        if (!family) continue;
        // Room starts out true for wide records, whose lists are never full, so there any child
        // left out is a fault. Otherwise one slot holding 0 is enough to make it one.
        bool listed = false, room = records_wide;
        for (int slot = 0; slot < family_child_slots(*family); ++slot) {
            listed |= family_child(*family, slot) == p;
            room |= family_child(*family, slot) == 0;
        }
        if (listed) continue;
        if (room)
            return fail(fault, "indiv.dta", "person %d names family %d as parents', which does not list them", p, f);
        ++one_sided[ONE_SIDED_PARENTS];
    }
    for (int f : families.ids) {
        const fam_rec* family = family_of(families, f);
        // The same test from the family's side. A partner field of 0 finds no person and is passed
        // over.
        for (int spouse : {family_husband(*family), family_wife(*family)}) {
            const indiv_rec* person = person_of(persons, spouse);
            if (!person) continue;
            bool listed = false, room = records_wide;
            for (int slot = 0; slot < person_spouse_slots(*person); ++slot) {
                listed |= person_spouse_family(*person, slot) == f;
                room |= family_slot_free(person_spouse_family(*person, slot));
            }
            if (listed) continue;
            if (room) return fail(fault, "families.dta", "family %d names person %d, who does not name it", f, spouse);
            ++one_sided[ONE_SIDED_FAMILY_SPOUSE];
        }
        for (int slot = 0; slot < family_child_slots(*family); ++slot) {
            int c = family_child(*family, slot);
            const indiv_rec* child = person_of(persons, c);
            if (!child || person_parent_family(*child) == f) continue;
            // A person has one field for parents, whatever the format. If families 2 and 3 both
            // list child 8, who names family 3, the link from family 2 is counted as one-sided;
            // only a child with an empty field is a fault.
            if (family_slot_free(person_parent_family(*child)))
                return fail(fault, "families.dta", "family %d lists child %d, who names no parents", f, c);
            ++one_sided[ONE_SIDED_CHILD];
        }
    }
    return 0;
}

long total(const long counts[ONE_SIDED_KINDS]) {
    long sum = 0;
    for (int kind = 0; kind < ONE_SIDED_KINDS; ++kind) sum += counts[kind];
    return sum;
}

// More one-sided links of a kind than the conversion left were made so by
// damage; fewer is a record mended since. 0, or 1 with the kind named.
int one_sided_as_counted(const long found[ONE_SIDED_KINDS], const long counted[ONE_SIDED_KINDS],
                         std::vector<std::string>* report) {
    // Indexed by the ONE_SIDED_ constants, so the rows must keep their order.
    const struct {
        const char* file;
        const char* what;
    } kinds[ONE_SIDED_KINDS] = {
        {"indiv.dta", "persons' parents' families that do not list them"},
        {"indiv.dta", "persons' spouses' families that do not name them"},
        {"families.dta", "families' spouses who do not name them"},
        {"families.dta", "families' children who name other parents"},
    };
    // Each kind is compared by itself, so that a fall in one cannot hide a rise in another. Where
    // the conversion left 3, finding 4 is a fault and finding 2 is not.
    for (int kind = 0; kind < ONE_SIDED_KINDS; ++kind)
        if (found[kind] > counted[kind]) {
            report->push_back(std::string(kinds[kind].file) + ": " + std::to_string(found[kind]) + " " +
                              kinds[kind].what + ", where the conversion left " + std::to_string(counted[kind]));
            return 1;
        }
    report->push_back("links: both ways (" + std::to_string(total(found)) +
                      " one-sided where a record had no room, the conversion left " + std::to_string(total(counted)) +
                      ")");
    return 0;
}

}  // namespace

// Returns 0 when every check passed, else 1 at the first that did not. The report gets a line for
// each stage as it passes, and on failure its last line names the fault.
int database_check_full(const char* dir, std::vector<std::string>* report) {
    database_fault fault{};
    manifest m;
    int read = manifest_read(dir, &m);
    if (read < 0) {
        report->push_back(std::string(MANIFEST_NAME) + ": damaged");
        return 1;
    }
    if (read == 0) {
        report->push_back(std::string(MANIFEST_NAME) + ": none (a database made before manifests): structure only");
    } else {
        if (m.format != MANIFEST_FORMAT_RECORDS16 && m.format != MANIFEST_FORMAT_WIDE) {
            report->push_back(std::string(MANIFEST_NAME) + ": format " + std::to_string(m.format) + " is not known");
            return 1;
        }
        for (int i = 0; i < m.files; ++i) {
            manifest_file seen;
            bool present;
            // Unlike the check on open, this lets no listed file be missing, not even lnames.idx.
            if (file_kind(dir, m.file[i].name, false, &present, &fault)) {
                report->push_back(line_of(fault));
                return 1;
            }
            // The CRC is compared here whatever the size of the database.
            if (!manifest_measure(dir, m.file[i].name, true, &seen) || !manifest_matches(&m, seen, true)) {
                report->push_back(std::string(m.file[i].name) + ": size or CRC-32 differs from the manifest");
                return 1;
            }
        }
        report->push_back(std::string(MANIFEST_NAME) + ": format " + std::to_string(m.format) + ", " + std::to_string(m.files) +
                          " files, every size and CRC-32 matches");
    }
    // Runs even after every CRC has matched: that shows the bytes are those recorded, not that
    // records and indexes agree.
    if (quick_check(dir, &fault)) {
        report->push_back(line_of(fault));
        return 1;
    }
    const struct {
        const char* name;
        int dups;
    } indexes[] = {{"ind.idx", 1}, {"fam.idx", 1}, {"lnames.idx", 0}, {"pics.idx", 1}};
    for (const auto& index : indexes) {
        std::string path = join(dir, index.name);
        struct stat st;
        // An absent index is passed over. This cannot hide the loss of ind.idx or fam.idx, as
        // quick_check has just read both.
        if (lstat(path.c_str(), &st) != 0) continue;
        bool present;
        if (file_kind(dir, index.name, false, &present, &fault)) {
            report->push_back(line_of(fault));
            return 1;
        }
        // An empty text means that the index holds; otherwise it gives the reason it does not.
        std::string why = index_check_file(path.c_str(), index.dups);
        if (!why.empty()) {
            report->push_back(std::string(index.name) + ": " + why);
            return 1;
        }
    }
    report->push_back("indexes: every rule of the tree holds");
    struct stat lives;
    // The lives file is optional. When it is there its line goes into the report either way, with
    // the count of records or the reason it failed.
    if (lstat(join(dir, LIVES_FILE_NAME).c_str(), &lives) == 0) {
        long records = 0;
        std::string why = lives_check_file(join(dir, LIVES_FILE_NAME).c_str(), &records);
        report->push_back(std::string(LIVES_FILE_NAME) + ": " +
                          (why.empty() ? std::to_string(records) + " records, every rule of the store holds" : why));
        if (!why.empty()) return 1;
    }
    record_table persons, families;
    long one_sided[ONE_SIDED_KINDS] = {};
    // The records are read in the database's format.
    const bool wide = read == 1 && m.format == MANIFEST_FORMAT_WIDE;
    const reading_before before = begin_reading(wide);
    // The order matters, and the first step that fails stops the rest: links.dta is loaded before
    // lists are measured against it, and their bounds are known before the links are walked. The
    // result is kept and not returned at once, so that end_reading runs on failure too.
    const int damaged = (wide && wide_lists_whole(dir, &fault)) ||
                        load_records(dir, "indiv.dta", "ind.idx", INDIV_REC_SIZE, &persons, &fault) ||
                        load_records(dir, "families.dta", "fam.idx", FAM_REC_SIZE, &families, &fault) ||
                        (wide && wide_records_in_lists(persons, families, &fault)) ||
                        links_both_ways(persons, families, one_sided, &fault);
    end_reading(before);
    if (damaged) {
        report->push_back(line_of(fault));
        return 1;
    }
    // A manifest written before the counts were kept allows any one-sided link.
    if (read == 1 && m.has_one_sided) return one_sided_as_counted(one_sided, m.one_sided, report);
    report->push_back("links: both ways (" + std::to_string(total(one_sided)) +
                      " one-sided where a record had no room)");
    return 0;
}
