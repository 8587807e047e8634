// Index files being built in memory: a file the engine has just created
// may have its bytes held in an image that grows as its blocks are written.
// Its reads are served from the image and its writes go into it, so a block
// written many times over (a split's new block at once, then each time its
// cache slot is reused) costs no system call; the whole image goes to the
// file in one write when the file is closed. Everything above the file
// access (the cache, its slots, its dirty flags) works as it does for any
// other file.
//
// Memory: the image is as large as the file (about 1.1 MB for the person
// index of 30,000 persons, a few MB at most at 32,767), with room for as much
// again while it grows by doubling. Its memory is mapped from the system
// directly, so that growing it moves the pages already written instead of
// copying them into new ones, which would have to be had and filled again.
#include <sys/mman.h>

#include <cstring>

#include "index/index_internal.h"

int32_t index_image_max = INT32_MAX;

namespace {

struct file_image {
    int fd;  // -1: unused
    uint8_t* bytes;
    int32_t length;  // the file's length, as written so far
    int32_t room;    // bytes allocated
};

// One place for each index a conversion builds at once, and one to spare.
constexpr int IMAGES = 4;
constexpr int32_t IMAGE_FIRST_ROOM = 64 * 1024;
file_image images[IMAGES] = {{-1, nullptr, 0, 0}, {-1, nullptr, 0, 0}, {-1, nullptr, 0, 0}, {-1, nullptr, 0, 0}};

file_image* find_image(int fd) {
    for (file_image& im : images) {
        if (im.fd == fd) return &im;
    }
    return nullptr;
}

void forget(file_image* im) {
    if (im->bytes) munmap(im->bytes, static_cast<size_t>(im->room));
    *im = file_image{-1, nullptr, 0, 0};
}

// Room for at least need bytes; false when the memory cannot be had, or the
// image would pass index_image_max.
bool make_room(file_image* im, int64_t need) {
    if (need <= im->room) return true;
    if (need > index_image_max) return false;
    int64_t room = im->room > 0 ? im->room : IMAGE_FIRST_ROOM;
    while (room < need) room *= 2;
    if (room > index_image_max) room = index_image_max;
    const size_t size = static_cast<size_t>(room);
    void* grown = im->bytes ? mremap(im->bytes, static_cast<size_t>(im->room), size, MREMAP_MAYMOVE)
                            : mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (grown == MAP_FAILED) return false;
    im->bytes = static_cast<uint8_t*>(grown);
    im->room = static_cast<int32_t>(room);
    return true;
}

// The image goes to its file in one write (or as few as the system needs)
// and is freed; 1, or 0 when the write failed (the error line given).
int put_in_file(file_image* im) {
    const int written = index_write_direct(im->fd, 0, im->bytes, im->length);
    forget(im);
    return written;
}

}  // namespace

int index_build_in_memory(index_handle* handle) {
    cur_index = handle;
    if (handle->fd < 0 || handle->damaged || handle->read_only || find_image(handle->fd)) return 0;
    // Only a file that holds its header alone: the image then starts as
    // the header the handle would write.
    if (index_file_length() != INDEX_HEADER_SIZE) return 0;
    file_image* im = find_image(-1);
    if (!im) return 0;
    im->fd = handle->fd;
    if (!make_room(im, INDEX_HEADER_SIZE)) {
        forget(im);
        return 0;
    }
    index_header_pack(handle, im->bytes);
    im->length = INDEX_HEADER_SIZE;
    return 1;
}

int image_write(int fd, int32_t offset, const void* buffer, int count) {
    file_image* im = fd >= 0 ? find_image(fd) : nullptr;
    if (!im || offset < 0 || count < 0) return -1;
    const int64_t end = static_cast<int64_t>(offset) + count;
    if (!make_room(im, end)) {
        // No memory for a larger image: the file is written as it stands
        // and this and every later write go to the file directly.
        return put_in_file(im) ? -1 : 0;
    }
    // Bytes between the old end and offset read as zeros, as a file's do.
    if (offset > im->length) std::memset(im->bytes + im->length, 0, offset - im->length);
    std::memcpy(im->bytes + offset, buffer, count);
    if (end > im->length) im->length = static_cast<int32_t>(end);
    return 1;
}

int image_read(int fd, int32_t offset, void* buffer, int count) {
    const file_image* im = fd >= 0 ? find_image(fd) : nullptr;
    if (!im || offset < 0 || count < 0) return -1;
    const int32_t there = offset < im->length ? im->length - offset : 0;
    const int n = there < count ? there : count;
    std::memcpy(buffer, im->bytes + offset, n);
    return n;
}

int32_t image_length(int fd) {
    const file_image* im = fd >= 0 ? find_image(fd) : nullptr;
    return im ? im->length : -1;
}

int image_to_file(int fd) {
    file_image* im = fd >= 0 ? find_image(fd) : nullptr;
    return im ? put_in_file(im) : 1;
}

void image_drop(int fd) {
    if (file_image* im = fd >= 0 ? find_image(fd) : nullptr) forget(im);
}
