// The line input: lines are handed out where they lie in the block read, and
// only the start of a line cut by the end of a read is moved. Line ends are
// found 64 bytes at a time, and each such block serves every line that ends
// inside it (found a byte at a time, a whole conversion of 30,000 persons
// took 9% longer).
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gedcom/gedcom.h"

namespace {

constexpr int KEPT = GED_TEXT_MAX;  // where each read starts in buf

void forget_ends(ged_input* in) { in->ends_at = -1; }

// Reads the next bytes into a block, from KEPT on; the kept bytes of the
// block in use from keep_from on go right before them. False at the end of
// the file, the kept bytes moved all the same.
bool refill_keeping(ged_input* in, int keep_from, int kept) {
    std::memmove(in->buf + KEPT - kept, in->buf + keep_from, kept);
    size_t got = ged_decode_read(&in->decoder, in->buf + KEPT, GED_INPUT_BUFFER);
    in->pos = KEPT;
    in->len = KEPT + static_cast<int>(got);
    // The decoder says where its text may first hold a byte above 127; the
    // kept bytes are looked at here.
    in->high_at = static_cast<int>(ged_first_high(in->buf, static_cast<size_t>(KEPT - kept), KEPT));
    if (in->high_at == KEPT) in->high_at += static_cast<int>(in->decoder.high_out);
    forget_ends(in);
    return got > 0;
}

bool refill(ged_input* in) { return refill_keeping(in, in->len, 0); }

// Bit i is set when p[i] is one of the three characters.
uint64_t bits_of(const unsigned char* p, char a, char b, char c) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b), vc = _mm_set1_epi8(c);
    uint64_t bits = 0;
    for (int i = 0; i < 64; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)), _mm_cmpeq_epi8(v, vc));
        bits |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit))) << i;
    }
    return bits;
#else
    uint64_t bits = 0;
    for (int i = 0; i < 64; ++i) bits |= static_cast<uint64_t>(p[i] == a || p[i] == b || p[i] == c) << i;
    return bits;
#endif
}

uint64_t line_end_bits(const unsigned char* p) { return bits_of(p, '\r', '\n', '\n'); }

// The first CR or LF of buf at or after at and before len, or len.
int find_line_end(ged_input* in, int at) {
    while (at < in->len) {
        if (in->ends_at < 0 || at < in->ends_at || at >= in->ends_at + 64) {
            in->ends_at = at;
            in->ends = line_end_bits(in->buf + at);
        }
        uint64_t ahead = in->ends >> (at - in->ends_at);
        if (ahead) {
            int end = at + __builtin_ctzll(ahead);
            return end < in->len ? end : in->len;  // bits past len are of stale bytes
        }
        at = in->ends_at + 64;
    }
    return in->len;
}

// The length of the first n bytes of a line, cut where a character starts.
int cut_at_character(const unsigned char* line, int n) {
    int last = n - 1;  // the start of the last character
    while (last > 0 && n - last < 4 && (line[last] & 0xC0) == 0x80) --last;
    unsigned char lead = line[last];
    int size = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return last + size > n ? last : n;
}

}  // namespace

static void start_reading(ged_input* in) {
    in->pos = in->len = in->high_at = KEPT;
    in->after_cr = false;
    in->line_start = true;
    forget_ends(in);
}

void ged_input_open(ged_input* in, FILE* file) {
    in->file = file;
    ged_decode_open(&in->decoder, file);
    start_reading(in);
}

void ged_input_rewind(ged_input* in) {
    ged_decode_rewind(&in->decoder);
    start_reading(in);
}

char* ged_next_line(ged_input* in, int* len) {
    if (in->after_cr) {
        if (in->pos == in->len && !refill(in)) return nullptr;
        in->after_cr = false;
        if (in->buf[in->pos] == '\n') ++in->pos;
    }
    if (in->pos == in->len && !refill(in)) return nullptr;
    int start = in->pos;
    int end;
    for (;;) {
        end = find_line_end(in, in->pos);
        if (end < in->len) {
            in->after_cr = in->buf[end] == '\r';
            in->pos = end + 1;
            break;
        }
        // The read ends inside the line: its first characters, all that is
        // read of it, go right before the next read.
        int kept = in->len - start < KEPT ? in->len - start : KEPT;
        bool more = refill_keeping(in, start, kept);
        start = KEPT - kept;
        if (!more) {
            end = KEPT;  // the file's last line, without a line end
            break;
        }
    }
    int n = end - start;
    if (n > GED_TEXT_MAX) n = cut_at_character(in->buf + start, GED_TEXT_MAX);
    if (in->high_at < start) in->high_at = static_cast<int>(ged_first_high(in->buf, start, in->len));
    in->line_high = in->high_at < start + n;
    in->buf[start + n] = 0;
    *len = n;
    return reinterpret_cast<char*>(in->buf + start);
}

char* ged_next_header_line(ged_input* in, int* len) {
    bool start = in->line_start;
    for (;;) {
        if (in->pos == in->len && !refill(in)) return nullptr;
        // A byte starts a line when it is the first of the file or follows a CR
        // or an LF; the LF of a CR LF starts no line, but it is no candidate.
        for (int at = in->pos; at < in->len; at += 64) {
            uint64_t ends = line_end_bits(in->buf + at);
            uint64_t starts = ends << 1 | static_cast<uint64_t>(start);
            uint64_t hits = starts & bits_of(in->buf + at, '0', ' ', '\t');
            if (in->len - at < 64) hits &= (uint64_t{1} << (in->len - at)) - 1;  // the rest is stale
            if (hits) {
                in->pos = at + __builtin_ctzll(hits);
                in->after_cr = false;
                in->line_start = true;
                return ged_next_line(in, len);
            }
            start = ends >> 63;
        }
        // The last byte read decides whether the next read starts a line.
        unsigned char last = in->buf[in->len - 1];
        start = last == '\r' || last == '\n';
        in->pos = in->len;
    }
}

int ged_read_line(ged_input* in, char* line) {
    int n;
    const char* text = ged_next_line(in, &n);
    if (!text) return -1;
    std::memcpy(line, text, n + 1);
    return n;
}
