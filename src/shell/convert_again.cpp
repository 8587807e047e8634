// Converting a damaged database's GEDCOM file again, into that same
// database directory, when the user asks for it at the damage message.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "db/database.h"
#include "gedcom/gedcom.h"
#include "platform/dos/dos.h"
#include "shell/shell.h"

namespace {

// The DOS path under which a ready drive shows the host file: false when
// no drive holds it.
bool dos_path_of(const char* host, std::string* out) {
    for (int drive = 0; drive < DOS_DRIVES; ++drive) {
        if (!dos_drive_ready(drive)) continue;
        std::string dos = {static_cast<char>('A' + drive), ':', '\\'};
        char root[PATH_MAX];
        if (dos_host_path(dos.c_str(), false, root, sizeof root) != 0) continue;
        std::string prefix = std::strcmp(root, "/") == 0 ? "/" : std::string(root) + "/";
        if (std::strncmp(host, prefix.c_str(), prefix.size()) != 0) continue;
        const char* rest = host + prefix.size();
        bool found = true;
        while (found && *rest) {
            const char* slash = std::strchr(rest, '/');
            std::string part = slash ? std::string(rest, slash) : std::string(rest);
            char name[13];
            found = dos_name_of(dos.c_str(), part.c_str(), name, sizeof name) == 0;
            if (dos.back() != '\\') dos += '\\';
            dos += name;
            rest = slash ? slash + 1 : rest + part.size();
        }
        if (found) {
            *out = dos;
            return true;
        }
    }
    return false;
}

}  // namespace

bool convert_database_again(const char* gedcom_host, const char* database_dir) {
    std::string gedcom;
    if (!dos_path_of(gedcom_host, &gedcom)) return false;
    std::string dir = database_dir;
    size_t cut = dir.rfind('\\');
    if (cut == std::string::npos) return false;
    std::string parent = dir.substr(0, cut == 2 ? 3 : cut), name = dir.substr(cut + 1);
    char before[DOS_CWD_SIZE];
    if (dos_getcwd(before, sizeof before) != 0 || dos_chdir(parent.c_str()) != 0) return false;
    preview_mode = 0;
    database_replace_name = name.c_str();
    int read = read_gedcom_path(gedcom.c_str(), show_preview_names);
    database_replace_name = nullptr;
    dos_chdir(before + 2);
    return read == 0;
}
