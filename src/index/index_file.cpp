// Index files on disk: the error line, reads and writes at offsets, the check
// of every block read, the free list, and creating, opening and closing.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "index/index_internal.h"

int index_abandoned = 0;
int index_io_errno = 0;
index_file_calls index_calls = {};

// errno of a failed transfer; a transfer cut short sets none.
static void note_io_errno(ssize_t n) { index_io_errno = n < 0 && errno ? errno : EIO; }

static const char* const io_messages[3] = {
    "ERROR - CANNOT OPEN/CLOSE FILE",
    "ERROR WHILE READING FILE",
    "ERROR WHILE WRITING FILE",
};

void (*index_error_writer)(const char* line) = nullptr;

int index_io_error(int code, long offset) {
    char line[80];
    std::snprintf(line, sizeof line, "\n  %s - Record Number %ld\n", io_messages[code], offset);
    if (index_error_writer) {
        index_error_writer(line);
    } else {
        std::fputs(line, stdout);
        std::fflush(stdout);
    }
    return 0;
}

void index_read_error_line(long offset) { index_io_error(IO_READ, offset); }

int index_fail(long offset) {
    index_io_error(IO_READ, offset);
    if (cur_index) cur_index->damaged = 1;
    index_abandoned = 1;
    return 0;
}

int index_read_at(int32_t offset, void* buffer, int count) {
    const int held = image_read(cur_index->fd, offset, buffer, count);
    if (held == count) return 1;
    if (held >= 0) {
        // Past the end of a file being built, as a read past a file's end.
        index_io_errno = EIO;
        return index_io_error(IO_READ, offset);
    }
    uint8_t* p = static_cast<uint8_t*>(buffer);
    int done = 0;
    while (offset >= 0 && done < count) {
        index_calls.reads++;
        const ssize_t n = pread(cur_index->fd, p + done, count - done, static_cast<off_t>(offset) + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            note_io_errno(n);
            break;
        }
        done += static_cast<int>(n);
    }
    if (done == count) return 1;
    if (offset < 0) index_io_errno = EINVAL;
    return index_io_error(IO_READ, offset);
}

// The lengths of the open index files, kept so that the check of every
// block read and every allocation need not ask the system. Only the engine
// writes its files, so a length changes only through index_write_direct,
// which keeps it up to date (a file being built has its image's length). A
// length is forgotten whenever it could be wrong: a write that did not
// complete, and the open and close of a file with that descriptor. A file
// with no place here is asked of the system. A file open through two
// handles at once would not see the other handle's growth; the program
// opens each index once.
struct known_length {
    int fd;  // -1: unused
    int32_t length;
};
constexpr int KNOWN_LENGTHS = 8;
static known_length known_lengths[KNOWN_LENGTHS] = {
    {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0},
};
static int next_known = 0;  // the place a new file takes, round robin

static known_length* find_length(int fd) {
    for (known_length& k : known_lengths) {
        if (k.fd == fd) return &k;
    }
    return nullptr;
}

void index_forget_length(int fd) {
    known_length* k = find_length(fd);
    if (k) k->fd = -1;
    image_drop(fd);
}

// The error line of a write names the block at which it stopped: for a
// single block or the header, the one written; for a file being built,
// written whole at its close, the first block it could not hold.
static long block_of(int64_t pos) {
    if (pos < INDEX_HEADER_SIZE) return 0;
    return INDEX_HEADER_SIZE + (pos - INDEX_HEADER_SIZE) / INDEX_BLOCK_SIZE * INDEX_BLOCK_SIZE;
}

int index_write_direct(int fd, int32_t offset, const void* buffer, int count) {
    const uint8_t* p = static_cast<const uint8_t*>(buffer);
    int done = 0;
    while (offset >= 0 && done < count) {
        index_calls.writes++;
        const ssize_t n = pwrite(fd, p + done, count - done, static_cast<off_t>(offset) + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            note_io_errno(n);
            break;
        }
        done += static_cast<int>(n);
    }
    if (done != count && offset < 0) index_io_errno = EINVAL;
    known_length* k = find_length(fd);
    if (k) {
        const int64_t end = static_cast<int64_t>(offset) + count;
        if (done != count || end > INT32_MAX)
            k->fd = -1;
        else if (end > k->length)
            k->length = static_cast<int32_t>(end);
    }
    if (done == count) return 1;
    index_abandoned = 1;
    return index_io_error(IO_WRITE, offset < 0 ? offset : block_of(static_cast<int64_t>(offset) + done));
}

int index_write_at(int fd, int32_t offset, const void* buffer, int count) {
    const int held = image_write(fd, offset, buffer, count);
    return held >= 0 ? held : index_write_direct(fd, offset, buffer, count);
}

int32_t index_file_length() {
    const int fd = cur_index->fd;
    const int32_t held = image_length(fd);
    if (held >= 0) return held;
    if (const known_length* k = find_length(fd)) return k->length;
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_size > INT32_MAX) return -1;
    known_length& k = known_lengths[next_known];
    next_known = (next_known + 1) % KNOWN_LENGTHS;
    k.fd = fd;
    k.length = static_cast<int32_t>(st.st_size);
    return k.length;
}

bool block_offset_ok(int32_t offset, int32_t file_length) {
    return offset >= INDEX_HEADER_SIZE && (offset - INDEX_HEADER_SIZE) % INDEX_BLOCK_SIZE == 0 &&
           static_cast<int64_t>(offset) + INDEX_BLOCK_SIZE <= file_length;
}

int block_is_sound(const index_block* b, int32_t offset, int32_t file_length, bool is_root, index_block_facts* facts) {
    facts_begin(facts);
    const int used = block_used(b);
    if (used < 0 || used > block_capacity) return 0;
    if (!is_root && (used == 0 || block_self(b) != offset)) return 0;
    const int32_t left = block_left(b);
    const bool leaf = left == INDEX_LEAF;
    if (!leaf && (used == 0 || !block_offset_ok(left, file_length))) return 0;
    int pos = 0;
    while (pos < used) {
        if (used - pos < INDEX_ENTRY_FIXED + 1) return 0;
        const uint8_t* key = b->entries + pos + INDEX_ENTRY_FIXED;
        const int room = used - pos - INDEX_ENTRY_FIXED;
        const void* nul = std::memchr(key, 0, room < INDEX_KEY_SIZE ? room : INDEX_KEY_SIZE);
        if (!nul) return 0;  // no terminator inside used, or a key above 99 characters
        const int32_t link = entry_link_at(b, pos);
        if (leaf ? link != INDEX_LEAF : !block_offset_ok(link, file_length)) return 0;
        const int length = static_cast<int>(static_cast<const uint8_t*>(nul) - key);
        facts_note_entry(facts, b, pos, length);
        pos += length + INDEX_ENTRY_FIXED + 1;
    }
    return pos == used;
}

// ---- free list ----

// A freed block starts with the next freed block (self) and carries left -2.
// Returns the next offset, or -3 when the block at offset is not a sound
// member of the list.
static int32_t free_next(int32_t offset, int32_t file_length) {
    uint8_t head[10];
    if (!block_offset_ok(offset, file_length) || !index_read_at(offset, head, sizeof head)) return -3;
    const int32_t next = ix_get32(head);
    if (ix_get32(head + 6) != INDEX_FREED) return -3;
    if (next != -1 && !block_offset_ok(next, file_length)) return -3;
    return next;
}

// The whole list is walked once at open, so a later allocation never meets a
// damaged link. At most one step per block of the file: a cycle ends there.
static int free_list_sound(int32_t* bad_offset) {
    const int32_t length = index_file_length();
    int32_t off = cur_index->free_head;
    int32_t steps = length > INDEX_HEADER_SIZE ? (length - INDEX_HEADER_SIZE) / INDEX_BLOCK_SIZE : 0;
    while (off != -1) {
        *bad_offset = off;
        if (steps-- <= 0) return 0;
        off = free_next(off, length);
        if (off == -3) return 0;
    }
    return 1;
}

int32_t block_alloc() {
    index_handle* h = cur_index;
    const int32_t length = index_file_length();
    if (h->free_head != -1) {
        const int32_t taken = h->free_head;
        const int32_t next = free_next(taken, length);
        h->header_dirty = 1;
        if (next != -3) {
            h->free_head = next;
            return taken;
        }
        // The list was sound at open and only this engine changes it; should
        // it still fail, its blocks are left unused rather than trusted.
        h->free_head = -1;
    }
    if (length < INDEX_HEADER_SIZE) return INDEX_HEADER_SIZE;
    const int32_t past = length - INDEX_HEADER_SIZE;
    return INDEX_HEADER_SIZE + (past + INDEX_BLOCK_SIZE - 1) / INDEX_BLOCK_SIZE * INDEX_BLOCK_SIZE;
}

void block_free(int32_t offset, index_block* block) {
    set_block_left(block, INDEX_FREED);
    set_block_self(block, cur_index->free_head);
    index_write_at(cur_index->fd, offset, block, INDEX_BLOCK_SIZE);
    cur_index->free_head = offset;
    cur_index->header_dirty = 1;
}

// ---- create, open, close ----

void index_header_pack(const index_handle* h, uint8_t* image) {
    std::memcpy(image, &h->root, INDEX_BLOCK_SIZE);
    ix_put32(image + 1024, h->free_head);
    ix_put16(image + 1028, h->height);
}

static void empty_root(index_handle* h) {
    std::memset(&h->root, 0, sizeof h->root);
    set_block_self(&h->root, 0);
    set_block_used(&h->root, 0);
    set_block_left(&h->root, INDEX_LEAF);
    facts_begin(&h->root_facts);
    h->free_head = -1;
    h->height = 1;
}

static void handle_reset(index_handle* h, int fd, int dups) {
    std::memset(h, 0, sizeof *h);
    h->fd = static_cast<int16_t>(fd);
    h->dups = static_cast<int16_t>(dups);
    h->path[0].block = 0;
    h->path[0].pos = -1;
}

// Descriptors 0 to 2 and those beyond the 16-bit field are moved out of the way.
static int usable_fd(int fd) {
    if (fd < 0 || (fd >= 3 && fd <= INT16_MAX)) return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    return moved >= 3 && moved <= INT16_MAX ? moved : -1;
}

int index_create(const char* path, index_handle* handle, int dups) {
    cur_index = handle;
    index_abandoned = 0;
    // An index is a file of a database: a symbolic link in its place is not followed.
    const int fd = usable_fd(open(path, O_CREAT | O_TRUNC | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (fd < 0) {
        handle->fd = -1;
        index_abandoned = 1;
        return index_io_error(IO_OPEN_CLOSE, 0);
    }
    index_forget_length(fd);
    handle_reset(handle, fd, dups);
    empty_root(handle);
    uint8_t image[INDEX_HEADER_SIZE];
    index_header_pack(handle, image);
    index_write_at(fd, 0, image, sizeof image);
    if (!cache_ready) {
        cache_init();
        cache_ready = 1;
    }
    walk_first();
    return 1;
}

int index_open(const char* path, index_handle* handle, int dups) {
    cur_index = handle;
    index_abandoned = 0;
    int fd = usable_fd(open(path, O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    const bool read_only = fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM);
    if (read_only) fd = usable_fd(open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd < 0) {
        handle->fd = -1;
        return 0;
    }
    index_forget_length(fd);
    handle_reset(handle, fd, dups);
    handle->read_only = read_only;
    uint8_t image[INDEX_HEADER_SIZE];
    if (!index_read_at(0, image, sizeof image)) {
        // Short file: shown as an empty index that is never written.
        empty_root(handle);
        handle->damaged = 1;
        index_abandoned = 1;
    } else {
        std::memcpy(&handle->root, image, INDEX_BLOCK_SIZE);
        handle->free_head = ix_get32(image + 1024);
        handle->height = static_cast<int16_t>(ix_get16(image + 1028));
        int32_t bad = 0;
        if (!block_is_sound(&handle->root, 0, index_file_length(), true, &handle->root_facts)) {
            index_fail(0);
            empty_root(handle);
        } else if (handle->free_head != -1 && !free_list_sound(&bad)) {
            // The tree stays readable; the file is not changed again.
            index_fail(bad);
        }
    }
    if (!cache_ready) {
        cache_init();
        cache_ready = 1;
    }
    walk_first();
    return 1;
}

int index_close(index_handle* handle) {
    index_abandoned = 0;
    index_flush(handle);
    cache_forget(handle->fd);
    index_forget_length(handle->fd);
    if (close(handle->fd) != 0) {
        note_io_errno(-1);
        index_abandoned = 1;
        index_io_error(IO_WRITE, 0);
    }
    handle->fd = -1;
    return 1;
}

int index_write_back(index_handle* handle) {
    index_abandoned = 0;
    index_flush(handle);
    return !index_abandoned;
}

int index_discard(index_handle* handle) {
    for (int slot = 0; slot < INDEX_CACHE_SLOTS; ++slot)
        if (block_cache[slot].owner == handle->fd) cache_release(slot);
    index_forget_length(handle->fd);
    close(handle->fd);
    handle->fd = -1;
    return 1;
}

void index_flush(index_handle* handle) {
    if (handle->header_dirty) {
        uint8_t image[INDEX_HEADER_SIZE];
        index_header_pack(handle, image);
        index_write_at(handle->fd, 0, image, sizeof image);
        handle->header_dirty = 0;
    }
    for (cache_slot& s : block_cache) {
        if (s.owner == handle->fd && s.dirty) {
            index_write_at(handle->fd, block_self(&s.block), &s.block, INDEX_BLOCK_SIZE);
            s.dirty = 0;
        }
    }
    image_to_file(handle->fd);
}
