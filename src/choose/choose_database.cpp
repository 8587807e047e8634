// The database a screen asks for: a directory chosen from the current one,
// then opened.
#include "choose/choose.h"
#include "db/database.h"
#include "platform/kit/kit.h"

int open_chosen_database() {
    char mask[] = "*.*";
    const char* dir = choose_file(0, 0, 10, 12, 20, 68, 0, 112, 112, 15, 1, mask, nullptr);
    // With no directory to choose from no database can be here: that is
    // said, where a silent return would look like a key that did nothing.
    if (!dir) return kit_error == CHOOSE_ERR_NOTHING_FOUND ? -1 : -2;
    return open_database_at(dir);
}
