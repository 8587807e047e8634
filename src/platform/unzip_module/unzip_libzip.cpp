// The zip module's table: archives read through libzip.
#include <sys/stat.h>
#include <zip.h>

#include <cstdio>

#include "platform/unzip_table.h"

namespace {

constexpr int COPY_BLOCK = 1 << 16;

// A null message is allowed and drops the text; a longer text is cut to size bytes, NUL included.
void say(char* message, int size, const char* what, const char* why) {
    if (message) std::snprintf(message, static_cast<size_t>(size), "%s%s%s", what, why ? ": " : "", why ? why : "");
}

void* open_archive(const char* host_path, char* message, int size) {
    int error = 0;
    zip_t* archive = zip_open(host_path, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        // The text is copied into message before zip_error_fini, because the string belongs to e.
        say(message, size, "Damaged GEDZIP archive", zip_error_strerror(&e));
        zip_error_fini(&e);
    }
    return archive;
}

// Discarding frees the archive without trying to write anything back; entry names handed out by
// entry() end with it.
void close_archive(void* archive) { zip_discard(static_cast<zip_t*>(archive)); }

long long entries(void* archive) { return zip_get_num_entries(static_cast<zip_t*>(archive), 0); }

bool entry(void* archive, long long i, unzip_entry* e) {
    zip_t* a = static_cast<zip_t*>(archive);
    zip_stat_t st;
    zip_stat_init(&st);
    // A negative index is refused before the cast, which would turn it into a huge unsigned one.
    // The name must be present because the code below walks it.
    if (i < 0 || zip_stat_index(a, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
        return false;
    e->name = st.name;
    e->size = st.valid & ZIP_STAT_SIZE ? static_cast<long long>(st.size) : 0;
    size_t len = 0;
    while (st.name[len]) ++len;
    e->directory = len > 0 && st.name[len - 1] == '/';
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // The upper 16 bits hold a Unix mode only when the entry was made on Unix. For example
    // 0xA1FF0000 shifts down to 0xA1FF, octal 120777, which is a symbolic link.
    e->link = zip_file_get_external_attributes(a, static_cast<zip_uint64_t>(i), 0, &system, &attributes) == 0 &&
              system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
    return true;
}

long long locate(void* archive, const char* name) { return zip_name_locate(static_cast<zip_t*>(archive), name, 0); }

int unpack(void* archive, long long i, FILE* out, long long limit, char* message, int size) {
    zip_t* a = static_cast<zip_t*>(archive);
    zip_file_t* file = zip_fopen_index(a, static_cast<zip_uint64_t>(i), 0);
    if (!file) {
        say(message, size, "Damaged GEDZIP archive", zip_strerror(a));
        return -1;
    }
    // Static storage keeps 64 KiB off the stack, but all calls share it, so two unpackings must
    // not run at once.
    static char block[COPY_BLOCK];
    long long total = 0;
    int result = 0;
    for (;;) {
        zip_int64_t n = zip_fread(file, block, sizeof block);
        if (n < 0) {
            say(message, size, "Damaged GEDZIP archive", zip_file_strerror(file));
            result = -1;
            break;
        }
        if (n == 0) break;
        total += n;
        // Counts the bytes really unpacked, not the size the archive claims, and stops before
        // writing the block that passes the limit. Exactly limit bytes are accepted; after a
        // failure, earlier blocks remain in out.
        if (total > limit) {
            say(message, size, "GEDZIP entry too large", nullptr);
            result = -1;
            break;
        }
        if (std::fwrite(block, 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) {
            say(message, size, "Cannot write the unpacked file", nullptr);
            result = -1;
            break;
        }
    }
    zip_fclose(file);
    return result;
}

}  // namespace

// The unmangled, visible name lets the symbol be looked up by its string. The initialisers go by
// position, so they must keep the order of the fields in unzip_table.
extern "C" __attribute__((visibility("default")))
const unzip_table kinscribe_unzip = {UNZIP_TABLE_VERSION, open_archive, close_archive, entries, entry, locate, unpack};
