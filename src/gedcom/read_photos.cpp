// The photographs a conversion attaches to its persons: the persons whose
// lines link a file (OBJE) are noted as the store of whole lives keeps them,
// and once the file is read the attacher that the program hands the reader
// (the pictures', which sit above it) takes their links from the store.
// A file that links nothing costs nothing more.
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "gedcom/gedcom.h"
#include "platform/dos/dos.h"

bool (*ged_photo_attacher)(const char* db_dir, const char* file_dir, ged_photo_counts* counts);
ged_photo_counts ged_photos;
std::vector<uint32_t> lives_media_persons;

void ged_attach_photos(const char* dos_path, bool archive) {
    ged_photos = ged_photo_counts{};
    // A database replaced may hold pictures attached by hand, which the attacher keeps.
    bool replacing = database_stage_old_dir()[0] != 0;
    if (preview_mode || !ged_photo_attacher || (lives_media_persons.empty() && !replacing) || database_store_failed())
        return;
    std::string dir;
    if (archive) {
        dir = std::string(database_stage_dir()) + "/" + GEDZIP_MEDIA_DIR;
    } else {
        char host[PATH_MAX];
        if (dos_host_path(dos_path, false, host, sizeof host) != 0) return;
        dir = host;
        dir.resize(dir.rfind('/') == std::string::npos ? 0 : dir.rfind('/'));
        if (dir.empty()) dir = "/";
    }
    errno = 0;
    if (!ged_photo_attacher(database_stage_dir(), dir.c_str(), &ged_photos))
        database_note_write_error(errno ? errno : EIO);
}

int ged_photo_rows(char (*rows)[GED_RESULT_ROW]) {
    int n = 0;
    const ged_photo_counts& p = ged_photos;
    if (p.attached)
        std::snprintf(rows[n++], GED_RESULT_ROW, "    %d photograph%s attached.", p.attached,
                      p.attached == 1 ? "" : "s");
    if (p.not_found)
        std::snprintf(rows[n++], GED_RESULT_ROW, "    %d photograph%s named by the file %s not found.", p.not_found,
                      p.not_found == 1 ? "" : "s", p.not_found == 1 ? "was" : "were");
    if (p.refused)
        std::snprintf(rows[n++], GED_RESULT_ROW, "    %d photograph%s refused: %s outside the file's place.", p.refused,
                      p.refused == 1 ? "" : "s", p.refused == 1 ? "its name leads" : "their names lead");
    if (gedzip_entries_refused)
        std::snprintf(rows[n++], GED_RESULT_ROW, "    %d archive entr%s not unpacked: a link or outside it.",
                      gedzip_entries_refused, gedzip_entries_refused == 1 ? "y" : "ies");
    return n;
}
