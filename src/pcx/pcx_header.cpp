// Opening a picture and reading its header.
#include <cstring>

#include "pcx/pcx.h"
#include "platform/dos/dos.h"

pcx_header_rec pcx_header;
FILE* pcx_file;

constexpr int PCX_PATH_SIZE = 80;

char pcx_message[PCX_MESSAGE_SIZE];

namespace {

// The path is cut so that the whole message fits the box.
int not_found(const char* path) {
    constexpr int ROOM = PCX_MESSAGE_SIZE - 1 - 20;  // "PCX file: " and " not found" around it
    std::snprintf(pcx_message, sizeof pcx_message, "PCX file: %.*s not found", ROOM, path);
    return -2;
}

int refuse(const char* message, int result) {
    std::snprintf(pcx_message, sizeof pcx_message, "%s", message);
    std::fclose(pcx_file);
    pcx_file = nullptr;
    return result;
}

}  // namespace

int read_pcx_header(const char* path) {
    char named[PCX_PATH_SIZE];
    if (!path) path = "";
    pcx_message[0] = 0;
    if (!std::strchr(path, '.')) {
        // A path that cannot take ".pcx" in the buffer names no file we could open.
        if (std::strlen(path) + 5 > sizeof named) return not_found(path);
        std::snprintf(named, sizeof named, "%s.pcx", path);
        path = named;
    }
    pcx_file = dos_fopen(path, "rb");
    if (!pcx_file) return not_found(path);
    if (std::fread(pcx_header.raw, 1, PCX_HEADER_SIZE, pcx_file) != size_t(PCX_HEADER_SIZE))
        return refuse("Error reading PCX file header", -3);
    if (pcx_header.raw[PCX_MANUFACTURER] != 10) return refuse("Error not a PCX file", -4);
    return 0;
}
