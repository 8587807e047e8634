// The open database's format, told by its manifest, and for format 2 its
// lists (links.dta) held in memory while it is open.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/manifest.h"

namespace {
std::vector<uint8_t> lists;
}

bool database_format_open(const char* host_dir) {
    database_format_close();
    manifest m;
    const int read_manifest = manifest_read(host_dir, &m);
    if (read_manifest == 1 && m.format != MANIFEST_FORMAT_WIDE) return true;
    // A database without a manifest (made before it was written) is wide
    // when it has the lists.
    FILE* f = database_host_fopen((std::string(host_dir) + "/" + WIDE_LINKS_NAME).c_str(), "rb");
    if (!f) return read_manifest != 1;
    struct stat st;
    bool read = fstat(fileno(f), &st) == 0 && st.st_size % 4 == 0;
    if (read) {
        lists.resize(static_cast<size_t>(st.st_size));
        read = lists.empty() || std::fread(lists.data(), 1, lists.size(), f) == lists.size();
    }
    std::fclose(f);
    if (!read) return false;
    records_wide = true;
    wide_links = lists.data();
    wide_links_count = static_cast<int64_t>(lists.size() / 4);
    return true;
}

void database_format_close() {
    records_wide = false;
    wide_links = nullptr;
    wide_links_count = 0;
    lists.clear();
    lists.shrink_to_fit();
}
