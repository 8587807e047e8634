// DOS drives over host directories: the name table of each host directory,
// path resolution, the current directories, directory search and opening files.
#include "platform/dos/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/dos_internal.h"

namespace {

struct drive_state {
    bool ready = false;
    std::string host_root;         // host directory of the drive's root
    std::vector<std::string> cwd;  // DOS names of the current directory, root first
};

// The name table of one host directory, kept for the whole run so that a
// short name, once given, stays with its host name.
struct dir_table {
    struct timespec mtime {};
    bool loaded = false;
    std::vector<dos_dir_entry> entries;  // in byte order of the host names
};

drive_state drives[DOS_DRIVES];
int current_drive = 2;
std::map<std::string, dir_table> tables;

// A resolved DOS path.
struct resolved {
    int drive = -1;
    std::vector<std::string> dos;  // DOS names from the root
    std::string host;              // host path of the entry
    bool exists = false;
    bool is_dir = false;
};

// dir/name on the host. Appended piece by piece: GCC 12 warns wrongly about
// the temporaries of chained string additions at -O2.
std::string host_join(const std::string& dir, const std::string& name) {
    std::string path;
    path.reserve(dir.size() + 1 + name.size());
    path.append(dir);
    path.push_back('/');
    path.append(name);
    return path;
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

std::string upper_string(const std::string& s) {
    std::string u = s;
    for (char& c : u) c = upper(c);
    return u;
}

// Reads the host directory again when it changed since its table was built.
// Host names that start with a dot are the host's hidden files: DOS never sees them.
const std::vector<dos_dir_entry>* table_of(const std::string& host_dir) {
    const char* on_host = host_dir.empty() ? "/" : host_dir.c_str();  // a drive on the host's root
    struct stat st;
    if (stat(on_host, &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    dir_table& t = tables[host_dir];
    // A directory's time comes from a coarse clock: two changes within one
    // tick leave the same time, so a table read that recently is read again.
    struct timespec now;
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    const bool settled = now.tv_sec - st.st_mtim.tv_sec >= 2;
    if (t.loaded && settled && t.mtime.tv_sec == st.st_mtim.tv_sec && t.mtime.tv_nsec == st.st_mtim.tv_nsec)
        return &t.entries;
    DIR* d = opendir(on_host);
    if (!d) return nullptr;
    std::map<std::string, std::string> old;
    for (const dos_dir_entry& e : t.entries) old[e.host] = e.dos;
    std::vector<dos_dir_entry> fresh;
    while (struct dirent* de = readdir(d)) {
        if (de->d_name[0] == '.') continue;
        // Most file systems tell an entry's kind in the listing itself; a
        // link, or a kind the listing leaves unknown, is asked of the entry.
        bool is_dir = de->d_type == DT_DIR;
        if (de->d_type != DT_DIR && de->d_type != DT_REG) {
            struct stat es;
            if (stat(host_join(host_dir, de->d_name).c_str(), &es) != 0) continue;
            if (!S_ISDIR(es.st_mode) && !S_ISREG(es.st_mode)) continue;
            is_dir = S_ISDIR(es.st_mode);
        }
        dos_dir_entry e;
        e.host = de->d_name;
        e.is_dir = is_dir;
        auto it = old.find(e.host);
        if (it != old.end()) e.dos = it->second;
        fresh.push_back(e);
    }
    closedir(d);
    std::sort(fresh.begin(), fresh.end(),
              [](const dos_dir_entry& a, const dos_dir_entry& b) { return a.host < b.host; });
    dos_assign_names(fresh);
    t.entries = std::move(fresh);
    t.mtime = st.st_mtim;
    t.loaded = true;
    return &t.entries;
}

std::string host_of(int drive, const std::vector<std::string>& dos, bool* ok) {
    std::string host = drives[drive].host_root;
    *ok = true;
    for (const std::string& name : dos) {
        const std::vector<dos_dir_entry>* t = table_of(host);
        const dos_dir_entry* hit = nullptr;
        if (t)
            for (const dos_dir_entry& e : *t)
                if (e.dos == name) hit = &e;
        if (!hit || !hit->is_dir) {
            *ok = false;
            return host;
        }
        host = host_join(host, hit->host);
    }
    return host;
}

bool bad_component(const std::string& c) {
    if (c.empty()) return true;
    for (char ch : c)
        if (ch == '*' || ch == '?' || ch == ':' || ch == '"' || ch == '<' || ch == '>' || ch == '|' ||
            (unsigned char)ch < 32)
            return true;
    return false;
}

// Resolves path one component at a time. A component that does not exist is
// accepted only as the last one and only with may_create; then it keeps the
// program's own spelling on the host and its upper-case form as DOS name.
bool resolve(const char* path, bool may_create, resolved* r) {
    if (!path) return false;
    const char* p = path;
    int drive = current_drive;
    if (p[0] && p[1] == ':') {
        char letter = upper(p[0]);
        if (letter < 'A' || letter > 'Z') return false;
        drive = letter - 'A';
        p += 2;
    }
    if (!drives[drive].ready) return false;
    std::vector<std::string> dos;
    if (*p == '\\' || *p == '/') {
        p++;
    } else {
        dos = drives[drive].cwd;
    }
    std::vector<std::string> parts;
    std::string cur;
    for (;; p++) {
        if (*p == '\\' || *p == '/' || *p == 0) {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
            if (*p == 0) break;
        } else {
            cur += *p;
        }
    }
    bool ok = false;
    std::string host = host_of(drive, dos, &ok);
    if (!ok) return false;
    bool is_dir = true, exists = true;
    for (size_t i = 0; i < parts.size(); i++) {
        const std::string& c = parts[i];
        bool last = i + 1 == parts.size();
        if (!exists || !is_dir) return false;
        if (c == ".") continue;
        if (c == "..") {
            if (dos.empty()) return false;  // nothing lies above a drive's root
            dos.pop_back();
            host = host_of(drive, dos, &ok);
            if (!ok) return false;
            continue;
        }
        const std::vector<dos_dir_entry>* t = table_of(host);
        if (!t) return false;
        std::string u = upper_string(c);
        const dos_dir_entry* hit = nullptr;
        for (const dos_dir_entry& e : *t)
            if (e.dos == u) hit = &e;
        if (hit) {
            dos.push_back(hit->dos);
            host = host_join(host, hit->host);
            is_dir = hit->is_dir;
        } else if (last && may_create && !bad_component(c) && c.find_first_not_of('.') != std::string::npos) {
            dos.push_back(u);
            host = host_join(host, c);
            exists = false;
            is_dir = false;
        } else {
            return false;
        }
    }
    r->drive = drive;
    r->dos = dos;
    r->host = host;
    r->exists = exists;
    r->is_dir = exists && is_dir;
    return true;
}

std::string dos_text(int drive, const std::vector<std::string>& dos) {
    std::string s(1, char('A' + drive));
    s += ":\\";
    for (size_t i = 0; i < dos.size(); i++) {
        if (i) s += '\\';
        s += dos[i];
    }
    return s;
}

// Length of a directory path as DOS counts it: the part after "C:".
size_t dos_path_length(const std::vector<std::string>& dos) {
    size_t n = 1;
    for (size_t i = 0; i < dos.size(); i++) n += dos[i].size() + (i ? 1 : 0);
    return n;
}

int copy_out(const std::string& s, char* buf, int size) {
    if (!buf || size <= 0 || s.size() + 1 > size_t(size)) return -1;
    std::memcpy(buf, s.c_str(), s.size() + 1);
    return 0;
}

// Directory searches in progress: each dos_find points at one slot by number
// and generation, so a search whose slot was taken again simply ends.
constexpr int SEARCH_SLOTS = 16;
struct search_hit {
    std::string dos;
    std::string host;
    bool is_dir;
};
struct search_slot {
    int generation = 0;
    std::vector<search_hit> hits;
};
search_slot searches[SEARCH_SLOTS];
int next_search = 0;

bool fill_find(const search_hit& h, dos_find* f) {
    struct stat st;
    if (stat(h.host.c_str(), &st) != 0) return false;
    std::memset(f->name, 0, sizeof f->name);
    std::memcpy(f->name, h.dos.c_str(), std::min(h.dos.size(), sizeof f->name - 1));
    f->attrib = h.is_dir ? DOS_ATTR_DIRECTORY : DOS_ATTR_ARCHIVE;
    if (!h.is_dir && access(h.host.c_str(), W_OK) != 0) f->attrib |= DOS_ATTR_READONLY;
    f->size = h.is_dir ? 0 : uint32_t(std::min<long long>(st.st_size, 0xFFFFFFFFLL));
    struct tm tm;
    localtime_r(&st.st_mtime, &tm);
    int year = std::clamp(tm.tm_year + 1900, 1980, 2107);
    f->wr_date = uint16_t(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    f->wr_time = uint16_t((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    return true;
}

int find_from(dos_find* f) {
    int slot = f->search_slot % SEARCH_SLOTS;
    int gen = f->search_slot / SEARCH_SLOTS;
    if (f->search_slot < 0 || searches[slot].generation != gen) return -1;
    std::vector<search_hit>& hits = searches[slot].hits;
    while (f->search_pos >= 0 && size_t(f->search_pos) < hits.size()) {
        if (fill_find(hits[size_t(f->search_pos++)], f)) return 0;
    }
    hits.clear();
    return -1;
}

}  // namespace

void dos_reset() {
    for (drive_state& d : drives) d = drive_state();
    current_drive = 2;
    tables.clear();
}

int dos_mount(int drive, const char* host_dir) {
    if (drive < 0 || drive >= DOS_DRIVES || !host_dir) return -1;
    char* real = realpath(host_dir, nullptr);
    if (!real) return -1;
    struct stat st;
    bool dir = stat(real, &st) == 0 && S_ISDIR(st.st_mode);
    if (dir) {
        drives[drive].ready = true;
        drives[drive].host_root = std::strcmp(real, "/") == 0 ? "" : real;
        drives[drive].cwd.clear();
    }
    std::free(real);
    return dir ? 0 : -1;
}

void dos_unmount(int drive) {
    if (drive >= 0 && drive < DOS_DRIVES) drives[drive] = drive_state();
}

void dos_init() {
    dos_reset();
    char* here = getcwd(nullptr, 0);
    if (here) {
        dos_mount(2, here);
        std::free(here);
    }
    for (int d = 0; d < DOS_DRIVES; d++) {
        if (d == 2) continue;
        char name[] = "KINSCRIBE_DRIVE_A";
        name[sizeof name - 2] = char('A' + d);
        if (const char* dir = std::getenv(name)) dos_mount(d, dir);
    }
    current_drive = 2;
}

bool dos_drive_ready(int drive) { return drive >= 0 && drive < DOS_DRIVES && drives[drive].ready; }

int dos_get_drive() { return current_drive; }

int dos_set_drive(int drive) {
    if (!dos_drive_ready(drive)) return -1;
    current_drive = drive;
    return 0;
}

int dos_getcwd(char* buf, int size) { return dos_getcwd_drive(current_drive, buf, size); }

int dos_getcwd_drive(int drive, char* buf, int size) {
    if (!dos_drive_ready(drive)) return -1;
    return copy_out(dos_text(drive, drives[drive].cwd), buf, size);
}

int dos_chdir(const char* path) {
    resolved r;
    if (!resolve(path, false, &r) || !r.is_dir) return -1;
    if (dos_path_length(r.dos) > size_t(DOS_MAX_PATH)) return -1;
    drives[r.drive].cwd = r.dos;
    return 0;
}

int dos_mkdir(const char* path) {
    resolved r;
    if (!resolve(path, true, &r) || r.exists) return -1;
    if (dos_path_length(r.dos) > size_t(DOS_MAX_PATH)) return -1;
    return mkdir(r.host.c_str(), 0755) == 0 ? 0 : -1;
}

int dos_rmdir(const char* path) {
    resolved r;
    if (!resolve(path, false, &r) || !r.is_dir || r.dos.empty()) return -1;
    // A directory that is some drive's current directory stays.
    for (int d = 0; d < DOS_DRIVES; d++)
        if (drives[d].ready && d == r.drive && drives[d].cwd.size() >= r.dos.size() &&
            std::equal(r.dos.begin(), r.dos.end(), drives[d].cwd.begin()))
            return -1;
    return rmdir(r.host.c_str()) == 0 ? 0 : -1;
}

int dos_remove(const char* path) {
    resolved r;
    if (!resolve(path, false, &r) || r.is_dir) return -1;
    return unlink(r.host.c_str()) == 0 ? 0 : -1;
}

int dos_rename(const char* from, const char* to) {
    resolved a, b;
    if (!resolve(from, false, &a) || a.dos.empty()) return -1;
    if (!resolve(to, true, &b) || b.exists || b.drive != a.drive) return -1;
    return rename(a.host.c_str(), b.host.c_str()) == 0 ? 0 : -1;
}

int dos_host_path(const char* dos_path, bool may_create, char* host, int size) {
    resolved r;
    if (!resolve(dos_path, may_create, &r)) return -1;
    return copy_out(r.host.empty() ? "/" : r.host, host, size);
}

int dos_name_of(const char* dir, const char* host_name, char* name, int size) {
    resolved r;
    if (!resolve(dir, false, &r) || !r.is_dir) return -1;
    const std::vector<dos_dir_entry>* t = table_of(r.host);
    if (!t) return -1;
    for (const dos_dir_entry& e : *t)
        if (e.host == host_name) return copy_out(e.dos, name, size);
    return -1;
}

int dos_find_first(const char* mask, int attrib, dos_find* f) {
    if (!mask || !f) return -1;
    f->search_slot = -1;
    f->search_pos = 0;
    // The directory part ends at the last backslash (or the drive's colon).
    const char* cut = nullptr;
    for (const char* q = mask; *q; q++)
        if (*q == '\\' || *q == '/' || (*q == ':' && q == mask + 1)) cut = q;
    std::string dir = cut ? std::string(mask, size_t(cut - mask + 1)) : std::string();
    std::string pattern = cut ? std::string(cut + 1) : std::string(mask);
    if (pattern.empty()) return -1;
    if (dir.empty()) dir.assign(1, '.');
    resolved r;
    if (!resolve(dir.c_str(), false, &r) || !r.is_dir) return -1;
    const std::vector<dos_dir_entry>* t = table_of(r.host);
    if (!t) return -1;
    std::vector<search_hit> hits;
    bool dirs = (attrib & DOS_ATTR_DIRECTORY) != 0;
    if (dirs && !r.dos.empty()) {
        for (const char* own : {".", ".."})
            if (dos_mask_match(pattern.c_str(), own)) {
                std::string host = r.host;
                if (own[1] == '.') {
                    bool ok;
                    host = host_of(r.drive, std::vector<std::string>(r.dos.begin(), r.dos.end() - 1), &ok);
                    if (host.empty()) host.assign(1, '/');
                }
                hits.push_back({own, host, true});
            }
    }
    for (const dos_dir_entry& e : *t) {
        if (e.is_dir && !dirs) continue;
        if (dos_mask_match(pattern.c_str(), e.dos.c_str()))
            hits.push_back({e.dos, host_join(r.host, e.host), e.is_dir});
    }
    int slot = next_search;
    next_search = (next_search + 1) % SEARCH_SLOTS;
    searches[slot].generation = (searches[slot].generation + 1) % 100000;
    searches[slot].hits = std::move(hits);
    f->search_slot = searches[slot].generation * SEARCH_SLOTS + slot;
    return find_from(f);
}

int dos_find_next(dos_find* f) {
    if (!f) return -1;
    return find_from(f);
}

FILE* dos_fopen(const char* path, const char* mode) {
    if (!mode) return nullptr;
    bool create = std::strchr(mode, 'w') || std::strchr(mode, 'a');
    resolved r;
    if (!resolve(path, create, &r) || r.is_dir) return nullptr;
    return std::fopen(r.host.c_str(), mode);
}

int dos_open(const char* path, int flags, int perm) {
    resolved r;
    if (!resolve(path, (flags & O_CREAT) != 0, &r) || r.is_dir) return -1;
    return open(r.host.c_str(), flags, perm);
}
