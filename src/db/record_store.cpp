// Storing a conversion's records: each finished record is appended to its
// file and its entry added to its index, a person's last name to lnames.idx.
// While a file is read these steps are done by a second thread, so that the
// reading and the storing overlap: the reader fills batches with copies of
// the finished records, taken in turn from a ring of them, and hands each
// full one to the storing thread. The reader waits only when every batch of
// the ring is handed over and not yet stored. The storing thread takes the
// batches in turn and the records in the order they were finished, and does
// exactly what storing them at once would do, so the files come out the same
// byte for byte.
//
// Waking a sleeping thread costs the waker a system call, and the storing
// thread, which stores faster than the reader reads, catches up again and
// again. So once it has caught up it naps: it waits a short while for the
// next batch and wakes by its own timer, which costs the reader nothing. The
// reader wakes a napping storing thread only when the reading ends or the
// ring is full; only after many naps in vain (a slow reading) does the
// storing thread sleep until the reader wakes it with the next batch. The
// reader itself is woken only when it waits.
//
// While it runs, the storing thread alone uses the index engine, the record
// files' buffers and database_write_error; after each batch it notes, under
// the lock, whether a write failed and how many last names it added, and the
// reader learns these at each hand-over. The index engine's error lines are
// kept and shown by the reader then, so that only the reader draws on the
// screen.
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>

#include "db/database.h"
#include "platform/text.h"

bool database_store_in_thread = true;
bool database_storing, database_store_failure_seen;

namespace {

constexpr int KIND_PERSON = 0, KIND_FAMILY = 1;

struct stored_record {
    int kind;
    int id;
    long offset;
    bool last_name;  // a person whose last name goes to lnames.idx
    union {
        indiv_rec person;
        fam_rec family;
    };
};

// A ring of RING_BATCHES batches: the storing thread may fall up to all but
// one of them behind before the reader waits. Small batches keep the records
// left to store when the reading ends few. Measured on two processors, ten
// conversions of a generated file of 30,000 persons (whole processes, median
// of 30): 4 or 64 batches took 8% longer than 16, and batches of 64 or 1,024
// records 9% longer than 256; the ring holds 557 KB.
constexpr int BATCH_RECORDS = 256, RING_BATCHES = 16;
struct record_batch {
    int count;
    stored_record records[BATCH_RECORDS];
};

// ---- the steps of storing one record, as the storing thread does them ----

int last_names_added;  // by the storing thread

// Last names known to be in lnames.idx, by a hash of the name: a name found
// here needs no add that the index would refuse anyway. Enough slots that the
// last names of a large file rarely push each other out, since every add
// that is spared keeps lnames.idx's blocks out of the shared block cache.
// Measured on ten conversions of a generated file of 30,000 persons: with its
// 256 last names, 256 slots took 14% more processor time than 4,096, and
// 1,024 or 16,384 the same; with 4,000 last names, 256 or 1,024 slots took
// 17% to 19% longer and 16,384 took 30% less (a file with that many names
// fills these slots).
constexpr int RECENT_NAMES = 4096;
char recent_names[RECENT_NAMES][sizeof(indiv_rec::surname)];

unsigned name_slot(const char* name) {
    unsigned h = 2166136261u;
    for (; *name; ++name) h = (h ^ static_cast<unsigned char>(*name)) * 16777619u;
    return h % RECENT_NAMES;
}

void add_last_name(const char* surname) {
    char* recent = recent_names[name_slot(surname)];
    if (std::strcmp(recent, surname) == 0) return;
    std::strcpy(lname_entry.key, surname);
    lname_entry.data = 0;
    int added = index_add(&lname_entry, &lnames_index);
    if (!database_index_written()) return;
    if (added == 1) ++last_names_added;
    // A refused add means the name is there too, unless the index failed.
    if (added == 1 || !index_abandoned) std::strcpy(recent, surname);
}

void store_record(const stored_record& r) {
    // Nothing after a failed write could be kept.
    if (database_write_error) return;
    bool appended = r.kind == KIND_PERSON ? database_append_person(r.person) : database_append_family(r.family);
    if (!appended) {
        database_note_write_error(errno);
        return;
    }
    index_entry& entry = r.kind == KIND_PERSON ? person_entry : family_entry;
    entry.data = static_cast<int32_t>(r.offset);
    record_key_text(entry.key, r.id);
    index_add(&entry, r.kind == KIND_PERSON ? &ind_index : &fam_index);
    database_index_written();
    if (r.last_name) add_last_name(r.person.surname);
}

void store_batch(record_batch& b) {
    for (int i = 0; i < b.count; ++i) store_record(b.records[i]);
    b.count = 0;
}

// Once every record is stored: the files get what is held for them (the
// record files' buffers, the indexes' changed blocks and images), so that
// closing them later has little left to write.
void write_back() {
    if (database_write_error) return;
    if (!database_flush_appends()) database_note_write_error(errno);
    for (index_handle* h : {&ind_index, &fam_index, &lnames_index})
        if (!database_write_error && !index_write_back(h)) database_index_written();
}

// ---- the hand-over between the reader and the storing thread ----

// A nap a little longer than the reader takes to fill a batch, so that most
// naps end with one waiting and few records wait when the reading ends.
// After NAPS_BEFORE_SLEEP naps in vain the reading is slow enough that a
// wake costs little beside it. Measured as the ring above: naps of 25 us
// were as fast as 100 us, naps of 400 us took 10% longer.
constexpr std::chrono::microseconds NAP{100};
constexpr int NAPS_BEFORE_SLEEP = 20;

record_batch ring[RING_BATCHES];
record_batch* filling = &ring[0];  // the reader's

record_batch* ring_after(record_batch* b) { return b == &ring[RING_BATCHES - 1] ? &ring[0] : b + 1; }

std::thread storer;
std::mutex hand;
std::condition_variable storer_woken, reader_woken;
// Under the lock: the batches handed over and not yet stored, the oldest
// first; what the storing thread does; whether the reader waits until woken.
int handed;
record_batch* oldest_handed;
enum { STORER_BUSY, STORER_NAPS, STORER_SLEEPS } storer_state;
bool reader_waits, ending;
// Under the lock: what the storing thread had done after its last batch.
bool failure_noted;
int names_noted;
// The last names added, as the reader last learnt them.
int names_seen;

// The engine's error lines while the storing thread runs: kept, and shown by
// the reader at the next hand-over.
void (*shown_error_writer)(const char*);
char kept_errors[1024];
size_t kept_errors_used;

void keep_error_line(const char* line) {
    std::lock_guard<std::mutex> lock(hand);
    size_t n = std::strlen(line);
    if (kept_errors_used + n >= sizeof kept_errors) return;
    std::memcpy(kept_errors + kept_errors_used, line, n + 1);
    kept_errors_used += n;
}

// The storing thread's next batch, once one is handed over; null when the
// reading has ended and every batch is stored.
record_batch* next_handed_batch() {
    std::unique_lock<std::mutex> lock(hand);
    const auto batch_or_end = [] { return handed || ending; };
    for (int naps = 0; !batch_or_end(); ++naps) {
        if (naps < NAPS_BEFORE_SLEEP) {
            storer_state = STORER_NAPS;
            storer_woken.wait_for(lock, NAP, batch_or_end);
        } else {
            storer_state = STORER_SLEEPS;
            storer_woken.wait(lock, batch_or_end);
        }
        storer_state = STORER_BUSY;
    }
    return handed ? oldest_handed : nullptr;
}

// Under the lock: what the storing thread has done so far, for the reader.
void note_progress() {
    failure_noted = database_write_error != 0;
    names_noted = last_names_added;
}

void batch_stored() {
    std::unique_lock<std::mutex> lock(hand);
    oldest_handed = ring_after(oldest_handed);
    --handed;
    note_progress();
    const bool wake_reader = reader_waits;
    reader_waits = false;
    lock.unlock();
    if (wake_reader) reader_woken.notify_one();
}

void storing_thread() {
    pthread_setname_np(pthread_self(), "storing");
    while (record_batch* b = next_handed_batch()) {
        store_batch(*b);
        batch_stored();
    }
    write_back();
    std::lock_guard<std::mutex> lock(hand);
    note_progress();
}

// Under the lock: what the storing thread has done as of its last batch.
void learn_progress() {
    database_store_failure_seen = failure_noted;
    names_seen = names_noted;
    if (kept_errors_used && shown_error_writer)
        shown_error_writer(kept_errors);
    else if (kept_errors_used)
        std::fputs(kept_errors, stdout);  // where the engine writes them when no writer is set
    kept_errors_used = 0;
    kept_errors[0] = 0;
}

// Under the lock, once a batch is handed over or the reading has ended:
// whether the storing thread is to be woken. It counts as busy from then on,
// so that it is woken once.
bool storer_to_wake() {
    const bool wake =
        storer_state == STORER_SLEEPS || (storer_state == STORER_NAPS && (ending || handed == RING_BATCHES));
    if (wake) storer_state = STORER_BUSY;
    return wake;
}

// The full batch goes to the storing thread and the reader takes the next
// one of the ring, waiting while that one is not yet stored.
void hand_over() {
    std::unique_lock<std::mutex> lock(hand);
    learn_progress();
    ++handed;
    const bool wake = storer_to_wake();
    filling = ring_after(filling);
    const bool ring_full = handed == RING_BATCHES;
    reader_waits = ring_full;
    lock.unlock();
    if (wake) storer_woken.notify_one();
    if (!ring_full) return;
    lock.lock();
    reader_woken.wait(lock, [] { return !reader_waits; });
    learn_progress();
}

stored_record& next_record(int kind, int id, long offset) {
    if (filling->count == BATCH_RECORDS) {
        if (database_storing)
            hand_over();
        else
            store_batch(*filling);
    }
    stored_record& r = filling->records[filling->count++];
    r.kind = kind;
    r.id = id;
    r.offset = offset;
    r.last_name = false;
    return r;
}

}  // namespace

void database_store_begin() {
    // A reading left without its end (an exception through the reader) has
    // its thread ended first, so that no second thread is ever started.
    if (database_storing) database_store_end();
    last_names_added = 0;
    std::memset(recent_names, 0, sizeof recent_names);
    database_store_failure_seen = false;
    names_seen = 0;
    filling = oldest_handed = &ring[0];
    for (record_batch& b : ring) b.count = 0;
    handed = 0;
    storer_state = STORER_BUSY;
    reader_waits = ending = false;
    failure_noted = false;
    names_noted = 0;
    kept_errors_used = 0;
    database_storing = false;
    if (!database_store_in_thread) return;
    shown_error_writer = index_error_writer;
    index_error_writer = keep_error_line;
    try {
        storer = std::thread(storing_thread);
        database_storing = true;
    } catch (const std::system_error&) {
        // No thread to be had: each full batch is stored at once instead.
        index_error_writer = shown_error_writer;
    }
}

void database_store_person(int id, long offset, bool last_name) {
    stored_record& r = next_record(KIND_PERSON, id, offset);
    r.person = cur_person;
    r.last_name = last_name;
}

void database_store_family(int id, long offset) { next_record(KIND_FAMILY, id, offset).family = cur_family; }

int database_store_last_names() { return database_storing ? names_seen : last_names_added; }

void database_store_finish() {
    if (!database_storing || ending) return;
    std::unique_lock<std::mutex> lock(hand);
    learn_progress();
    if (filling->count) ++handed;
    ending = true;
    const bool wake = storer_to_wake();
    lock.unlock();
    if (wake) storer_woken.notify_one();
}

void database_store_end() {
    if (database_storing) {
        database_store_finish();
        storer.join();
        database_storing = false;
        index_error_writer = shown_error_writer;
        std::lock_guard<std::mutex> lock(hand);
        learn_progress();
    } else {
        store_batch(*filling);
        write_back();
    }
    names_seen = last_names_added;
}
