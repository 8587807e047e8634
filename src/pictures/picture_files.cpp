// The two picture files of a database directory and the record buffer that
// every picture operation reads and writes through.
#include <cstdio>

#include "db/database.h"
#include "pictures/pictures.h"
#include "pictures/pictures_internal.h"

const char PICTURE_INDEX_PATH[] = "pics.idx";
const char PICTURE_RECORD_PATH[] = "assign.pic";

picture_rec picture_buffer;

void picture_key(char* key, int size, int id) { std::snprintf(key, size_t(size), "%d", id); }

int picture_index_open(index_handle* handle, int create) {
    if (database_index_open(PICTURE_INDEX_PATH, handle, 1) == 1) return 1;
    if (!create) return 0;
    return database_index_create(PICTURE_INDEX_PATH, handle, 1) == 1 ? 1 : 0;
}
