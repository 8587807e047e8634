// Opening the picture module the first time a picture needs it.
#include <cstdio>

#include "platform/module_open.h"
#include "platform/video/pictures_module.h"
#include "platform/video/video.h"

char video_pictures_error[VIDEO_PICTURES_ERROR_SIZE];

namespace {

bool current_version(const void* table) {
    return static_cast<const pictures_table*>(table)->version == PICTURES_TABLE_VERSION;
}

const pictures_table* open_module() {
    bool found = false;
    auto* table = static_cast<const pictures_table*>(
        module_open(PICTURES_MODULE_FILE, PICTURES_TABLE_SYMBOL, current_version, &found));
    if (table) return table;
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
