#include <cstring>

#include "gedcom/gedcom.h"

void ged_input_open(ged_input* in, FILE* file) {
    in->file = file;
    in->pos = 0;
    in->len = 0;
    in->next_cr = in->next_lf = 0;
    in->after_cr = false;
}

void ged_input_rewind(ged_input* in) {
    std::rewind(in->file);
    ged_input_open(in, in->file);
}

static bool refill(ged_input* in) {
    size_t got = std::fread(in->buf, 1, sizeof in->buf, in->file);
    in->pos = 0;
    in->len = static_cast<int>(got);
    in->next_cr = in->next_lf = -1;
    return got > 0;
}

// The position of the next c at or after from, remembered in *next so that
// each byte of the buffer is searched once for each of the two line ends.
static int next_of(ged_input* in, int* next, int c) {
    if (*next < in->pos) {
        const void* p = std::memchr(in->buf + in->pos, c, in->len - in->pos);
        *next = p ? static_cast<int>(static_cast<const unsigned char*>(p) - in->buf) : in->len;
    }
    return *next;
}

int ged_read_line(ged_input* in, char* line) {
    int n = 0;
    bool any = false;
    for (;;) {
        if (in->pos == in->len && !refill(in)) {
            if (!any) return -1;
            line[n] = 0;
            return n;
        }
        if (in->after_cr) {
            in->after_cr = false;
            if (in->buf[in->pos] == '\n') {
                ++in->pos;
                continue;
            }
        }
        any = true;
        int cr = next_of(in, &in->next_cr, '\r');
        int lf = next_of(in, &in->next_lf, '\n');
        int end = cr < lf ? cr : lf;
        int take = end - in->pos;
        if (take > GED_LINE_MAX - n) take = GED_LINE_MAX - n;
        std::memcpy(line + n, in->buf + in->pos, take);
        n += take;
        if (end == in->len) {
            in->pos = in->len;
            continue;
        }
        in->after_cr = end == cr;
        in->pos = end + 1;
        line[n] = 0;
        return n;
    }
}
