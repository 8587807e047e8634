#include "platform/printer/printer_charset.h"

#include <vector>

#include "platform/romanise.h"

#include "platform/cp437.h"

namespace {

// The character that starts at text[at] and its length in bytes; 0 with a
// length of 1 for a byte that starts no well-formed character (a stray
// continuation, an overlong form, a surrogate, past U+10FFFF, cut short).
char32_t decode_at(const std::string& text, size_t at, size_t* length) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    *length = 1;
    size_t count;
    char32_t cp;
    char32_t least;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 2, cp = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3, cp = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 4, cp = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - at < count) return 0;
    for (size_t k = 1; k < count; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    *length = count;
    return cp;
}

}  // namespace

std::string utf8_to_pc_text(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++at;
            continue;
        }
        size_t length;
        const char32_t cp = decode_at(text, at, &length);
        const int code = cp ? unicode_to_cp437(cp) : -1;
        out += code > 0 ? static_cast<char>(code) : '?';
        at += length;
    }
    return out;
}

std::string pc_text_romanised(const std::string& text) {
    // Control codes (line ends, form feeds) pass as they are; the text
    // between them is romanised a piece at a time, so that no buffer limits it.
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = at;
        while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x20) ++end;
        if (end > at) {
            std::vector<char> pc((end - at) * 8 + 16);
            const int n =
                romanise_cp437(text.data() + at, static_cast<int>(end - at), pc.data(), static_cast<int>(pc.size()));
            out.append(pc.data(), static_cast<size_t>(n));
        }
        if (end < text.size()) out += text[end];
        at = end + 1;
    }
    return out;
}
