// Opening the picture module the first time a picture needs it: beside the
// program (the build tree), else where the installation puts it, found from
// the program's own path so that an installation moved elsewhere still finds it.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/video/pictures_module.h"
#include "platform/video/video.h"

char video_pictures_error[VIDEO_PICTURES_ERROR_SIZE];

namespace {

// The directory of the running program, empty when the system does not say.
std::string program_directory() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    path[n] = 0;
    const char* slash = std::strrchr(path, '/');
    return slash ? std::string(path, size_t(slash - path)) : "";
}

const pictures_table* open_module() {
    std::string dir = program_directory();
    bool found = false;
    if (!dir.empty()) {
        for (const std::string& path :
             {dir + "/" + PICTURES_MODULE_FILE, dir + "/" + KS_PICTURES_FROM_PROGRAM + "/" + PICTURES_MODULE_FILE}) {
            if (access(path.c_str(), F_OK) != 0) continue;
            found = true;
            void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module) continue;
            auto* table = static_cast<const pictures_table*>(dlsym(module, PICTURES_TABLE_SYMBOL));
            if (table && table->version == PICTURES_TABLE_VERSION) return table;
            dlclose(module);
        }
    }
    std::snprintf(video_pictures_error, sizeof video_pictures_error, "Pictures cannot be shown: %s %s.",
                  PICTURES_MODULE_FILE, found ? "did not load" : "was not found");
    return nullptr;
}

}  // namespace

const pictures_table* video_pictures() {
    // Tried once: a module that failed to load stays failed for the run.
    static bool tried;
    static const pictures_table* table;
    if (!tried) table = open_module();
    tried = true;
    return table;
}
