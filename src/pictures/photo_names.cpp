// The names of photographs: the kind a file holds, told by its first bytes,
// and the file that a picture record's 8.3 base name stands for.
#include <cstdio>
#include <cstring>

#include "pictures/pictures.h"
#include "platform/dos/dos.h"

const char* photo_extension(const unsigned char* b, size_t n) {
    if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return "JPG";
    if (n >= 8 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0) return "PNG";
    if (n >= 4 && std::memcmp(b, "GIF8", 4) == 0) return "GIF";
    if (n >= 2 && b[0] == 'B' && b[1] == 'M') return "BMP";
    // The PCX signature, a known version and the run-length encoding.
    if (n >= 3 && b[0] == 10 && b[1] <= 5 && b[2] == 1) return "PCX";
    return nullptr;
}

void picture_file_for(const char* name, char* out) {
    static const char* const extensions[] = {"pcx", "jpg", "jpe", "png", "gif", "bmp"};
    for (const char* ext : extensions) {
        std::snprintf(out, PICTURE_FILE_SIZE, "%.8s.%s", name, ext);
        FILE* f = dos_fopen(out, "rb");
        if (!f) continue;
        std::fclose(f);
        return;
    }
    std::snprintf(out, PICTURE_FILE_SIZE, "%.8s.pcx", name);
}
