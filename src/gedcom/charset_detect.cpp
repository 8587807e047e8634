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

// The next line of the header from *at on: its first character after any
// blanks at *start and its end at *end; false past the header or the bytes.
bool next_header_line(const unsigned char* p, int len, int* at, int* start, int* end) {
    if (*at >= len) return false;
    int e = *at;
    while (e < len && !is_end(p[e])) ++e;
    int s = *at;
    while (s < e && is_blank(p[s])) ++s;
    if (*at > 0 && e - s >= 1 && p[s] == '0') return false;  // the header has ended
    *start = s;
    *end = e;
    *at = e;
    while (*at < len && is_end(p[*at])) ++*at;
    return true;
}

// Whether the header line from s to end is the level digit and the tag,
// followed by a blank or its end.
bool is_header_line(const unsigned char* p, int s, int end, char level, const char* tag) {
    int n = static_cast<int>(std::strlen(tag));
    return end - s >= 2 + n && p[s] == level && is_blank(p[s + 1]) && std::memcmp(p + s + 2, tag, n) == 0 &&
           (end - s == 2 + n || is_blank(p[s + 2 + n]));
}

// The value of the header's "1 CHAR" line, trimmed, into value; false when the
// header has none within the bytes.
bool char_value_of(const unsigned char* p, int len, char* value, int size) {
    int at = 0, s, end;
    while (next_header_line(p, len, &at, &s, &end)) {
        if (end - s > 7 && is_header_line(p, s, end, '1', "CHAR")) {
            int v = s + 7;
            while (v < end && is_blank(p[v])) ++v;
            int e = end;
            while (e > v && is_blank(p[e - 1])) --e;
            int n = e - v < size - 1 ? e - v : size - 1;
            for (int i = 0; i < n; ++i) value[i] = static_cast<char>(upper(p[v + i]));
            value[n] = 0;
            return true;
        }
    }
    return false;
}

}  // namespace

bool ged_header_says_version7(const unsigned char* p, int len) {
    int at = 0, s, end;
    bool in_gedc = false;
    while (next_header_line(p, len, &at, &s, &end)) {
        if (end - s >= 1 && p[s] == '1') in_gedc = is_header_line(p, s, end, '1', "GEDC");
        if (in_gedc && is_header_line(p, s, end, '2', "VERS")) {
            int v = s + 6;
            while (v < end && is_blank(p[v])) ++v;
            return end - v >= 2 && p[v] == '7' && p[v + 1] == '.';
        }
    }
    return false;
}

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
    // A file of version 7 is UTF-8, whatever its header says.
    if (ged_header_says_version7(p, len)) return GED_CS_UTF8;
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
