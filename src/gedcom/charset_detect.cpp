// Finding a GEDCOM file's character set: a byte order mark, a zero byte beside
// the first "0" of a file in UTF-16, else the CHAR line of the header.
#include <cstring>

#include "gedcom/charset.h"

namespace {

const char* const names[] = {"ASCII", "ANSEL", "ANSI", "IBM PC", "UTF-8", "UTF-16", "UTF-16", "MACINTOSH"};

struct char_value {
    const char* word;
    int charset;
};
const char_value values[] = {
    {"ASCII", GED_CS_ASCII},  {"ANSEL", GED_CS_ANSEL}, {"ANSI", GED_CS_ANSI},       {"IBMPC", GED_CS_IBMPC},
    {"IBM PC", GED_CS_IBMPC}, {"UTF-8", GED_CS_UTF8},  {"UNICODE", GED_CS_UTF16LE}, {"MACINTOSH", GED_CS_MAC},
};

bool is_end(unsigned char c) { return c == '\r' || c == '\n'; }
bool is_blank(unsigned char c) { return c == ' ' || c == '\t'; }
int upper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// The value of the header's "1 CHAR" line, trimmed, into value; false when the
// header has none within the bytes.
bool char_value_of(const unsigned char* p, int len, char* value, int size) {
    for (int at = 0; at < len;) {
        int end = at;
        while (end < len && !is_end(p[end])) ++end;
        int s = at;
        while (s < end && is_blank(p[s])) ++s;
        if (at > 0 && end - s >= 1 && p[s] == '0') return false;  // the header has ended
        if (end - s > 7 && p[s] == '1' && is_blank(p[s + 1]) && std::memcmp(p + s + 2, "CHAR", 4) == 0 &&
            is_blank(p[s + 6])) {
            int v = s + 7;
            while (v < end && is_blank(p[v])) ++v;
            int e = end;
            while (e > v && is_blank(p[e - 1])) --e;
            int n = e - v < size - 1 ? e - v : size - 1;
            for (int i = 0; i < n; ++i) value[i] = static_cast<char>(upper(p[v + i]));
            value[n] = 0;
            return true;
        }
        at = end;
        while (at < len && is_end(p[at])) ++at;
    }
    return false;
}

}  // namespace

const char* ged_charset_name(int charset) { return names[charset]; }

int ged_detect_charset(const unsigned char* p, int len, int* bom_len, bool* tentative) {
    *bom_len = 0;
    *tentative = false;
    if (len >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        *bom_len = 3;
        return GED_CS_UTF8;
    }
    if (len >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        *bom_len = 2;
        return GED_CS_UTF16LE;
    }
    if (len >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        *bom_len = 2;
        return GED_CS_UTF16BE;
    }
    // Blanks may stand before the level of the first line.
    int first = 0;
    while (first + 1 < len && p[first] != '0' && (p[first] == 0 || is_blank(p[first]))) ++first;
    if (first < len && p[first] == '0') {
        // A UTF-16 letter of ASCII has its zero byte after it (little-endian,
        // at an even offset) or before it (big-endian, at an odd offset).
        if (first % 2 == 0 && first + 1 < len && p[first + 1] == 0) return GED_CS_UTF16LE;
        if (first % 2 == 1 && p[first - 1] == 0) return GED_CS_UTF16BE;
    }
    char value[16];
    if (char_value_of(p, len, value, sizeof value))
        for (const auto& v : values)
            if (std::strcmp(value, v.word) == 0) {
                // A file of 8-bit bytes that says UNICODE is not UTF-16: its bytes decide.
                if (v.charset == GED_CS_ASCII || v.charset == GED_CS_UTF16LE) break;
                return v.charset;
            }
    *tentative = true;
    return GED_CS_ASCII;
}
