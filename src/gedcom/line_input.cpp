#include <cstring>

#include "gedcom/gedcom.h"

void ged_input_open(ged_input* in, FILE* file) {
    in->file = file;
    in->pos = 0;
    in->len = 0;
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
    return got > 0;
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
        const unsigned char* p = in->buf + in->pos;
        const unsigned char* end = in->buf + in->len;
        if (in->after_cr) {
            in->after_cr = false;
            if (*p == '\n') {
                ++in->pos;
                continue;
            }
        }
        any = true;
        const unsigned char* q = p;
        while (q < end && *q != '\n' && *q != '\r') ++q;
        int take = static_cast<int>(q - p);
        if (take > GED_LINE_MAX - n) take = GED_LINE_MAX - n;
        std::memcpy(line + n, p, take);
        n += take;
        if (q == end) {
            in->pos = in->len;
            continue;
        }
        in->after_cr = *q == '\r';
        in->pos = static_cast<int>(q - in->buf) + 1;
        line[n] = 0;
        return n;
    }
}
