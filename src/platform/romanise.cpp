#include "platform/romanise.h"

#include <string>

#include "platform/cp437.h"
#include "platform/module_open.h"
#include "platform/romanise_table.h"
#include "platform/utf8.h"

namespace {

bool current_version(const void* table) {
    return static_cast<const romanise_table*>(table)->version == ROMANISE_TABLE_VERSION;
}

// Tried once: a module that failed to load stays failed for the run.
const romanise_table* module() {
    static const romanise_table* table = [] {
        bool found = false;
        return static_cast<const romanise_table*>(
            module_open(ROMANISE_MODULE_FILE, ROMANISE_TABLE_SYMBOL, current_version, &found));
    }();
    return table;
}

// The longest romanisation of a run of text: a Chinese character reads as
// up to six letters and a blank.
constexpr int GROWTH = 8;

// Appends a text's characters as CP437, "?" for those it lacks, up to room.
void append_cp437(std::string& out, const std::string& text) {
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p < end;) {
        int code = unicode_to_cp437(utf8_next(&p, end));
        out += static_cast<char>(code < 0 ? '?' : code);
    }
}

// A run of characters to romanise, as plain letters in CP437.
void append_romanised(std::string& out, const std::string& run) {
    const romanise_table* table = module();
    std::string latin(run.size() * GROWTH + 16, '\0');
    int n = table ? table->to_latin(run.data(), static_cast<int>(run.size()), latin.data(),
                                    static_cast<int>(latin.size()), 1)
                  : -1;
    if (n < 0) {
        // No romanisation: each character that CP437 has as it is, "?" for the others.
        append_cp437(out, run);
        return;
    }
    latin.resize(static_cast<size_t>(n));
    append_cp437(out, latin);
}

}  // namespace

int romanise_utf8(const char* text, int len, char* out, int max) {
    const romanise_table* table = module();
    if (!table || max < 1) return -1;
    return table->to_latin(text, len, out, max, 0);
}

int romanise_cp437(const char* text, int len, char* out, int max) {
    if (max < 1) return 0;
    const romanise_table* table = nullptr;
    std::string pc, run;
    const char* end = text + len;
    for (const char* p = text; p < end;) {
        char32_t u = utf8_next(&p, end);
        int code = unicode_to_cp437(u);
        // ASCII never needs the module; another letter is kept only when it is Latin.
        bool kept = code >= 0 && (u < 0x80 || ((table || (table = module())) && table->latin_or_common(u)));
        if (kept) {
            if (!run.empty()) append_romanised(pc, run);
            run.clear();
            pc += static_cast<char>(code);
        } else {
            utf8_append(run, u);  // decoded, so that a damaged byte spoils only itself
        }
    }
    if (!run.empty()) append_romanised(pc, run);
    int n = static_cast<int>(pc.size()) < max - 1 ? static_cast<int>(pc.size()) : max - 1;
    pc.copy(out, static_cast<size_t>(n));
    out[n] = 0;
    return n;
}

char32_t romanise_compose(char32_t base, char32_t mark) {
    const romanise_table* table = module();
    return table ? table->compose(base, mark) : 0;
}
