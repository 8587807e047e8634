// The long name of a chooser's entry.
#include "choose/long_name.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "db/manifest.h"
#include "gedcom/charset.h"
#include "platform/dos/dos.h"
#include "platform/screen.h"

namespace {

std::string base_name(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ", from family.ged, made 4 Jan 2027 14:02" for a database directory.
std::string database_part(const std::string& host_dir) {
    manifest m;
    if (manifest_read(host_dir.c_str(), &m) != 1) return "";
    std::string part = ", from " + (m.source[0] ? base_name(m.source) : std::string("an unknown file"));
    struct stat st;
    if (stat((host_dir + "/" + MANIFEST_NAME).c_str(), &st) == 0) {
        struct tm tm;
        char when[32];
        localtime_r(&st.st_mtime, &tm);
        std::strftime(when, sizeof when, ", made %-d %b %Y %H:%M", &tm);
        part += when;
    }
    return part;
}

}  // namespace

void long_name_of(const char* dir, const char* entry, char* text, std::size_t size) {
    text[0] = 0;
    std::string name = entry;
    bool directory = !name.empty() && name.back() == '\\';
    if (directory) name.pop_back();
    std::string dos_path = dir;
    if (dos_path.empty() || dos_path.back() != '\\') dos_path += '\\';
    dos_path += name;
    char host[4096];
    if (dos_host_path(dos_path.c_str(), false, host, sizeof host) != 0) return;
    std::string line = name == ".." ? "parent: " + base_name(host) + "/" : base_name(host) + (directory ? "/" : "");
    if (directory) line += database_part(host);
    // Drawn in the PC set, as the bottom line is: a letter it lacks by its
    // letter without marks.
    char pc[SCREEN_COLS * 2 + GED_PC_TEXT_MAX + 1];
    ged_utf8_to_pc(line.c_str(), static_cast<int>(line.size()), pc, SCREEN_COLS * 2);
    line = pc;
    // The bottom line holds what fits; the start of a long name tells it apart.
    if (line.size() > static_cast<size_t>(SCREEN_COLS - 2)) line = line.substr(0, SCREEN_COLS - 5) + "...";
    std::snprintf(text, size, "%s", line.c_str());
}
