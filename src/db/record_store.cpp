// Storing a conversion's records: each finished record is appended to its
// file and its entry added to its index, a person's last name to lnames.idx.
// While a file is read these steps are done by a second thread, so that the
// reading and the storing overlap: the reader fills a batch with copies of
// the finished records, and a full batch goes to the storing thread while the
// reader fills the other one. The storing thread takes the records in the
// order they were finished and does exactly what storing them at once would
// do, so the files come out the same byte for byte.
//
// While it runs, the storing thread alone uses the index engine, the record
// files' buffers and database_write_error; the reader learns of a failed
// write, and of the last names added, at each hand-over. The index engine's
// error lines are kept and shown by the reader then, so that only the reader
// draws on the screen.
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>

#include "db/database.h"
#include "platform/kit/kit.h"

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

constexpr int BATCH_RECORDS = 2048;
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
    text_decimal(entry.key, r.id);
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

record_batch batches[2];
record_batch* filling = &batches[0];  // the reader's
std::thread storer;
std::mutex hand;
std::condition_variable handed;
record_batch* waiting;  // handed over, not yet stored
bool ending;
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

void storing_thread() {
    pthread_setname_np(pthread_self(), "storing");
    std::unique_lock<std::mutex> lock(hand);
    for (;;) {
        handed.wait(lock, [] { return waiting || ending; });
        if (!waiting) {
            lock.unlock();
            write_back();
            return;
        }
        record_batch* b = waiting;
        lock.unlock();
        store_batch(*b);
        lock.lock();
        waiting = nullptr;
        handed.notify_all();
    }
}

// Under the lock, once the storing thread holds no batch: what it has done so far.
void learn_progress() {
    database_store_failure_seen = database_write_error != 0;
    names_seen = last_names_added;
    if (kept_errors_used && shown_error_writer)
        shown_error_writer(kept_errors);
    else if (kept_errors_used)
        std::fputs(kept_errors, stdout);  // where the engine writes them when no writer is set
    kept_errors_used = 0;
    kept_errors[0] = 0;
}

void hand_over() {
    std::unique_lock<std::mutex> lock(hand);
    handed.wait(lock, [] { return !waiting; });
    learn_progress();
    waiting = filling;
    filling = filling == &batches[0] ? &batches[1] : &batches[0];
    handed.notify_all();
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
    filling = &batches[0];
    batches[0].count = batches[1].count = 0;
    waiting = nullptr;
    ending = false;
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
    if (filling->count) hand_over();
    std::lock_guard<std::mutex> lock(hand);
    ending = true;
    handed.notify_all();
}

void database_store_end() {
    if (database_storing) {
        database_store_finish();
        storer.join();
        database_storing = false;
        index_error_writer = shown_error_writer;
        learn_progress();
    } else {
        store_batch(*filling);
        write_back();
    }
    names_seen = last_names_added;
}
