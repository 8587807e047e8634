// Opening a database directory that the user chooses.
#include <cstdio>

#include "choose/choose.h"
#include "db/database.h"
#include "platform/kit/kit.h"

int open_database() {
    if (dos_getcwd(saved_dir, sizeof saved_dir) != 0)
        std::snprintf(saved_dir, sizeof saved_dir, "%c:\\", 'A' + dos_get_drive());
    char mask[] = "*.*";
    const char* dir = choose_file(0, 0, 10, 12, 20, 68, 0, 112, 112, 15, 1, mask, nullptr);
    if (!dir) return -2;
    if (dos_chdir(dir) != 0) {
        win_printf("ERROR: chdir");
        return -1;
    }
    if (database_open_files() != 0) {
        dos_chdir(saved_dir + 2);
        return -1;
    }
    return 0;
}
