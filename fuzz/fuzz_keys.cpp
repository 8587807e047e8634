// Fuzz target: any bytes as what a terminal sends. Each chunk is decoded as a
// key sequence, as the body of both forms of mouse report, and as curses key
// codes; none may read outside its text or crash.
#include <string>

#include "platform/term/term.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int held = 0;
    size_t at = 0;
    while (at < size) {
        // A chunk runs to the next ESC, as a terminal's sequences do.
        size_t end = at + 1;
        while (end < size && data[end] != 0x1B) ++end;
        const std::string chunk(reinterpret_cast<const char*>(data + at), end - at);
        term_sequence_to_pc(chunk);
        term_event ev{};
        term_mouse_report(false, chunk, &held, &ev);
        term_mouse_report(true, chunk, &held, &ev);
        if (chunk.size() >= 2) {
            const int code = data[at] | (data[at + 1] << 8);
            term_key_to_pc(code, true);
            term_key_to_pc(code, false);
        }
        at = end;
    }
    return 0;
}
