// The frame as a PNG file, written by the picture module.
#include <vector>

#include "platform/video/pictures_module.h"
#include "platform/video/video.h"

int video_write_png(const char* path) {
    const pictures_table* pictures = video_pictures();
    if (!pictures) return -1;
    int w = video_frame_width(), h = video_frame_height();
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    video_frame_rgb(rgb.data());
    return pictures->write_png(path, rgb.data(), w, h);
}
