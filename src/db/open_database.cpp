// Opening a database directory named by the caller.
#include <cstdio>

#include "db/database.h"
#include "platform/kit/kit.h"

int open_database_at(const char* dir) {
    if (dos_getcwd(saved_dir, sizeof saved_dir) != 0)
        std::snprintf(saved_dir, sizeof saved_dir, "%c:\\", 'A' + dos_get_drive());
    if (dos_chdir(dir) != 0) {
        win_printf("ERROR: chdir");
        return -1;
    }
    if (database_open_files() != 0) {
        dos_chdir(saved_dir + 2);
        return database_damage_found ? database_answer_damage() : -1;
    }
    return 0;
}
