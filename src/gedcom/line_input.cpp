// The line input: lines are handed out where they lie in the read buffer, and
// only the start of a line cut by the end of a read is moved.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gedcom/gedcom.h"

namespace {

constexpr int KEPT = GED_LINE_MAX;  // where each read starts in buf

bool refill(ged_input* in) {
    size_t got = std::fread(in->buf + KEPT, 1, GED_INPUT_BUFFER, in->file);
    in->pos = KEPT;
    in->len = KEPT + static_cast<int>(got);
    return got > 0;
}

// The first CR or LF in [p, end), or end.
const unsigned char* find_line_end(const unsigned char* p, const unsigned char* end) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (hits) return p + __builtin_ctz(static_cast<unsigned>(hits));
        p += 16;
    }
#endif
    while (p < end && *p != '\r' && *p != '\n') ++p;
    return p;
}

}  // namespace

void ged_input_open(ged_input* in, FILE* file) {
    in->file = file;
    in->pos = in->len = KEPT;
    in->after_cr = false;
}

void ged_input_rewind(ged_input* in) {
    std::rewind(in->file);
    ged_input_open(in, in->file);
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
        end = static_cast<int>(find_line_end(in->buf + in->pos, in->buf + in->len) - in->buf);
        if (end < in->len) {
            in->after_cr = in->buf[end] == '\r';
            in->pos = end + 1;
            break;
        }
        // The read ends inside the line: its first characters, all that is
        // read of it, go right before the next read.
        int kept = in->len - start < KEPT ? in->len - start : KEPT;
        std::memmove(in->buf + KEPT - kept, in->buf + start, kept);
        start = KEPT - kept;
        if (!refill(in)) {
            end = KEPT;  // the file's last line, without a line end
            break;
        }
    }
    int n = end - start < GED_LINE_MAX ? end - start : GED_LINE_MAX;
    in->buf[start + n] = 0;
    *len = n;
    return reinterpret_cast<char*>(in->buf + start);
}

int ged_read_line(ged_input* in, char* line) {
    int n;
    const char* text = ged_next_line(in, &n);
    if (!text) return -1;
    std::memcpy(line, text, n + 1);
    return n;
}
