// Reading the store: its header when it is opened, and the items of a
// record, every length checked against the bytes there are.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "lives/lives_internal.h"

// Start with crc 0, or pass an earlier result to go on from it: bytes given in several calls yield
// the same value as in one. With n of 0 crc comes back unchanged.
uint32_t lv_crc(uint32_t crc, const uint8_t* bytes, size_t n) {
    // zlib takes at most 4 GB a call.
    while (n > 0) {
        // The length zlib takes is a uInt, so n is cut into parts of at most 1 GiB before the
        // cast; 2.5 GiB takes three rounds.
        uInt part = n > 0x40000000u ? 0x40000000u : static_cast<uInt>(n);
        crc = static_cast<uint32_t>(crc32(crc, bytes, part));
        bytes += part;
        n -= part;
    }
    return crc;
}

namespace {

// The multiplier is odd, so the product can be undone modulo 2^64, and so can the shift and XOR;
// two different states given the same word therefore stay different. Multiplying carries changes
// only towards the high bits, and the shift brings them back down.
uint64_t check_step(uint64_t h, uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

}  // namespace

// Loops because pread may return fewer bytes than asked. End of file and an error both give false,
// with into perhaps partly filled. The descriptor's own position is not used or moved.
bool lv_read_at(int fd, uint64_t offset, void* into, size_t n) {
    uint8_t* p = static_cast<uint8_t*>(into);
    while (n > 0) {
        ssize_t got = pread(fd, p, n, static_cast<off_t>(offset));
        if (got <= 0) return false;
        p += got;
        n -= static_cast<size_t>(got);
        offset += static_cast<uint64_t>(got);
    }
    return true;
}

uint32_t lv_record_check(const uint8_t* head, const uint8_t* items, size_t n) {
    // Bytes 0 to 11 of the head go in as one word of 8 and one of 4. Bytes 12 to 15 stay out,
    // since they hold the result.
    uint64_t h = check_step(check_step(0x243F6A8885A308D3ull, lv_get64(head)), lv_get32(head + 8));
    // Four lanes of 32 bytes run side by side, so that their multiplies overlap.
    uint64_t lane[4] = {h, h + 1, h + 2, h + 3};
    for (; n >= 32; n -= 32, items += 32)
        for (int i = 0; i < 4; ++i) lane[i] = check_step(lane[i], lv_get64(items + 8 * i));
    // The lanes are chained one into the next, so their order counts. With fewer than 32 bytes of
    // items they are folded in at their starting values.
    h = check_step(check_step(check_step(lane[0], lane[1]), lane[2]), lane[3]);
    // What the lanes left over: 45 bytes of items make one round of 32, one word of 8 here and a
    // tail of 5.
    for (; n >= 8; n -= 8, items += 8) h = check_step(h, lv_get64(items));
    uint64_t tail = 0;
    for (size_t i = 0; i < n; ++i) tail |= static_cast<uint64_t>(items[i]) << (8 * i);
    // By now n is the tail's length, 0 to 7. Folding it in tells a tail of one zero byte from an
    // empty one, as both give a tail word of 0.
    h = check_step(check_step(h, tail), n);
    return static_cast<uint32_t>(h ^ (h >> 32));
}

void lv_header_put(uint8_t b[LIVES_HEADER_SIZE], const lives_header& h) {
    // Clears the whole header first, so that bytes 48 to 59 are zero as lv_header_get demands.
    for (int i = 0; i < LIVES_HEADER_SIZE; ++i) b[i] = 0;
    for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(LIVES_MAGIC[i]);
    lv_put32(b + 8, h.version);
    lv_put32(b + 12, h.persons);
    lv_put32(b + 16, h.families);
    lv_put32(b + 20, h.shared);
    lv_put64(b + 24, h.tables);
    lv_put64(b + 32, h.file_size);
    lv_put32(b + 40, h.key_bytes);
    lv_put32(b + 44, h.tables_crc);
    // Must come last, as it covers all the fields written above.
    lv_put32(b + 60, lv_crc(0, b, 60));
}

bool lv_header_get(const uint8_t b[LIVES_HEADER_SIZE], lives_header* h) {
    for (int i = 0; i < 8; ++i)
        if (b[i] != static_cast<uint8_t>(LIVES_MAGIC[i])) return false;
    for (int i = 48; i < 60; ++i)
        if (b[i]) return false;
    // The CRC is compared before any field is copied, so h is left untouched when the result is
    // false. Version and sizes are not judged here; that is left to the callers.
    if (lv_get32(b + 60) != lv_crc(0, b, 60)) return false;
    h->version = lv_get32(b + 8);
    h->persons = lv_get32(b + 12);
    h->families = lv_get32(b + 16);
    h->shared = lv_get32(b + 20);
    h->tables = lv_get64(b + 24);
    h->file_size = lv_get64(b + 32);
    h->key_bytes = lv_get32(b + 40);
    h->tables_crc = lv_get32(b + 44);
    return true;
}

int lv_open_store(const char* host_dir, lives_header* h) {
    std::string path = std::string(host_dir) + "/" + LIVES_FILE_NAME;
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    uint8_t head[LIVES_HEADER_SIZE];
    // The order matters: h is read only after lv_header_get has filled it. The last two tests let
    // a caller compute file_size - tables without wrapping. On success the descriptor is the
    // caller's to close.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lv_read_at(fd, 0, head, sizeof head) &&
        lv_header_get(head, h) && h->version == LIVES_VERSION && h->file_size == static_cast<uint64_t>(st.st_size) &&
        h->tables >= LIVES_HEADER_SIZE && h->tables <= h->file_size)
        return fd;
    close(fd);
    return -1;
}

namespace {

// The next item at *p, its text copied: false when its head or its text would pass end.
bool next_item(const uint8_t** p, const uint8_t* end, int* code, std::string* text) {
    // Points into the record's buffer and has no ending zero, so the copy goes by len.
    const char* bytes;
    uint32_t len;
    if (!lv_next_item(p, end, code, &bytes, &len)) return false;
    text->assign(bytes, len);
    return true;
}

// Null for a code that is no part of a name, which lv_decode_record takes as a sign that the item
// does not belong there.
std::string* name_part(lives_name& n, int code) {
    switch (code) {
    case LIVES_GIVEN: return &n.given;
    case LIVES_SURNAME: return &n.surname;
    case LIVES_PREFIX: return &n.prefix;
    case LIVES_SUFFIX: return &n.suffix;
    case LIVES_NICKNAME: return &n.nickname;
    case LIVES_SURNAME_PREFIX: return &n.surname_prefix;
    case LIVES_NAME_TYPE: return &n.type;
    default: return nullptr;
    }
}

// Notes and sources give null too: an event can have several, so lv_decode_record appends them
// itself.
std::string* event_field(lives_event& e, int code) {
    switch (code) {
    case LIVES_EVENT_VALUE: return &e.value;
    case LIVES_EVENT_TYPE: return &e.type;
    case LIVES_EVENT_DATE: return &e.date;
    case LIVES_EVENT_PLACE: return &e.place;
    case LIVES_EVENT_AGE: return &e.age;
    case LIVES_EVENT_CAUSE: return &e.cause;
    default: return nullptr;
    }
}

std::string* media_field(lives_media& m, int code) {
    switch (code) {
    case LIVES_MEDIA_FILE: return &m.file;
    case LIVES_MEDIA_FORM: return &m.format;
    case LIVES_MEDIA_TITLE: return &m.title;
    default: return nullptr;
    }
}

// A reference's text from its shared record: appended to texts (a note's
// text or a source's title) when the record is there; a reference to none
// adds nothing. False when the record is damaged.
bool add_referred(lives_lookup lookup, const std::string& key, std::vector<std::string>* texts) {
    lives_shared shared;
    // Without a lookup the reference counts as not found: nothing is added and the decoding goes
    // on.
    int found = lookup ? lookup(key.data(), key.size(), &shared) : 0;
    if (found > 0) texts->push_back(std::move(shared.text));
    return found >= 0;
}

// What the last item started, which the items after it may belong to.
enum open_part { OPEN_NONE, OPEN_NAME, OPEN_EVENT, OPEN_MEDIA };

}  // namespace

// Appends to the lists of out, so it should come in empty; after false it may hold the items read
// before the fault. No items at all is a valid record.
bool lv_decode_record(const uint8_t* items, size_t n, lives_lookup lookup, lives_record* out) {
    const uint8_t* p = items;
    const uint8_t* end = items + n;
    int code;
    std::string text;
    open_part open = OPEN_NONE;
    while (p < end) {
        if (!next_item(&p, end, &code, &text)) return false;
        std::string* field;
        // A case that ends in continue keeps the current name, event or link open; one that ends
        // in break reaches the line below the switch that closes it.
        switch (code) {
        case LIVES_NAME:
            out->names.push_back({});
            out->names.back().full = std::move(text);
            open = OPEN_NAME;
            continue;
        case LIVES_EVENT:
            out->events.push_back({});
            out->events.back().tag = std::move(text);
            open = OPEN_EVENT;
            continue;
        case LIVES_MEDIA:
            // The text of this item is not kept; the link's fields come from the LIVES_MEDIA_*
            // items after it.
            out->media.push_back({});
            open = OPEN_MEDIA;
            continue;
        case LIVES_NOTE: out->notes.push_back(std::move(text)); break;
        case LIVES_SOURCE: out->sources.push_back(std::move(text)); break;
        case LIVES_NOTE_REF:
            if (!add_referred(lookup, text, &out->notes)) return false;
            break;
        case LIVES_SOURCE_REF:
            if (!add_referred(lookup, text, &out->sources)) return false;
            break;
        case LIVES_MEDIA_REF: {
            lives_shared shared;
            int found = lookup ? lookup(text.data(), text.size(), &shared) : 0;
            if (found < 0) return false;
            if (found > 0) out->media.push_back(std::move(shared.media));
            break;
        }
        default:
            // Testing open first also guarantees that back() has an element. A name, a note and
            // then a surname fails at the surname, because the note closed the name. A part given
            // twice keeps the later text.
            if (open == OPEN_NAME && (field = name_part(out->names.back(), code))) {
                *field = std::move(text);
            } else if (open == OPEN_MEDIA && (field = media_field(out->media.back(), code))) {
                *field = std::move(text);
            } else if (open == OPEN_EVENT && (field = event_field(out->events.back(), code))) {
                *field = std::move(text);
            } else if (open == OPEN_EVENT && code == LIVES_EVENT_NOTE) {
                out->events.back().notes.push_back(std::move(text));
            } else if (open == OPEN_EVENT && code == LIVES_EVENT_SOURCE) {
                out->events.back().sources.push_back(std::move(text));
            } else if (open == OPEN_EVENT && code == LIVES_EVENT_NOTE_REF) {
                if (!add_referred(lookup, text, &out->events.back().notes)) return false;
            } else if (open == OPEN_EVENT && code == LIVES_EVENT_SOURCE_REF) {
                if (!add_referred(lookup, text, &out->events.back().sources)) return false;
            } else {
                // A code that fits nothing open ends the decoding, and so do LIVES_KEY and
                // LIVES_TEXT, which belong to shared records.
                return false;
            }
            // Notes and sources under an event leave it open, so its date may still follow them.
            continue;
        }
        // A record's own note, source or link ends what was open.
        open = OPEN_NONE;
    }
    return true;
}

bool lv_decode_shared(const uint8_t* items, size_t n, lives_shared* out) {
    const uint8_t* p = items;
    const uint8_t* end = items + n;
    int code;
    std::string text;
    // An empty record fails here as well, since there is no first item to read.
    if (!next_item(&p, end, &code, &out->key) || code != LIVES_KEY) return false;
    while (p < end) {
        if (!next_item(&p, end, &code, &text)) return false;
        std::string* field = media_field(out->media, code);
        // The first text that is not empty wins, here and for the media fields: titles "A" and
        // then "B" leave "A". Later repeats match neither branch and are passed over, while a code
        // that is neither text nor media field is malformed.
        if (code == LIVES_TEXT && out->text.empty())
            out->text = std::move(text);
        else if (field && field->empty())
            *field = std::move(text);
        else if (code != LIVES_TEXT && !field)
            return false;
    }
    return true;
}
