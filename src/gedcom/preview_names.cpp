// The preview's list of distinct last names, kept sorted byte-wise: each new
// name is put into its place, found by binary search.
#include <cstdlib>
#include <cstring>

#include "gedcom/gedcom.h"

char** preview_names;
int preview_name_count;
static int preview_name_slots;

constexpr int FIRST_SLOTS = 2000;
constexpr int NAME_BYTES = SURNAME_BYTES;  // a last name as its field holds it

// Names known to be listed, by a hash of the name: most persons share a last
// name with one read shortly before, and such a name needs no search.
constexpr int RECENT_NAMES = 256;
static char recent_names[RECENT_NAMES][NAME_BYTES];

static char* recent_slot(const char* name) {
    unsigned h = 2166136261u;
    for (const char* p = name; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    return recent_names[h % RECENT_NAMES];
}

int preview_names_begin() {
    preview_names_end();
    preview_names = static_cast<char**>(std::malloc(FIRST_SLOTS * sizeof(char*)));
    if (!preview_names) return 0;
    preview_name_slots = FIRST_SLOTS;
    preview_name_count = 0;
    preview_names[0] = nullptr;
    std::memset(recent_names, 0, sizeof recent_names);
    return 1;
}

int preview_names_add(const char* name) {
    // Only names of fewer than NAME_BYTES characters are remembered, as only
    // they are listed whole.
    char* recent = std::strlen(name) < NAME_BYTES ? recent_slot(name) : nullptr;
    if (recent && std::strcmp(recent, name) == 0) return 0;
    int lo = 0, hi = preview_name_count;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        int c = std::strcmp(preview_names[mid], name);
        if (c == 0) {
            if (recent) std::strcpy(recent, name);
            return 0;
        }
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (preview_name_count + 1 == preview_name_slots) {
        int more = preview_name_slots * 2;
        auto grown = static_cast<char**>(std::realloc(preview_names, more * sizeof(char*)));
        if (!grown) return -1;
        preview_names = grown;
        preview_name_slots = more;
    }
    char* copy = static_cast<char*>(std::malloc(NAME_BYTES));
    if (!copy) return -1;
    std::strncpy(copy, name, NAME_BYTES - 1);
    copy[NAME_BYTES - 1] = 0;
    std::memmove(preview_names + lo + 1, preview_names + lo,
                 (preview_name_count - lo + 1) * sizeof(char*));  // the null pointer moves too
    preview_names[lo] = copy;
    ++preview_name_count;
    if (recent) std::strcpy(recent, name);
    return 1;
}

void preview_names_end() {
    if (!preview_names) return;
    for (int i = 0; i < preview_name_count; ++i) std::free(preview_names[i]);
    std::free(preview_names);
    preview_names = nullptr;
    preview_name_count = 0;
    preview_name_slots = 0;
}
