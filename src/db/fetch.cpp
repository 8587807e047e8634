// Fetching person and family records by id through ind.idx and fam.idx.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "db/database.h"

// A record from disk may lack its terminators: every text field ends within itself.
static void terminate_person_fields() {
    cur_person.given_names[sizeof cur_person.given_names - 1] = 0;
    cur_person.surname[sizeof cur_person.surname - 1] = 0;
    cur_person.sex[1] = 0;
    cur_person.birth_date[sizeof cur_person.birth_date - 1] = 0;
    cur_person.chr_date[sizeof cur_person.chr_date - 1] = 0;
    cur_person.death_date[sizeof cur_person.death_date - 1] = 0;
}

// Set once a bad record offset has been told, so that a screen that fetches
// the record again and again shows the error line once.
static bool bad_offset_told;

// An offset from an index names a record only where a whole record starts
// inside the file; any other is refused like an id that is not there.
static void tell_bad_offset(long offset) {
    if (bad_offset_told) return;
    bad_offset_told = true;
    index_read_error_line(offset);
}

static bool record_start(FILE* f, long offset, long record_size) {
    return offset >= 0 && offset % record_size == 0 && std::fseek(f, offset, SEEK_SET) == 0;
}

int read_person_at(long offset) {
    if (!record_start(indiv_file, offset, INDIV_REC_SIZE) ||
        std::fread(&cur_person, sizeof cur_person, 1, indiv_file) != 1) {
        clear_person();
        return -1;
    }
    terminate_person_fields();
    return 1;
}

// The walk's window on indiv.dta: bytes window_start to window_start +
// window_len, read with pread so that the stream's own position and buffer
// stay as they are. A read that goes on where the window ends takes a large
// piece; one elsewhere (a walk out of file order) takes no more than the
// stream's own buffer would.
namespace {
constexpr int WALK_AHEAD = 65536, WALK_JUMP = 4096;
unsigned char window[WALK_AHEAD];
long window_start = -1, window_len;
// The record a peek left in the window, owed to cur_person; nullptr when
// cur_person is what the walk's reads so far left in it.
const unsigned char* peeked;

// Fills cur_person with the record a peek left, as its read would have.
void settle_peek() {
    if (!peeked) return;
    std::memcpy(&cur_person, peeked, sizeof cur_person);
    terminate_person_fields();
    peeked = nullptr;
}

// The record at offset in the window, read into it when it is not there;
// nullptr (cur_person then empty) when offset names no whole record of the
// file.
const unsigned char* walk_to(long offset) {
    const long size = static_cast<long>(sizeof cur_person);
    if (offset % size != 0) {
        tell_bad_offset(offset);
        settle_peek();
        clear_person();
        return nullptr;
    }
    const bool inside = window_start >= 0 && offset >= window_start && offset + size <= window_start + window_len;
    if (!inside && indiv_file && offset >= 0) {
        settle_peek();
        const bool onward = window_start >= 0 && offset >= window_start && offset <= window_start + window_len;
        ssize_t got = pread(fileno(indiv_file), window, onward ? WALK_AHEAD : WALK_JUMP, offset);
        window_start = got > 0 ? offset : -1;
        window_len = got > 0 ? got : 0;
    }
    if (window_start < 0 || offset < window_start || offset + size > window_start + window_len) {
        settle_peek();
        clear_person();
        return nullptr;
    }
    return window + (offset - window_start);
}
}  // namespace

void forget_person_walk() {
    settle_peek();
    window_start = -1;
    bad_offset_told = false;
}

int read_person_walking(long offset) {
    const unsigned char* record = walk_to(offset);
    if (!record) return -1;
    peeked = record;
    settle_peek();
    return 1;
}

const indiv_rec* peek_person_walking(long offset) {
    const unsigned char* record = walk_to(offset);
    peeked = record;
    return reinterpret_cast<const indiv_rec*>(record);
}

void settle_person_walking() { settle_peek(); }

int get_person(int id) {
    clear_person();
    if (id == -1) return 1;
    record_key_text(person_entry.key, id);
    if (index_find_ge(&person_entry, &ind_index) != 1) return -1;
    if (read_person_at(person_entry.data) == 1) return 1;
    tell_bad_offset(person_entry.data);
    return -1;
}

void get_family(int id) {
    clear_family();
    if (id == -1) return;
    record_key_text(family_entry.key, id);
    if (index_find_ge(&family_entry, &fam_index) != 1) return;
    if (!record_start(families_file, family_entry.data, FAM_REC_SIZE) ||
        std::fread(&cur_family, sizeof cur_family, 1, families_file) != 1) {
        tell_bad_offset(family_entry.data);
        clear_family();
        return;
    }
    cur_family.marriage_date[sizeof cur_family.marriage_date - 1] = 0;
}
