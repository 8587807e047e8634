// Where and how a frame is shown in the terminal: the protocol and the area
// of cells, pure functions tested from tables.
#include <strings.h>

#include "platform/video/video.h"

namespace {

int nearest_cells(int pixels, int cell) { return (pixels + cell / 2) / cell; }

}  // namespace

int video_choose_protocol(const char* setting, bool in_tmux, const term_graphics_answer& answer, int detected) {
    if (setting) {
        if (strcasecmp(setting, "sixel") == 0) return VIDEO_SIXEL;
        if (strcasecmp(setting, "kitty") == 0) return VIDEO_KITTY;
        if (strcasecmp(setting, "symbols") == 0) return VIDEO_SYMBOLS;
    }
    // tmux drops the picture protocols.
    if (in_tmux) return VIDEO_SYMBOLS;
    if (answer.kitty) return VIDEO_KITTY;
    if (answer.sixel) return VIDEO_SIXEL;
    return detected;
}

void video_fit_cells(int cols, int rows, int cell_width, int cell_height, int shape_width, int shape_height, int* width,
                     int* height) {
    if (cell_width <= 0 || cell_height <= 0) cell_width = 8, cell_height = 16;
    if (shape_width <= 0 || shape_height <= 0) shape_width = 4, shape_height = 3;
    long w_px = long(cols) * cell_width, h_px = long(rows) * cell_height;
    if (w_px * shape_height > h_px * shape_width)
        w_px = h_px * shape_width / shape_height;
    else
        h_px = w_px * shape_height / shape_width;
    int w = nearest_cells(int(w_px), cell_width), h = nearest_cells(int(h_px), cell_height);
    *width = w < 1 ? 1 : w > cols ? cols : w;
    *height = h < 1 ? 1 : h > rows ? rows : h;
}
