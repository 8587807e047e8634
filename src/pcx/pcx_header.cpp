// Opening a picture and reading its header.
#include <cstring>

#include "pcx/pcx.h"
#include "platform/dos/dos.h"
#include "platform/screen.h"

pcx_header_rec pcx_header;
FILE* pcx_file;

constexpr int PCX_PATH_SIZE = 80;

static void report(const char* fmt, const char* path) {
    char text[PCX_PATH_SIZE + 64];
    std::snprintf(text, sizeof text, fmt, path);
    stdout_write(text);
}

int read_pcx_header(const char* path) {
    char named[PCX_PATH_SIZE];
    if (!path) path = "";
    if (!std::strchr(path, '.')) {
        // A path that cannot take ".pcx" in the buffer names no file we could open.
        if (std::strlen(path) + 5 > sizeof named) {
            report("PCX file: %s not found\n", path);
            return -2;
        }
        std::snprintf(named, sizeof named, "%s.pcx", path);
        path = named;
    }
    pcx_file = dos_fopen(path, "rb");
    if (!pcx_file) {
        report("PCX file: %s not found\n", path);
        return -2;
    }
    if (std::fread(pcx_header.raw, 1, PCX_HEADER_SIZE, pcx_file) != size_t(PCX_HEADER_SIZE)) {
        stdout_write("Error reading PCX file header\n");
        return -3;
    }
    if (pcx_header.raw[PCX_MANUFACTURER] != 10) {
        stdout_write("Error not a PCX file\n");
        return -4;
    }
    return 0;
}
