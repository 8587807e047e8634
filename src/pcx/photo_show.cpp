// Showing a photograph (JPEG, PNG, GIF or BMP) as a picture is shown: decoded
// by the picture module, drawn full-screen with the names line and the
// caption under it until a key, then the text screen as it was. A file that
// cannot be decoded is told in a "[ Sorry ]" box and the caller goes on.
#include <climits>
#include <cstdio>
#include <cstring>

#include "pcx/pcx.h"
#include "platform/dos/dos.h"
#include "platform/video/pictures_module.h"
#include "platform/video/video.h"
#include "ui/ui.h"

namespace {

bool refuse(const char* path) {
    constexpr int ROOM = PCX_MESSAGE_SIZE - 1 - 29;  // the words around the path
    std::snprintf(pcx_message, sizeof pcx_message, "Picture file: %.*s cannot be read", ROOM, path);
    sorry_box(pcx_message);
    return false;
}

}  // namespace

bool pcx_is_photo(const char* path) {
    FILE* f = dos_fopen(path, "rb");
    if (!f) return false;
    unsigned char b[8] = {};
    size_t n = std::fread(b, 1, sizeof b, f);
    std::fclose(f);
    if (n < 4) return false;
    return (b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) || (n == 8 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0) ||
           std::memcmp(b, "GIF8", 4) == 0 || (b[0] == 'B' && b[1] == 'M');
}

bool show_photo_draw(const char* path, const char* names) {
    char host[PATH_MAX];
    if (dos_host_path(path, false, host, sizeof host) != 0) return refuse(path);
    // The module decodes the photograph, so it is needed even where no frame is shown.
    const pictures_table* pictures = video_pictures();
    if (!pictures) {
        std::snprintf(pcx_message, sizeof pcx_message, "%s", video_pictures_error);
        sorry_box(pcx_message);
        return false;
    }
    picture_image image{};
    if (pictures->decode_picture(host, &image) != 0) return refuse(path);
    if (!pcx_save_screen()) {
        pictures->free_picture(&image);
        return false;
    }
    video_show_photo(image.rgb, image.width, image.height);
    pictures->free_picture(&image);
    const char* names_line = names ? names : "";
    bool named = names_line[std::strspn(names_line, " ")] != 0;
    video_set_text_rows(named ? names_line : "", picture_caption);
    return true;
}
