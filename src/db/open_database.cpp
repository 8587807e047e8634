// Opening a database directory, chosen by the user or named by the caller.
#include <cstdio>

#include "choose/choose.h"
#include "db/database.h"
#include "platform/kit/kit.h"

static void save_current_dir() {
    if (dos_getcwd(saved_dir, sizeof saved_dir) != 0)
        std::snprintf(saved_dir, sizeof saved_dir, "%c:\\", 'A' + dos_get_drive());
}

static int enter_database(const char* dir) {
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

int open_database() {
    save_current_dir();
    char mask[] = "*.*";
    const char* dir = choose_file(0, 0, 10, 12, 20, 68, 0, 112, 112, 15, 1, mask, nullptr);
    // With no directory to choose from no database can be here: that is
    // said, where a silent return would look like a key that did nothing.
    if (!dir) return kit_error == CHOOSE_ERR_NOTHING_FOUND ? -1 : -2;
    return enter_database(dir);
}

int open_database_at(const char* dir) {
    save_current_dir();
    return enter_database(dir);
}
