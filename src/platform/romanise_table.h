// The romanisation module: the code that needs ICU, built as a shared object
// of its own (kinscribe-romanise.so) so that a run that never romanises
// (a conversion of Latin names, --version) never loads ICU's libraries. The
// program opens it the first time it needs it (romanise.cpp) and calls it only
// through this table, the one name the module exports.
#pragma once
#include <cstdint>

constexpr const char* ROMANISE_MODULE_FILE = "kinscribe-romanise.so";
constexpr const char* ROMANISE_TABLE_SYMBOL = "kinscribe_romanise";
// Raised whenever the table changes, so that a module left by another build
// is refused rather than called wrongly.
constexpr int ROMANISE_TABLE_VERSION = 1;

struct romanise_table {
    int version;  // ROMANISE_TABLE_VERSION
    // UTF-8 text (len bytes) in Latin letters, NUL-ended UTF-8 into out (max
    // bytes): its length, -1 when it does not fit. With plain set the letters
    // lose their marks and become ASCII where ASCII has them. Safe to call
    // from several threads.
    int (*to_latin)(const char* text, int len, char* out, int max, int plain);
    // Whether the character belongs to the Latin script or to none (digits,
    // signs, blanks), so that it stays as it is in romanised text.
    int (*latin_or_common)(uint32_t u);
    // The one character for a letter and a combining mark after it; 0 when
    // Unicode has none.
    uint32_t (*compose)(uint32_t base, uint32_t mark);
};
