// The database a screen asks for: the one in use, or a directory chosen from
// the current one, then opened.
#include <cstdio>
#include <cstring>

#include "choose/choose.h"
#include "db/database.h"
#include "platform/kit/kit.h"
#include "session/database_in_use.h"
#include "ui/ui.h"

namespace {

int choose_and_open() {
    char mask[] = "*.*";
    const char* dir = choose_file(0, 0, 10, 12, 20, 68, 0, 112, 112, 15, 1, mask, nullptr);
    // With no directory to choose from no database can be here: that is
    // said, where a silent return would look like a key that did nothing.
    if (!dir) return kit_error == CHOOSE_ERR_NOTHING_FOUND ? -1 : -2;
    int opened = open_database_at(dir);
    if (opened == 0) remember_database_in_use();
    return opened;
}

}  // namespace

int open_chosen_database() {
    if (open_database_in_use() == 0) return 0;
    return choose_and_open();
}

int choose_another_database() {
    if (database_in_use[0] == 0) return 0;
    char in_use[DOS_CWD_SIZE];
    std::snprintf(in_use, sizeof in_use, "%s", database_in_use);
    // The chooser lists the directory the one in use lies in, its bar on it.
    close_database(1);
    const char* last_backslash = std::strrchr(in_use, '\\');
    if (!last_backslash) return open_database_in_use() == 0 ? 0 : -1;
    char parent[DOS_CWD_SIZE];
    std::snprintf(parent, sizeof parent, "%.*s", static_cast<int>(last_backslash - in_use), in_use);
    dos_chdir(parent[2] ? parent + 2 : "\\");
    char entry[16];
    std::snprintf(entry, sizeof entry, "%s\\", last_backslash + 1);
    choose_start_on = entry;
    int opened = choose_and_open();
    choose_start_on = nullptr;
    if (opened == 0) return 1;
    if (opened == -1) sorry_box("KINSCRIBE files not found!");
    std::snprintf(database_in_use, DOS_CWD_SIZE, "%s", in_use);
    return open_database_in_use() == 0 ? 0 : -1;
}
