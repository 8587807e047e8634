// Building a database all or nothing: its files are made in a temporary
// directory beside the final one, whose name starts with a dot so that the
// DOS layer (and so every chooser) never lists it. Once every file is
// written and synced, the manifest is written last and the directory is
// renamed into place; an overwrite swaps it with the old one, which is
// removed only then. A stopped conversion leaves at most a temporary
// directory, which the next conversion in that directory removes.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "db/database.h"
#include "db/manifest.h"
#include "lives/lives.h"

namespace {

constexpr char STAGE_PREFIX[] = ".kinscribe-new-";

struct stage_state {
    bool active;
    bool replace;           // an old database is at final
    std::string dir;        // the temporary directory
    std::string final_dir;  // where it goes
    std::string parent;
    std::string source;  // the GEDCOM file, "" when unknown
    bool has_one_sided;  // the conversion counted its one-sided links
    long one_sided[ONE_SIDED_KINDS];
    int photographs;                  // the records of assign.pic the conversion attached
    std::set<std::string> left_behind;  // files of the old database that do not go over
};
stage_state stage;

// Starts writing a file's data to the disc without waiting for it: the
// syncs that follow then wait for writes of every file under way side by
// side, not for one file's after another's (a whole conversion of 30,000
// persons: paired median 0.96 of the time with the syncs alone). A failure
// here is the sync's to tell.
void start_writing_out(const char* path) {
    int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    close(fd);
}

bool sync_file(const char* path) {
    int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

constexpr char ASIDE_SUFFIX[] = "-old";

// A temporary directory whose maker has ended, left by a stopped conversion:
// ".kinscribe-new-NAME-PID", or "...-PID-old", the old database that an
// overwrite moved aside; *name gets NAME.
bool left_behind(const std::string& entry, std::string* name, bool* aside) {
    if (entry.compare(0, sizeof STAGE_PREFIX - 1, STAGE_PREFIX) != 0) return false;
    std::string rest = entry.substr(sizeof STAGE_PREFIX - 1);
    constexpr size_t suffix = sizeof ASIDE_SUFFIX - 1;
    *aside = rest.size() > suffix && rest.compare(rest.size() - suffix, suffix, ASIDE_SUFFIX) == 0;
    if (*aside) rest.resize(rest.size() - suffix);
    size_t dash = rest.rfind('-');
    if (dash == std::string::npos || dash == 0) return true;
    *name = rest.substr(0, dash);
    long pid = std::strtol(rest.c_str() + dash + 1, nullptr, 10);
    return pid <= 0 || pid == getpid() || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

// Removes what stopped conversions left; an old database that a stopped
// overwrite had moved aside goes back to its name when nothing took it.
void remove_left_behind(const char* parent) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(parent, ec)) {
        std::string name;
        bool aside = false;
        if (!left_behind(entry.path().filename().string(), &name, &aside)) continue;
        std::string back = std::string(parent) + "/" + name;
        struct stat st;
        if (aside && !name.empty() && lstat(back.c_str(), &st) != 0 && rename(entry.path().c_str(), back.c_str()) == 0)
            continue;
        std::filesystem::remove_all(entry.path(), ec);
    }
}

// On an overwrite, the old directory's other files (the pictures' files)
// go over into the new one as second names of the same files, so that the
// old database stays whole until the swap. A link (a picture kept elsewhere)
// goes over as a link; the pictures' own files are never links.
bool keep_other_files() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(stage.final_dir, ec)) {
        std::string name = entry.path().filename().string();
        int known = -1;
        for (int i = 0; i < DATABASE_FILE_NAMES; ++i)
            if (name == database_file_names[i]) known = i;
        // Copies left by a stopped change of the pictures' files start with a
        // dot; the store of whole lives is the conversion's own.
        if (name == MANIFEST_NAME || name[0] == '.' || (known >= 0 && known < 5) || name == LIVES_FILE_NAME ||
            name == WIDE_LINKS_NAME || stage.left_behind.count(name))
            continue;
        std::string to = stage.dir + "/" + name;
        // What the conversion made itself (the pictures' files, which hold the
        // old ones attached by hand) stays.
        struct stat made;
        if (lstat(to.c_str(), &made) == 0) continue;
        if (entry.is_symlink(ec)) {
            if (known >= 0) continue;
            std::filesystem::copy_symlink(entry.path(), to, ec);
            if (ec) return false;
            continue;
        }
        if (!entry.is_regular_file(ec)) continue;
        if (link(entry.path().c_str(), to.c_str()) == 0) continue;
        if (!std::filesystem::copy_file(entry.path(), to, ec)) return false;
    }
    return !ec;
}

// Each file is synced whole before the manifest names it. Measured for a
// whole-process --convert of 30,000 persons: 25 ms wall, of which the eight
// syncs (five files, manifest, directory, parent) take about 4 ms;
// fdatasync in place of fsync gave no gain (paired median ratio 1.006).
bool write_manifest() {
    manifest m{};
    struct stat lists;
    const bool wide = lstat((stage.dir + "/" + WIDE_LINKS_NAME).c_str(), &lists) == 0;
    m.format = wide ? MANIFEST_FORMAT_WIDE : MANIFEST_FORMAT_RECORDS16;
    std::snprintf(m.source, sizeof m.source, "%s", stage.source.c_str());
    m.has_one_sided = stage.has_one_sided;
    m.photographs = stage.photographs;
    std::copy(stage.one_sided, stage.one_sided + ONE_SIDED_KINDS, m.one_sided);
    for (const char* name : database_file_names) start_writing_out((stage.dir + "/" + name).c_str());
    for (const char* name : database_file_names) {
        std::string path = stage.dir + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) continue;  // the pictures' files, when there are none
        if (!manifest_measure(stage.dir.c_str(), name, true, &m.file[m.files]) || !sync_file(path.c_str()))
            return false;
        ++m.files;
    }
    return m.files >= 5 && manifest_write(stage.dir.c_str(), &m);
}

// Puts the new directory at the final name: a rename, or for an overwrite
// an exchange of the two in one step (on a file system that has none, the
// old one is first moved aside). The old one is then at the temporary name.
bool put_in_place() {
    const char* from = stage.dir.c_str();
    const char* to = stage.final_dir.c_str();
    if (!stage.replace) return rename(from, to) == 0;
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    std::string aside = stage.dir + ASIDE_SUFFIX;
    if (rename(to, aside.c_str()) != 0) return false;
    if (rename(from, to) != 0) {
        rename(aside.c_str(), to);
        return false;
    }
    std::error_code ec;
    std::filesystem::remove_all(aside, ec);
    return true;
}

}  // namespace

bool database_stage_begin(const char* dos_dir, const char* gedcom_path, bool replace) {
    database_stage_abandon();
    char cwd[DOS_CWD_SIZE];
    if (dos_getcwd(cwd, sizeof cwd) != 0) return false;
    // The directory's DOS path must fit, as for any directory made by DOS.
    size_t length = std::strlen(cwd + 2) + (cwd[3] ? 1 : 0) + std::strlen(dos_dir);
    if (length > static_cast<size_t>(DOS_MAX_PATH)) return false;
    char parent[PATH_MAX];
    if (dos_host_path(".", false, parent, sizeof parent) != 0) return false;
    // First, so that an old database put back by it counts as there.
    remove_left_behind(parent);
    char found[PATH_MAX];
    bool exists = dos_host_path(dos_dir, false, found, sizeof found) == 0;
    if (exists && (!replace || !std::filesystem::is_directory(found))) return false;
    stage.parent = parent;
    stage.final_dir = exists ? std::string(found) : stage.parent + "/" + dos_dir;
    stage.dir = stage.parent + "/" + STAGE_PREFIX + dos_dir + "-" + std::to_string(getpid());
    if (mkdir(stage.dir.c_str(), 0755) != 0) return false;
    stage.source.clear();
    char host[PATH_MAX], real[PATH_MAX];
    if (gedcom_path && dos_host_path(gedcom_path, false, host, sizeof host) == 0 && realpath(host, real) &&
        !std::strchr(real, '\n') && std::strlen(real) < MANIFEST_SOURCE_MAX)
        stage.source = real;
    stage.replace = exists;
    stage.has_one_sided = false;
    stage.photographs = 0;
    stage.left_behind.clear();
    stage.active = true;
    return true;
}

bool database_stage_active() { return stage.active; }

void database_stage_note_one_sided(const long* counts) {
    if (!stage.active) return;
    stage.has_one_sided = true;
    std::copy(counts, counts + ONE_SIDED_KINDS, stage.one_sided);
}

const char* database_stage_dir() { return stage.dir.c_str(); }

const char* database_stage_old_dir() { return stage.active && stage.replace ? stage.final_dir.c_str() : ""; }

void database_stage_note_photographs(int count) {
    if (stage.active) stage.photographs = count;
}

void database_stage_leave_behind(const char* name) {
    if (stage.active) stage.left_behind.insert(name);
}

bool database_stage_commit() {
    if (!stage.active) return true;
    if (!(!stage.replace || keep_other_files()) || !write_manifest() || !put_in_place()) {
        database_stage_abandon();
        return false;
    }
    // The rename is made: a directory that cannot be synced leaves it to the system.
    sync_directory(stage.parent.c_str());
    if (stage.replace) {
        std::error_code ec;
        std::filesystem::remove_all(stage.dir, ec);
    }
    stage.active = false;
    return true;
}

void database_stage_abandon() {
    if (!stage.active) return;
    std::error_code ec;
    std::filesystem::remove_all(stage.dir, ec);
    stage.active = false;
}
