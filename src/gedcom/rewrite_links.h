// Writing the link bytes of records already written: the linking passes of
// both formats add a link's missing side to records in their files.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>

// Writes the link bytes of n changed records into their file: record_at(i)
// is the record number of the i-th, rising with i, and links_of(i) its
// links_len bytes. The stretch from one changed record to the last that lies
// within a 64 KB buffer of it is read and written whole, so that
// neighbouring records cost one write.
template <class RecordAt, class LinksOf>
bool ged_rewrite_links(FILE* file, int record_size, int links_at, int links_len, int n, RecordAt record_at,
                       LinksOf links_of) {
    constexpr int STRETCH_BYTES = 65536;
    static uint8_t stretch[STRETCH_BYTES];
    const long span = STRETCH_BYTES / record_size;
    for (int i = 0; i < n;) {
        const long first = record_at(i);
        int j = i;
        while (j + 1 < n && record_at(j + 1) - first < span) ++j;
        const size_t bytes = static_cast<size_t>(record_at(j) - first + 1) * record_size;
        if (std::fseek(file, first * record_size, SEEK_SET) != 0 || std::fread(stretch, 1, bytes, file) != bytes)
            return false;
        for (; i <= j; ++i) std::memcpy(stretch + (record_at(i) - first) * record_size + links_at, links_of(i), links_len);
        if (std::fseek(file, first * record_size, SEEK_SET) != 0 || std::fwrite(stretch, 1, bytes, file) != bytes)
            return false;
    }
    return std::fflush(file) == 0;
}
