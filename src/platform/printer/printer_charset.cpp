#include "platform/printer/printer_charset.h"

#include <vector>

#include "platform/cp437.h"
#include "platform/romanise.h"
#include "platform/utf8.h"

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
        // A byte that starts no well-formed character reads as U+FFFD, which
        // the PC set lacks, and is passed by itself.
        const char* p = text.data() + at;
        const char32_t cp = utf8_next(&p, text.data() + text.size());
        const int code = unicode_to_cp437(cp);
        out += code > 0 ? static_cast<char>(code) : '?';
        at = static_cast<size_t>(p - text.data());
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
