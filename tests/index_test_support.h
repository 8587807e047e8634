// What the index engine's tests share: temporary paths, entries, file bytes.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "index/index.h"

namespace index_test {

// A path in the test directory, unique to this process and to the test file's prefix.
inline std::string temp_path(const char* prefix, const std::string& name) {
    return testing::TempDir() + prefix + std::to_string(getpid()) + "_" + name;
}

inline index_entry make_entry(const std::string& key, int32_t data = 0, int32_t link = 0) {
    index_entry e;
    std::memset(&e, 0, sizeof e);
    e.link = link;
    e.data = data;
    std::snprintf(e.key, sizeof e.key, "%s", key.c_str());
    return e;
}

inline std::vector<uint8_t> file_bytes(const std::string& path) {
    std::vector<uint8_t> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    int c;
    while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    return out;
}

inline long file_size(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

}  // namespace index_test
