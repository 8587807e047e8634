/*
 * Tries two paths built from the running program's own directory and returns the first module
 * table that passes the caller's check.
 */
#include "platform/module_open.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// The directory of the running program, empty when the system does not say.
std::string program_directory() {
    char path[PATH_MAX];
    // readlink adds no terminator, so one byte is kept for it.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    path[n] = 0;
    const char* slash = std::strrchr(path, '/');
    return slash ? std::string(path, size_t(slash - path)) : "";
}

}  // namespace

const void* module_open(const char* file, const char* symbol, bool (*usable)(const void* table), bool* found) {
    *found = false;
    std::string dir = program_directory();
    if (dir.empty()) return nullptr;
    for (const std::string& path : {dir + "/" + file, dir + "/" + KS_PICTURES_FROM_PROGRAM + "/" + file}) {
        if (access(path.c_str(), F_OK) != 0) continue;
        *found = true;
        // RTLD_NOW makes an unresolved function fail here, not at its first call.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) continue;
        const void* table = dlsym(module, symbol);
        // The module stays open, since the table lies inside it.
        if (table && usable(table)) return table;
        dlclose(module);
    }
    return nullptr;
}
