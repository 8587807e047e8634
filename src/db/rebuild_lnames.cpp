// Rebuilding a missing lnames.idx from the person records.
#include <climits>
#include <cstdio>
#include <cstring>

#include "db/database.h"
#include "db/manifest.h"
#include "platform/kit/kit.h"

int rebuild_lnames() {
    win_open(8, 20, 15, 60, 3, 112, 112);
    // On a read-only database ok stays 0, so no file is created and the result is 0.
    int ok = database_read_only ? 0 : database_index_create("lnames.idx", &lnames_index, 0);
    if (database_read_only) {
        win_printf("\n  The database is read-only.\n\n Press any key...");
    } else if (ok == 1) {
        database_opened_index(2);
        win_printf("\n  Building last name index.");
        int names = 0;
        // Each step loads the next record into cur_person, until a read does not give 1;
        // clear_person then empties what the walk left there.
        for (long offset = 0; read_person_at(offset) == 1; offset += INDIV_REC_SIZE) {
            if (!cur_person.surname[0]) continue;
            std::snprintf(lname_entry.key, sizeof lname_entry.key, "%s", cur_person.surname);
            lname_entry.data = 0;
            // A name already in the index is refused, so only distinct names count: Smith, Jones,
            // Smith shows 2.
            if (index_add(&lname_entry, &lnames_index) == 1) {
                win_goto(3, 3);
                win_printf("Family names: %d", ++names);
            }
        }
        clear_person();
        // The manifest's line follows the rebuilt file.
        char here[PATH_MAX];
        // The index is written back first because the manifest update measures the file itself;
        // blocks still held in memory would be left out of its size and CRC.
        if (index_write_back(&lnames_index) == 1 && dos_host_path(".", false, here, sizeof here) == 0)
            manifest_update_file(here, "lnames.idx");
        win_printf("\n\n Done! Press any key...");
    } else {
        win_printf("\n  Unable to create the last name index.\n\n Press any key...");
    }
    key_get();
    win_close();
    return ok == 1 ? 1 : 0;
}
