// The two picture files of a database directory and the record buffer that
// every picture operation reads and writes through.
#include <cstdio>

#include "db/database.h"
#include "pictures/pictures.h"
#include "pictures/pictures_internal.h"

const char PICTURE_INDEX_PATH[] = "pics.idx";
const char PICTURE_RECORD_PATH[] = "assign.pic";
// A new pics.idx is made under this name and takes its own once it is whole.
static const char PICTURE_INDEX_NEW[] = "pics.new";

picture_rec picture_buffer;

void picture_key(char* key, int size, int id) { std::snprintf(key, size_t(size), "%d", id); }

// An index file of no bytes is what a create that found no room left behind.
static bool index_file_empty() {
    FILE* f = dos_fopen(PICTURE_INDEX_PATH, "rb");
    if (!f) return false;
    bool empty = std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) == 0;
    std::fclose(f);
    return empty;
}

// Makes an empty pics.idx, whole or not at all.
static bool make_index() {
    index_handle made;
    if (database_index_create(PICTURE_INDEX_NEW, &made, 1) != 1) return false;
    bool whole = !index_abandoned;
    index_close(&made);
    whole = whole && !index_abandoned;
    if (whole && index_file_empty()) dos_remove(PICTURE_INDEX_PATH);
    if (whole && dos_rename(PICTURE_INDEX_NEW, PICTURE_INDEX_PATH) == 0) return true;
    dos_remove(PICTURE_INDEX_NEW);
    return false;
}

int picture_index_open(index_handle* handle, int create) {
    if (!(create && index_file_empty()) && database_index_open(PICTURE_INDEX_PATH, handle, 1) == 1) return 1;
    if (!create || !make_index()) return 0;
    return database_index_open(PICTURE_INDEX_PATH, handle, 1) == 1 ? 1 : 0;
}
