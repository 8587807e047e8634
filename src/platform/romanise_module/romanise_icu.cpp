// The romanisation module's table: ICU's transliterator from any script to
// Latin ("Any-Latin": Greek, Cyrillic, Hebrew, Arabic and Thai letter by
// letter, Chinese and Japanese by their readings), opened once and kept.
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/utrans.h>

#include <mutex>
#include <vector>

#include "platform/romanise_table.h"

namespace {

// The marks that plain letters lose, then the Latin letters ASCII lacks as
// their nearest ASCII ("ß" ss, "ł" l).
const char* const LATIN_ID = "Any-Latin";
const char* const PLAIN_ID = "Any-Latin; NFD; [:Nonspacing Mark:] Remove; NFC; Latin-ASCII";

// A transliterator is not to be used by two threads at once, and opening one
// takes milliseconds: each is opened at its first use and kept, behind a lock.
std::mutex lock;
UTransliterator* opened[2];
bool failed[2];

UTransliterator* transliterator(int plain) {
    if (!opened[plain] && !failed[plain]) {
        const char* id = plain ? PLAIN_ID : LATIN_ID;
        std::vector<UChar> wide(64);
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        u_strFromUTF8(wide.data(), static_cast<int32_t>(wide.size()), &length, id, -1, &status);
        if (U_SUCCESS(status))
            opened[plain] = utrans_openU(wide.data(), length, UTRANS_FORWARD, nullptr, 0, nullptr, &status);
        if (U_FAILURE(status)) opened[plain] = nullptr;
        failed[plain] = !opened[plain];
    }
    return opened[plain];
}

int to_latin(const char* text, int len, char* out, int max, int plain) {
    if (max < 1 || len < 0) return -1;
    UErrorCode status = U_ZERO_ERROR;
    int32_t units = 0;
    u_strFromUTF8(nullptr, 0, &units, text, len, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return -1;
    // Readings are longer than the characters they read: room to grow, and
    // more when the transliterator asks for it.
    std::vector<UChar> wide(static_cast<size_t>(units) * 8 + 16);
    for (int attempt = 0; attempt < 2; ++attempt) {
        status = U_ZERO_ERROR;
        u_strFromUTF8(wide.data(), static_cast<int32_t>(wide.size()), &units, text, len, &status);
        if (U_FAILURE(status)) return -1;
        int32_t length = units, limit = units;
        {
            std::lock_guard<std::mutex> held(lock);
            UTransliterator* t = transliterator(plain ? 1 : 0);
            if (!t) return -1;
            utrans_transUChars(t, wide.data(), &length, static_cast<int32_t>(wide.size()), 0, &limit, &status);
        }
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            wide.resize(static_cast<size_t>(length) + 16);
            continue;
        }
        if (U_FAILURE(status)) return -1;
        int32_t bytes = 0;
        u_strToUTF8(out, max, &bytes, wide.data(), length, &status);
        if (U_FAILURE(status) || bytes >= max) return -1;
        out[bytes] = 0;
        return bytes;
    }
    return -1;
}

int latin_or_common(uint32_t u) {
    UErrorCode status = U_ZERO_ERROR;
    UScriptCode script = uscript_getScript(static_cast<UChar32>(u), &status);
    return U_SUCCESS(status) && (script == USCRIPT_LATIN || script == USCRIPT_COMMON || script == USCRIPT_INHERITED);
}

uint32_t compose(uint32_t base, uint32_t mark) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status)) return 0;
    UChar32 joined = unorm2_composePair(nfc, static_cast<UChar32>(base), static_cast<UChar32>(mark));
    return joined < 0 ? 0 : static_cast<uint32_t>(joined);
}

}  // namespace

extern "C" __attribute__((visibility("default")))
const romanise_table kinscribe_romanise = {ROMANISE_TABLE_VERSION, to_latin, latin_or_common, compose};
