/*
 * Converts between UTF-8 bytes and code points. Decoding moves the caller's pointer on by a whole
 * character or, on damage, by one byte, so a loop over the text always advances and picks up again
 * at the next sound lead byte.
 */
#include "platform/utf8.h"

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

// The lead byte is read before any test against end, so *p must be below end.
char32_t utf8_next(const char** p, const char* end) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(*p);
    const unsigned char* e = reinterpret_cast<const unsigned char*>(end);
    unsigned char lead = s[0];
    int extra = lead < 0x80             ? 0
                : (lead & 0xE0) == 0xC0 ? 1
                : (lead & 0xF0) == 0xE0 ? 2
                : (lead & 0xF8) == 0xF0 ? 3
                                        : -1;
    if (extra < 0 || e - s <= extra) {
        ++*p;
        return extra == 0 ? lead : REPLACEMENT;
    }
    // The mask strips the length marker: for E2 82 AC, extra is 2, the mask 0x0F, and the bits
    // join to U+20AC.
    char32_t u = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if (!continuation(s[i])) {
            ++*p;
            return REPLACEMENT;
        }
        u = (u << 6) | (s[i] & 0x3F);
    }
    static const char32_t SMALLEST[4] = {0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the two-byte minimum 0x80, so it is refused as overlong.
    if (u < SMALLEST[extra] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
        ++*p;
        return REPLACEMENT;
    }
    *p += extra + 1;
    return u;
}

void utf8_append(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}
