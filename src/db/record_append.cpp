// A conversion appends its records to the two record files through buffers
// of its own: a record costs a copy, and a full buffer one write of the
// stream, which stdio passes straight to the file when its own buffer is
// empty. Anything else done with the files (reading back, seeking, closing)
// first empties the buffers with database_flush_appends, after which each
// buffer takes its file anew at its next record.
#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "db/database.h"

namespace {

constexpr size_t APPEND_BUFFER = 65536;

struct record_appender {
    FILE* file;
    size_t used;
    unsigned char bytes[APPEND_BUFFER];
};

record_appender indiv_out, families_out;

bool empty_out(record_appender& out) {
    size_t n = out.used;
    out.used = 0;
    return n == 0 || std::fwrite(out.bytes, 1, n, out.file) == n;
}

bool append(record_appender& out, FILE* file, const void* record, size_t size) {
    if (!file) {
        errno = EBADF;
        return false;
    }
    if (!out.file) out.file = file;
    if (out.used + size > APPEND_BUFFER && !empty_out(out)) return false;
    std::memcpy(out.bytes + out.used, record, size);
    out.used += size;
    return true;
}

}  // namespace

bool database_append_person(const indiv_rec& person) { return append(indiv_out, indiv_file, &person, sizeof person); }

bool database_append_family(const fam_rec& family) {
    return append(families_out, families_file, &family, sizeof family);
}

bool database_flush_appends() {
    bool written = true;
    for (record_appender* out : {&indiv_out, &families_out}) {
        if (out->file && !empty_out(*out)) written = false;
        out->file = nullptr;
    }
    return written;
}
