// Reading a file ahead of its lines. A thread of its own decodes the file's
// next blocks into a ring while the line input hands out the lines of the
// block it took last, so that the reading of the file and the work done with
// its lines overlap. The thread makes exactly the decoder calls that the line
// input would make, in the same order, so the lines come out the same.
//
// A wake-up costs the waker a system call, so neither side is woken for each
// block: the thread sleeps when the ring is full and is woken once half of it
// is free again, and the line input is woken only when it waits for a block.
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>

#include "gedcom/gedcom.h"

bool ged_read_ahead_wanted = true;

namespace {

constexpr int BLOCKS = 8;
unsigned char ring[BLOCKS][GED_INPUT_BLOCK];
size_t ring_got[BLOCKS];  // the bytes read into each block

// Counts of blocks since the start: read by the thread, and taken by the
// line input. The line input still needs the last two it took.
long produced, taken;
long freed() { return taken > 2 ? taken - 2 : 0; }

std::mutex hand;
std::condition_variable changed;
bool stopping, at_end, thread_sleeps, input_waits;
bool first_pending;  // the first block is being read by the line input's thread
ged_input* reading;  // the input whose decoder the thread uses
pthread_t thread;

// Wakes the side that sleeps on *sleeps, once: the flag is cleared here, so
// that further changes before it runs wake it no more.
void wake(bool* sleeps, std::unique_lock<std::mutex>& lock) {
    *sleeps = false;
    lock.unlock();
    changed.notify_all();
    lock.lock();
}

size_t read_block(int slot) { return ged_decode_read(&reading->decoder, ring[slot] + GED_LINE_MAX, GED_INPUT_BUFFER); }

void note_block(int slot, size_t got) {
    ring_got[slot] = got;
    if (got)
        ++produced;
    else
        at_end = true;
}

void* read_ahead(void*) {
    pthread_setname_np(pthread_self(), "reading");
    std::unique_lock<std::mutex> lock(hand);
    for (;;) {
        if (!stopping && (first_pending || produced - freed() == BLOCKS)) {
            thread_sleeps = true;
            changed.wait(lock, [] { return !thread_sleeps || stopping; });
            thread_sleeps = false;
        }
        if (stopping || at_end) return nullptr;
        int slot = static_cast<int>(produced % BLOCKS);
        lock.unlock();
        size_t got = read_block(slot);
        lock.lock();
        note_block(slot, got);
        if (input_waits) wake(&input_waits, lock);
    }
}

bool regular_file(FILE* file) {
    struct stat st;
    int fd = fileno(file);
    return fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool ged_read_ahead_begin(ged_input* in) {
    if (!ged_read_ahead_wanted || reading || !regular_file(in->decoder.file)) return false;
    produced = taken = 0;
    stopping = at_end = thread_sleeps = input_waits = false;
    first_pending = true;
    reading = in;
    // The thread takes no signals: they stay with the threads that handle them.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    bool started = pthread_create(&thread, nullptr, read_ahead, nullptr) == 0;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (!started) {
        reading = nullptr;
        return false;
    }
    in->reading_ahead = true;
    // The line input wants the first block at once, before the new thread
    // could have read it: that one is read here while the thread starts.
    size_t got = read_block(0);
    std::unique_lock<std::mutex> lock(hand);
    note_block(0, got);
    first_pending = false;
    if (thread_sleeps) wake(&thread_sleeps, lock);
    return true;
}

void ged_read_ahead_end(ged_input* in) {
    if (!in->reading_ahead) return;
    {
        std::unique_lock<std::mutex> lock(hand);
        stopping = true;
        wake(&thread_sleeps, lock);
    }
    pthread_join(thread, nullptr);
    reading = nullptr;
    in->reading_ahead = false;
}

unsigned char* ged_read_ahead_next(size_t* got) {
    std::unique_lock<std::mutex> lock(hand);
    if (taken == produced && !at_end) {
        input_waits = true;
        changed.wait(lock, [] { return !input_waits; });
    }
    if (taken == produced) return nullptr;
    int slot = static_cast<int>(taken % BLOCKS);
    *got = ring_got[slot];
    ++taken;
    if (thread_sleeps && produced - freed() <= BLOCKS / 2) wake(&thread_sleeps, lock);
    return ring[slot];
}
