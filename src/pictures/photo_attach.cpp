// Attaching at conversion the photographs that a GEDCOM file's persons link
// (OBJE FILE, inline or through an OBJE record, as the store of whole lives
// keeps them). Each picture found is copied into the database directory
// under an 8.3 name whose base no other file there has, so that the
// directory stays whole when moved and a record's base name stands for one
// file; its record and index entry are written as F3 writes them. A FILE is
// looked for only beside the GEDCOM file (below its directory) or in the
// folder its archive was unpacked into: never above it, never on the web.
// Over an old database, the pictures attached there by hand (F3) are kept
// after the new ones; those the last conversion attached give way to them.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/manifest.h"
#include "gedcom/gedcom.h"
#include "index/index.h"
#include "lives/lives.h"
#include "pictures/pictures.h"
#include "pictures/pictures_internal.h"
#include "platform/dos/dos.h"

namespace {

struct attachment {
    int person;
    std::string base;
    std::string message;  // PC text
};

struct attach_state {
    std::string db_dir, file_dir, file_dir_real;
    bool unpacked;                              // file_dir is the archive's folder inside the database
    std::vector<std::string> taken;             // DOS names of the database directory
    std::set<std::string> bases;                // base names no new picture may take
    std::map<std::string, std::string> placed;  // a FILE's text -> its picture's base, "" for none
    std::set<std::string> missing, refused;
    bool failed;
};
attach_state s;

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string stem_of(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The names the database directory has and will have: its own, and those
// of the old database's files that go over into it.
void note_taken(const std::string& old_dir, const std::set<std::string>& left_behind) {
    s.taken = {upper(MANIFEST_NAME), upper(PICTURE_RECORD_PATH), upper(PICTURE_INDEX_PATH)};
    for (const std::string& dir_path : {s.db_dir, old_dir}) {
        DIR* dir = dir_path.empty() ? nullptr : opendir(dir_path.c_str());
        if (!dir) continue;
        while (const dirent* e = readdir(dir))
            if (e->d_name[0] != '.' && !left_behind.count(e->d_name))
                s.taken.push_back(dos_short_name_among(s.taken, e->d_name));
        closedir(dir);
    }
    // A base that a file has already would find that file rather than the picture.
    for (const std::string& name : s.taken) s.bases.insert(name.substr(0, name.find('.')));
}

// Links (a file unpacked into the database) or copies the picture at from
// into the database directory: its base name, or "" when it holds no picture we show.
std::string place(const std::string& from, const std::string& original_name) {
    unsigned char head[8] = {};
    size_t n = 0;
    if (FILE* f = database_host_fopen(from.c_str(), "rb")) {
        n = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
    }
    const char* ext = photo_extension(head, n);
    if (!ext) return "";
    // The extension is the kind the bytes hold, so that the name finds the file again.
    std::string host_name = stem_of(original_name) + "." + ext, name, base;
    std::vector<std::string> taken = s.taken;
    for (;;) {
        name = dos_short_name_among(taken, host_name);
        base = name.substr(0, name.find('.'));
        if (!s.bases.count(base)) break;
        taken.push_back(name);
    }
    std::string to = s.db_dir + "/" + name;
    bool ok = (s.unpacked && link(from.c_str(), to.c_str()) == 0) || picture_copy_file(from, to);
    if (!ok) {
        s.failed = true;
        return "";
    }
    s.taken.push_back(name);
    s.bases.insert(base);
    return base;
}

// The host path of the regular file at the relative path below the GEDCOM
// file's directory, its last part matched without regard to case when the
// exact name is missing (a file written on Windows); "" when there is none.
// *outside is set when the path leads out through a link.
std::string local_file(const std::string& relative, bool* outside) {
    std::string host = s.file_dir + "/" + relative;
    struct stat st;
    if (stat(host.c_str(), &st) != 0) {
        size_t cut = host.rfind('/');
        std::string dir = host.substr(0, cut), want = host.substr(cut + 1);
        host.clear();
        if (DIR* d = opendir(dir.c_str())) {
            while (const dirent* e = readdir(d))
                if (strcasecmp(e->d_name, want.c_str()) == 0) {
                    host = dir + "/" + e->d_name;
                    break;
                }
            closedir(d);
        }
        if (host.empty()) return "";
    }
    char real[PATH_MAX];
    if (!realpath(host.c_str(), real)) return "";
    std::string inside = s.file_dir_real == "/" ? "/" : s.file_dir_real + "/";
    if (std::strncmp(real, inside.c_str(), inside.size()) != 0) {
        *outside = true;
        return "";
    }
    if (stat(real, &st) != 0 || !S_ISREG(st.st_mode)) return "";
    return real;
}

// The picture a FILE names, placed once however many persons link it: its base name, or "".
std::string photo_for(const std::string& file_value) {
    auto known = s.placed.find(file_value);
    if (known != s.placed.end()) return known->second;
    photo_place p = photo_place_of(file_value);
    std::vector<std::string> tried;
    if (p.where == PHOTO_RELATIVE || p.where == PHOTO_BASE_NAME) {
        tried.push_back(p.path);
        if (p.written != p.path) tried.push_back(p.written);
    }
    bool found = false, outside = p.where == PHOTO_REFUSED;
    std::string base;
    for (size_t i = 0; !found && i < tried.size(); ++i) {
        std::string host = local_file(tried[i], &outside);
        if (host.empty()) continue;
        found = true;
        base = place(host, photo_base_name(tried[i]));
    }
    if (!found) (outside ? s.refused : s.missing).insert(file_value);
    s.placed[file_value] = base;
    return base;
}

std::string pc_message(const lives_media& m) {
    std::string text = m.title.empty() ? photo_base_name(photo_place_of(m.file).path) : m.title;
    char pc[PICTURE_MESSAGE_MAX + GED_PC_TEXT_MAX + 1];
    ged_utf8_to_pc(text.data(), static_cast<int>(text.size()), pc, PICTURE_MESSAGE_MAX);
    return pc;
}

// The pictures' two files, made anew in the database directory.
bool write_pictures(const std::vector<attachment>& list) {
    std::string records_path = s.db_dir + "/" + PICTURE_RECORD_PATH;
    FILE* records = database_host_fopen(records_path.c_str(), "w+b");
    if (!records) return false;
    bool ok = true;
    for (const attachment& a : list) {
        picture_rec r{};
        set_picture_person(r, a.person);
        std::snprintf(r.file_name, sizeof r.file_name, "%s", a.base.c_str());
        std::snprintf(r.message, sizeof r.message, "%s", a.message.c_str());
        ok = ok && std::fwrite(&r, sizeof r, 1, records) == 1;
    }
    ok = std::fflush(records) == 0 && fsync(fileno(records)) == 0 && ok;
    ok = std::fclose(records) == 0 && ok;
    if (!ok) return false;
    index_handle index;
    std::string index_path = s.db_dir + "/" + PICTURE_INDEX_PATH;
    if (index_create(index_path.c_str(), &index, 1) != 1) return false;
    // Equal keys are listed newest first: added last to first, a person's
    // pictures are listed in the order the file gives them.
    for (size_t i = list.size(); i-- > 0 && !index_abandoned;) {
        index_entry entry{};
        picture_key(entry.key, sizeof entry.key, list[i].person);
        entry.data = static_cast<int32_t>(i * PICTURE_REC_SIZE);
        index_add(&entry, &index);
    }
    ok = !index_abandoned;
    index_close(&index);
    return ok && !index_abandoned;
}

// The old database's pictures attached by hand: its records after those its
// conversion attached, less the detached ones. The files of those its
// conversion attached are left behind.
std::vector<attachment> kept_by_hand(const std::string& old_dir, std::set<std::string>* left_behind) {
    std::vector<attachment> kept;
    manifest m;
    FILE* records = old_dir.empty() || manifest_read(old_dir.c_str(), &m) != 1
                        ? nullptr
                        : database_host_fopen((old_dir + "/" + PICTURE_RECORD_PATH).c_str(), "rb");
    if (!records) return kept;
    std::set<std::string> converted;
    picture_rec r;
    for (int i = 0; std::fread(&r, sizeof r, 1, records) == 1; ++i) {
        std::string base(r.file_name, strnlen(r.file_name, sizeof r.file_name));
        if (base.empty()) continue;
        if (i < m.photographs)
            converted.insert(upper(base));
        else
            kept.push_back({picture_person(r), base, std::string(r.message, strnlen(r.message, sizeof r.message))});
    }
    std::fclose(records);
    for (const attachment& a : kept) converted.erase(upper(a.base));
    if (DIR* dir = opendir(old_dir.c_str())) {
        while (const dirent* e = readdir(dir)) {
            std::string name = e->d_name;
            if (converted.count(upper(stem_of(name)))) left_behind->insert(name);
        }
        closedir(dir);
    }
    return kept;
}

}  // namespace

bool attach_named_photos(const char* db_dir, const char* file_dir, ged_photo_counts* counts) {
    s = attach_state{};
    s.db_dir = db_dir;
    s.file_dir = file_dir;
    s.unpacked = s.file_dir.compare(0, s.db_dir.size() + 1, s.db_dir + "/") == 0;
    char real[PATH_MAX];
    s.file_dir_real = realpath(file_dir, real) ? real : file_dir;
    *counts = ged_photo_counts{};
    std::string old_dir = database_stage_old_dir();
    std::set<std::string> left_behind;
    std::vector<attachment> by_hand = kept_by_hand(old_dir, &left_behind);
    for (const std::string& name : left_behind) database_stage_leave_behind(name.c_str());
    note_taken(old_dir, left_behind);
    std::vector<attachment> list;
    lives_record life;
    if (lives_open(db_dir)) {
        for (uint32_t id : lives_media_persons) {
            if (!lives_read_person(id, &life)) continue;
            for (const lives_media& m : life.media) {
                std::string base = photo_for(m.file);
                if (s.failed) break;
                if (!base.empty()) list.push_back({static_cast<int>(id), base, pc_message(m)});
            }
        }
        lives_close();
    }
    counts->attached = static_cast<int>(list.size());
    counts->not_found = static_cast<int>(s.missing.size());
    counts->refused = static_cast<int>(s.refused.size());
    if (s.failed) return false;
    database_stage_note_photographs(counts->attached);
    // The conversion's own first, so that the manifest's count names them.
    list.insert(list.end(), by_hand.begin(), by_hand.end());
    struct stat st;
    bool had_pictures = !old_dir.empty() && lstat((old_dir + "/" + PICTURE_RECORD_PATH).c_str(), &st) == 0;
    return (list.empty() && !had_pictures) || write_pictures(list);
}
