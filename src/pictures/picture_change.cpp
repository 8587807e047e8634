// Replacing the pictures' files through whole new copies, so that a program
// stopped at any point leaves the old files or the new ones, each whole.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "db/database.h"
#include "db/manifest.h"
#include "pictures/pictures.h"
#include "pictures/pictures_internal.h"
#include "platform/dos/dos.h"

void (*picture_change_step)(int step);

namespace {

// The copies start with a dot, so the DOS layer never lists them.
const char RECORDS_NEW[] = ".assign.pic.new";
const char INDEX_NEW[] = ".pics.idx.new";

std::string in_dir(const picture_change* change, const char* name) { return std::string(change->dir) + "/" + name; }

void step(int n) {
    if (picture_change_step) picture_change_step(n);
}

}  // namespace

bool picture_copy_file(const std::string& from, const std::string& to) {
    int in = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return false;
    unlink(to.c_str());
    int out = open(to.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool ok = out >= 0;
    static char buffer[1 << 16];
    while (ok) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = write_whole(out, buffer, static_cast<size_t>(n));
    }
    close(in);
    if (out >= 0 && close(out) != 0) ok = false;
    if (!ok) unlink(to.c_str());
    return ok;
}

namespace {

bool sync_fd(int fd) { return fd >= 0 && fsync(fd) == 0; }

// Error lines of a damaged pics.idx were shown when the file itself was
// opened; its copy tells them no second time.
void say_nothing(const char*) {}

}  // namespace

bool picture_change_begin(picture_change* change) {
    std::memset(change, 0, sizeof *change);
    if (dos_host_path(".", false, change->dir, sizeof change->dir) != 0) return false;
    std::string records = in_dir(change, RECORDS_NEW), index = in_dir(change, INDEX_NEW);
    if (!picture_copy_file(in_dir(change, PICTURE_RECORD_PATH), records)) return false;
    change->records = database_host_fopen(records.c_str(), "r+b");
    if (!change->records || !picture_copy_file(in_dir(change, PICTURE_INDEX_PATH), index)) {
        picture_change_abandon(change);
        return false;
    }
    void (*writer)(const char*) = index_error_writer;
    index_error_writer = say_nothing;
    change->index_open = index_open(index.c_str(), &change->index, 1) == 1;
    index_error_writer = writer;
    if (!change->index_open) picture_change_abandon(change);
    return change->index_open;
}

bool picture_change_commit(picture_change* change) {
    bool ok = index_write_back(&change->index) == 1 && sync_fd(change->index.fd);
    index_close(&change->index);
    change->index_open = false;
    ok = ok && !index_abandoned;
    ok = std::fflush(change->records) == 0 && sync_fd(fileno(change->records)) && ok;
    ok = std::fclose(change->records) == 0 && ok;
    change->records = nullptr;
    if (ok) step(0);
    const char* const names[] = {PICTURE_RECORD_PATH, PICTURE_INDEX_PATH};
    const char* const fresh[] = {RECORDS_NEW, INDEX_NEW};
    ok = ok && manifest_write_pending(change->dir, names, fresh, 2);
    if (ok) step(1);
    ok = ok && rename(in_dir(change, RECORDS_NEW).c_str(), in_dir(change, PICTURE_RECORD_PATH).c_str()) == 0;
    if (ok) step(2);
    ok = ok && rename(in_dir(change, INDEX_NEW).c_str(), in_dir(change, PICTURE_INDEX_PATH).c_str()) == 0;
    if (ok) step(3);
    // The renames are made durable before the manifest stops accepting the old files.
    ok = ok && sync_directory(change->dir) && manifest_settle(change->dir);
    if (!ok) picture_change_abandon(change);
    return ok;
}

void picture_change_abandon(picture_change* change) {
    if (change->index_open) index_discard(&change->index);
    change->index_open = false;
    if (change->records) std::fclose(change->records);
    change->records = nullptr;
    unlink(in_dir(change, RECORDS_NEW).c_str());
    unlink(in_dir(change, INDEX_NEW).c_str());
}
