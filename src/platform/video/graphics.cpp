// The graphics interface over the emulated adapter.
#include "platform/video/graphics.h"

#include "platform/video/font8x8.h"
#include "platform/video/video.h"

int graph_adapter = GRAPH_VGA;

static bool driver_registered = false;
static bool graphics_on = false;
// Failures are kept here until graph_result reads them, since the drawing calls return nothing.
static int last_result = GRAPH_OK;
static int draw_colour = 15;
static int pos_x = 0, pos_y = 0;

constexpr int EGA_HI_WIDTH = 640, EGA_HI_HEIGHT = 350;

int graph_register_driver() {
    driver_registered = true;
    return GRAPH_EGA;
}

void graph_reset() {
    driver_registered = false;
    graphics_on = false;
    last_result = GRAPH_OK;
    draw_colour = 15;
    pos_x = pos_y = 0;
    graph_adapter = GRAPH_VGA;
}

// Either pointer may be null. The GRAPH_VGA code reported by default is not one graph_init
// accepts: a caller passes it GRAPH_EGA or GRAPH_DETECT.
void graph_detect(int* driver, int* mode) {
    if (driver) *driver = graph_adapter;
    if (mode) *mode = graph_adapter == GRAPH_VGA ? 2 : GRAPH_EGA_HI;
}

void graph_init(int* driver, int* mode, const char* path) {
    (void)path;
    int d = driver ? *driver : GRAPH_DETECT;
    int m = mode ? *mode : GRAPH_EGA_HI;
    // Detection here ignores both graph_adapter and the caller's mode and settles on the one
    // supported pair.
    if (d == GRAPH_DETECT) {
        d = GRAPH_EGA;
        m = GRAPH_EGA_HI;
    }
    // The first failing test decides the result, and a failure leaves the screen, colour and
    // position as they were.
    if (!driver_registered) {
        last_result = GRAPH_DRIVER_NOT_FOUND;
    } else if (d != GRAPH_EGA) {
        last_result = GRAPH_INVALID_DRIVER;
    } else if (m != GRAPH_EGA_HI) {
        last_result = GRAPH_INVALID_MODE;
    } else {
        bios_set_video_mode(VIDEO_EGA_HI);
        graphics_on = true;
        draw_colour = 15;
        pos_x = pos_y = 0;
        last_result = GRAPH_OK;
    }
    // On failure the caller's driver variable receives the negative result, so it must be set
    // again before another try; mode is never written back.
    if (driver) *driver = last_result == GRAPH_OK ? d : last_result;
}

// Reading clears the result, so a caller that needs the code twice, to test it and to fetch its
// message, must keep the value.
int graph_result() {
    int r = last_result;
    last_result = GRAPH_OK;
    return r;
}

const char* graph_error_message(int code) {
    switch (code) {
    case GRAPH_OK: return "No error";
    case GRAPH_NOT_STARTED: return "Graphics mode not started";
    case GRAPH_NOT_DETECTED: return "No graphics adapter found";
    case GRAPH_DRIVER_NOT_FOUND: return "Graphics driver not found";
    case GRAPH_INVALID_DRIVER: return "Graphics driver not usable";
    case GRAPH_INVALID_MODE: return "Graphics mode not offered by the driver";
    default: return "Graphics error";
    }
}

// Four bits, one for each plane: 17 becomes 1.
void graph_set_color(int colour) { draw_colour = colour & 15; }
int graph_get_color() { return draw_colour; }

// One pixel through the planes, the way the driver draws: every plane gets
// its bit of the colour. Off-screen pixels are dropped.
static void put_pixel(int x, int y, int colour) {
    if (!graphics_on || x < 0 || y < 0 || x >= EGA_HI_WIDTH || y >= EGA_HI_HEIGHT) return;
    // A row takes 640 / 8 = 80 bytes. For x = 10, y = 2 the offset is 161 and the bit 0x20.
    int offset = y * 80 + x / 8;
    uint8_t bit = uint8_t(0x80 >> (x & 7));
    for (int p = 0; p < 4; p++) {
        // Clearing the other planes makes the new colour replace the old one: colour 5 sets planes
        // 0 and 2 and clears 1 and 3.
        if (colour & (1 << p))
            vga_planes[p][offset] |= bit;
        else
            vga_planes[p][offset] &= uint8_t(~bit);
    }
}

void graph_rectangle(int left, int top, int right, int bottom) {
    if (!graphics_on) {
        if (last_result == GRAPH_OK) last_result = GRAPH_NOT_STARTED;  // an earlier error is kept
        return;
    }
    // Both ends are included, so equal edges still draw a line. The loops only count upwards: left
    // must not exceed right, nor top bottom, or those sides are left out.
    for (int x = left; x <= right; x++) {
        put_pixel(x, top, draw_colour);
        put_pixel(x, bottom, draw_colour);
    }
    for (int y = top; y <= bottom; y++) {
        put_pixel(left, y, draw_colour);
        put_pixel(right, y, draw_colour);
    }
}

void graph_move_to(int x, int y) {
    pos_x = x;
    pos_y = y;
}
int graph_get_x() { return pos_x; }
int graph_get_y() { return pos_y; }

void graph_out_text(const char* text) {
    if (!graphics_on) {
        if (last_result == GRAPH_OK) last_result = GRAPH_NOT_STARTED;  // an earlier error is kept
        return;
    }
    for (const char* p = text; p && *p; p++) {
        // The cast keeps characters above 127 from becoming negative codes. Only set bits are
        // drawn, so the background shows through between the strokes.
        const uint8_t* g = font8x8_glyph((unsigned char)*p);
        for (int row = 0; row < FONT8X8_SIZE; row++)
            for (int col = 0; col < FONT8X8_SIZE; col++)
                if (g[row] & (0x80 >> col)) put_pixel(pos_x + col, pos_y + row, draw_colour);
        pos_x += FONT8X8_SIZE;
    }
}

// Drawing calls then report GRAPH_NOT_STARTED, but the registration stays, so graph_init can start
// graphics again.
void graph_restore_crt_mode() {
    graphics_on = false;
    bios_set_video_mode(VIDEO_TEXT_MODE);
}

void graph_close() {
    graphics_on = false;
    bios_set_video_mode(VIDEO_TEXT_MODE);
}
