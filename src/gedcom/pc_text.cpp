// PC text from the UTF-8 of a line: what the records and the preview are
// built from, the same bytes that the PC set's one code per character (or a
// few for a stand-in) always made of the same letters.
#include <cstring>
#include <string>

#include "gedcom/charset.h"
#include "gedcom/gedcom.h"
#include "platform/romanise.h"
#include "platform/utf8.h"

namespace {

// Letters without PC text handed on at once at most: more than a line of PC
// text holds.
constexpr int RUN_MAX = GED_LINE_MAX;
// The PC bytes one romanised letter can take at most: a Chinese reading of
// six letters and the blank after it.
constexpr int ROMANISED_GROWTH = 8;

// The PC text being written, the character last written into it, so that a
// combining mark after it can join it, and the letters without PC text that
// wait for the rest of their run.
struct pc_sink {
    unsigned char* out;
    int n, room;
    char32_t last;
    int last_at;
    char32_t run[RUN_MAX];
    int run_count;
};

void put_run(pc_sink& s) {
    if (!s.run_count) return;
    int n = ged_pc_text_of_run(s.run, s.run_count, s.out + s.n, s.room - s.n);
    s.last = n ? s.run[s.run_count - 1] : 0;
    s.last_at = s.n + n - 1;
    s.n += n;
    s.run_count = 0;
}

// A combining mark joins the letter written just before it where the two make
// a letter of one PC code, and is dropped otherwise.
void put_mark(pc_sink& s, char32_t mark) {
    put_run(s);
    char32_t joined = s.last && s.last_at + 1 == s.n ? ged_compose(s.last, mark) : 0;
    if (!joined) return;
    unsigned char text[GED_PC_TEXT_MAX];
    int n = ged_pc_text(joined, text);
    if (n < 0) n = ged_pc_text_of_run(&joined, 1, text, GED_PC_TEXT_MAX);
    if (n == 1) {
        s.out[s.last_at] = text[0];
        s.last = joined;
    }
}

// A character that is no combining mark; false when the text is full.
bool put_letter(pc_sink& s, char32_t cp, int max) {
    unsigned char text[GED_PC_TEXT_MAX];
    int n = cp < 0x80 ? (text[0] = static_cast<unsigned char>(cp), 1) : ged_pc_text(cp, text);
    if (n < 0) {
        if (s.n >= max) return false;
        s.run[s.run_count++] = cp;
        if (s.run_count == RUN_MAX) put_run(s);
        return true;
    }
    put_run(s);
    if (s.n >= max) return false;
    s.last = cp;
    s.last_at = s.n;
    for (int i = 0; i < n; ++i) s.out[s.n++] = text[i];
    return true;
}

}  // namespace

int ged_pc_text_of_run(const char32_t* run, int count, unsigned char* out, int room) {
    // The run is romanised whole, so that a reading or a letter that depends
    // on its neighbours comes out right ("?" where there is none, and for
    // every letter when romanisation is unavailable).
    std::string text;
    for (int i = 0; i < count; ++i) utf8_append(text, run[i]);
    char pc[RUN_MAX * ROMANISED_GROWTH + 1];
    int n = romanise_cp437(text.data(), static_cast<int>(text.size()), pc, sizeof pc);
    if (n > room) n = room;
    std::memcpy(out, pc, static_cast<size_t>(n));
    return n;
}

int ged_utf8_to_pc(const char* text, int len, char* out, int max) {
    pc_sink s{reinterpret_cast<unsigned char*>(out), 0, max + GED_PC_TEXT_MAX, 0, 0, {}, 0};
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (int at = 0; at < len;) {
        char32_t cp;
        int size = ged_utf8_char(p + at, len - at, &cp);
        if (size <= 0) {
            cp = 0xFFFD;  // the replacement character, which has no PC text
            size = 1;
        }
        at += size;
        if (ged_is_combining(cp))
            put_mark(s, cp);
        else if (!put_letter(s, cp, max))
            break;
    }
    put_run(s);
    int n = s.n < max ? s.n : max;
    out[n] = 0;
    return n;
}

const char* ged_pc_line_cut(const char* line, int* len, bool high, char* room) {
    if (high) {
        *len = ged_utf8_to_pc(line, *len, room, GED_LINE_MAX);
    } else {
        std::memcpy(room, line, GED_LINE_MAX);
        room[GED_LINE_MAX] = 0;
        *len = GED_LINE_MAX;
    }
    return room;
}
