// The decoding stage under the line input: the bytes of the file, in the
// character set found at its start, become UTF-8. A run of plain ASCII is
// passed on as it stands, read straight into the caller's buffer where nothing
// waits before it; so is valid UTF-8, once checked. UTF-16, Windows-1252 and
// Macintosh bytes are decoded by the C library's iconv, ANSEL and the PC set
// by our own tables.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "gedcom/charset.h"
#include "platform/cp437.h"

namespace {

// One converter to UTF-32 per set, opened when first needed and kept, reset
// before each use.
iconv_t converters[GED_CS_MAC + 1];
bool converter_tried[GED_CS_MAC + 1];

const char* iconv_name(int charset) {
    switch (charset) {
    case GED_CS_ANSI: return "CP1252";
    case GED_CS_UTF16LE: return "UTF-16LE";
    case GED_CS_UTF16BE: return "UTF-16BE";
    case GED_CS_MAC: return "MACINTOSH";
    default: return nullptr;
    }
}

iconv_t converter(int charset) {
    if (!converter_tried[charset]) {
        converter_tried[charset] = true;
        converters[charset] = iconv_open("UTF-32LE", iconv_name(charset));
    }
    iconv_t cd = converters[charset];
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return cd;
}

// The most bytes one character takes in the sets read through iconv
// (UTF-16's surrogate pairs), and in UTF-8.
constexpr size_t MAX_CHAR_BYTES = 4;

bool wide(int charset) { return charset == GED_CS_UTF16LE || charset == GED_CS_UTF16BE; }

bool fill_raw(ged_decoder* d) {
    int kept = d->raw_len - d->raw_pos;
    std::memmove(d->raw, d->raw + d->raw_pos, static_cast<size_t>(kept));
    d->raw_pos = 0;
    size_t got = std::fread(d->raw + kept, 1, static_cast<size_t>(GED_RAW_BUFFER - kept), d->file);
    d->raw_len = kept + static_cast<int>(got);
    return got > 0;
}

// Whether the bytes from the decoder's place to the end of the file are valid
// UTF-8; the file is left where it was.
bool rest_is_utf8(ged_decoder* d) {
    long back = std::ftell(d->file);
    static unsigned char chunk[GED_RAW_BUFFER];
    int need = 0;  // continuation bytes still due
    bool valid = true;
    const unsigned char* p = d->raw + d->raw_pos;
    size_t n = static_cast<size_t>(d->raw_len - d->raw_pos);
    do {
        for (size_t i = 0; i < n && valid; ++i) {
            unsigned char c = p[i];
            if (need) {
                valid = (c & 0xC0) == 0x80;
                --need;
            } else if (c >= 0xC2 && c <= 0xDF) {
                need = 1;
            } else if (c >= 0xE0 && c <= 0xEF) {
                need = 2;
            } else if (c >= 0xF0 && c <= 0xF4) {
                need = 3;
            } else {
                valid = c < 0x80;
            }
        }
        p = chunk;
    } while (valid && (n = std::fread(chunk, 1, sizeof chunk, d->file)) > 0);
    std::fseek(d->file, back, SEEK_SET);
    return valid && !need;
}

void settle(ged_decoder* d) {
    d->charset = rest_is_utf8(d) ? GED_CS_UTF8 : GED_CS_ANSI;
    d->tentative = false;
}

// The caller's buffer being filled, and where in it the first byte above 127
// was written (max while none was).
struct sink {
    unsigned char* out;
    size_t n, max;
    size_t high;
};

bool room(const sink& s) { return s.max - s.n >= GED_DECODE_ROOM; }

void note_high(sink& s) {
    if (s.high == s.max) s.high = s.n;
}

void put_utf8(sink& s, char32_t cp) {
    if (cp >= 0x80) note_high(s);
    s.n += static_cast<size_t>(ged_utf8_put(cp, s.out + s.n));
}

void put_unreadable(ged_decoder* d, sink& s) {
    ++d->unreadable;
    s.out[s.n++] = '?';
}

// ANSEL: marks stand before their letter; they are kept until it comes, and
// composed with it where the two make a letter. The others follow it, as
// Unicode writes them, save after a control character such as a line's end.
void put_ansel(ged_decoder* d, sink& s, unsigned char b) {
    char32_t cp = b < 0x80 ? b : ged_ansel_char(b);
    if (!cp) {
        d->mark_count = 0;
        put_unreadable(d, s);
        return;
    }
    if (ged_is_combining(cp)) {
        if (d->mark_count < 4) d->marks[d->mark_count++] = cp;
        return;
    }
    char32_t apart[4];
    int apart_count = 0;
    for (int i = 0; i < d->mark_count; ++i) {
        char32_t joined = ged_compose(cp, d->marks[i]);
        if (joined)
            cp = joined;
        else
            apart[apart_count++] = d->marks[i];
    }
    d->mark_count = 0;
    put_utf8(s, cp);
    if (cp >= 0x20)
        for (int i = 0; i < apart_count; ++i) put_utf8(s, apart[i]);
}

// UTF-8 bytes above 127 up to end: valid characters are copied as they stand,
// and each byte that starts none is unreadable. A character cut by the end of
// the bytes read stays for the next read; anywhere else, and at the end of the
// file, it is unreadable.
void put_utf8_run(ged_decoder* d, sink& s, int end, bool at_eof) {
    while (d->raw_pos < end && room(s)) {
        char32_t cp;
        int size = ged_utf8_char(d->raw + d->raw_pos, end - d->raw_pos, &cp);
        if (size == 0 && end == d->raw_len && !at_eof) return;
        if (size <= 0) {
            ++d->raw_pos;
            put_unreadable(d, s);
            continue;
        }
        note_high(s);
        std::memcpy(s.out + s.n, d->raw + d->raw_pos, static_cast<size_t>(size));
        s.n += static_cast<size_t>(size);
        d->raw_pos += size;
    }
}

// Decodes the raw bytes up to end through iconv while there is room. An
// incomplete character at the end of the bytes read stays for the next read;
// anywhere else, and at the end of the file, it is unreadable.
void put_iconv(ged_decoder* d, sink& s, int end, bool at_eof) {
    iconv_t cd = converter(d->charset);
    int step = wide(d->charset) ? 2 : 1;
    while (d->raw_pos < end && room(s)) {
        char32_t cps[512];
        size_t want = (s.max - s.n) / MAX_CHAR_BYTES;
        if (want > 512) want = 512;
        char* in = reinterpret_cast<char*>(d->raw + d->raw_pos);
        size_t in_left = static_cast<size_t>(end - d->raw_pos);
        // iconv is handed no more bytes than the characters wanted can take:
        // given the whole raw block for 512 characters, it converts far past
        // what it can write, again at every call. With this cut and ASCII
        // passed on at once, UTF-16 converts 1.25 times as slowly as ASCII
        // (30,000 persons, whole process: 19 ms against 16 ms), not 5.5.
        const bool cut = in_left > want * MAX_CHAR_BYTES;
        if (cut) in_left = want * MAX_CHAR_BYTES;
        char* to = reinterpret_cast<char*>(cps);
        size_t to_left = want * sizeof(char32_t);
        int err = EILSEQ;  // a set the C library lacks reads as unreadable
        if (cd != reinterpret_cast<iconv_t>(-1))
            err = iconv(cd, &in, &in_left, &to, &to_left) == static_cast<size_t>(-1) ? errno : 0;
        d->raw_pos = static_cast<int>(reinterpret_cast<unsigned char*>(in) - d->raw);
        size_t got = (want * sizeof(char32_t) - to_left) / sizeof(char32_t);
        for (size_t i = 0; i < got; ++i) put_utf8(s, cps[i]);
        // A character the cut split is read whole next time round (iconv may
        // say so rather than that the output is full).
        if (err == EINVAL && cut) continue;
        bool stuck = err == EILSEQ || (err == EINVAL && (end < d->raw_len || at_eof));
        if (err == EINVAL && !stuck) return;
        if (stuck && room(s)) {
            d->raw_pos = d->raw_pos + step <= end ? d->raw_pos + step : end;
            put_unreadable(d, s);
            cd = converter(d->charset);
        }
    }
}

// UTF-16: the code units of ASCII become their bytes at once, while there is
// room, as a run of ASCII bytes is passed on in the 8-bit sets; what lies
// between them goes through iconv. The end of the run of other units after
// them, or of the bytes read when no ASCII unit follows.
int put_wide_ascii(ged_decoder* d, sink& s) {
    const int low = d->charset == GED_CS_UTF16LE ? 0 : 1;  // the unit's byte that holds the character
    auto ascii = [&](int at) { return d->raw[at + 1 - low] == 0 && d->raw[at + low] < 0x80; };
    int at = d->raw_pos;
    while (at + 2 <= d->raw_len && s.n < s.max && ascii(at)) {
        s.out[s.n++] = d->raw[at + low];
        at += 2;
    }
    d->raw_pos = at;
    while (at + 2 <= d->raw_len && !ascii(at)) at += 2;
    return at + 2 <= d->raw_len ? at : d->raw_len;
}

}  // namespace

void ged_decode_open(ged_decoder* d, FILE* file) {
    d->file = file;
    d->raw_len = static_cast<int>(std::fread(d->raw, 1, GED_RAW_BUFFER, file));
    d->charset = ged_detect_charset(d->raw, d->raw_len, &d->bom_len, &d->tentative);
    d->raw_pos = d->bom_len;
    d->unreadable = 0;
    d->mark_count = 0;
}

void ged_decode_rewind(ged_decoder* d) {
    std::rewind(d->file);
    d->raw_len = static_cast<int>(std::fread(d->raw, 1, GED_RAW_BUFFER, d->file));
    d->raw_pos = d->raw_len < d->bom_len ? d->raw_len : d->bom_len;
    d->unreadable = 0;
    d->mark_count = 0;
}

size_t ged_decode_read(ged_decoder* d, unsigned char* out, size_t max) {
    if (max > GED_RAW_BUFFER) max = GED_RAW_BUFFER;
    sink s{out, 0, max, max};
    bool narrow = !wide(d->charset);
    if (d->raw_pos == d->raw_len && narrow && !d->mark_count) {
        // Nothing waits: read straight into out, and keep from its first byte above 127 on.
        size_t got = std::fread(out, 1, max, d->file);
        size_t high = ged_first_high(out, 0, got);
        d->high_out = high;
        if (high == got) return got;
        std::memcpy(d->raw, out + high, got - high);
        d->raw_pos = 0;
        d->raw_len = static_cast<int>(got - high);
        s.n = high;
    }
    bool at_eof = false;
    while (room(s)) {
        if (d->raw_pos == d->raw_len) {
            if (at_eof || !fill_raw(d)) break;
        }
        int before = d->raw_pos;
        if (!narrow) {
            put_iconv(d, s, put_wide_ascii(d, s), at_eof);
        } else {
            // ASCII runs as they stand; the bytes above 127 up to the next
            // plain byte, which no multi-byte character of these sets holds, decoded.
            int high = static_cast<int>(
                ged_first_high(d->raw, static_cast<size_t>(d->raw_pos), static_cast<size_t>(d->raw_len)));
            int plain = high - d->raw_pos;
            if (plain && !d->mark_count) {
                int n = plain < static_cast<int>(s.max - s.n) ? plain : static_cast<int>(s.max - s.n);
                std::memcpy(s.out + s.n, d->raw + d->raw_pos, static_cast<size_t>(n));
                s.n += static_cast<size_t>(n);
                d->raw_pos += n;
                continue;
            }
            if (d->tentative) settle(d);
            if (d->charset == GED_CS_ANSEL) {
                put_ansel(d, s, d->raw[d->raw_pos++]);
                continue;
            }
            if (d->charset == GED_CS_IBMPC) {
                put_utf8(s, CP437_TO_UNICODE[d->raw[d->raw_pos++]]);
                continue;
            }
            int end = high;
            while (end < d->raw_len && d->raw[end] >= 0x80) ++end;
            if (d->charset == GED_CS_UTF8)
                put_utf8_run(d, s, end, at_eof);
            else
                put_iconv(d, s, end, at_eof);
        }
        // Nothing decoded: the rest of a character is still to be read.
        if (d->raw_pos == before && room(s) && !fill_raw(d)) at_eof = true;
    }
    d->high_out = s.high < s.n ? s.high : s.n;
    return s.n;
}
