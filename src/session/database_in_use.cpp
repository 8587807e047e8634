// The database in use, remembered for the rest of the run.
#include "session/database_in_use.h"

#include <cstdio>

#include "db/database.h"
#include "platform/dos/dos.h"

char database_in_use[DOS_CWD_SIZE];

void remember_database_in_use() {
    if (dos_getcwd(database_in_use, DOS_CWD_SIZE) != 0) database_in_use[0] = 0;
}

int open_database_in_use() {
    if (database_in_use[0] == 0) return -1;
    // A directory removed since it was opened is forgotten without a word:
    // the caller asks for another.
    char host[4096];
    if (dos_host_path(database_in_use, false, host, sizeof host) != 0 || dos_set_drive(database_in_use[0] - 'A') != 0 ||
        open_database_at(database_in_use + 2) != 0) {
        database_in_use[0] = 0;
        return -1;
    }
    return 0;
}
