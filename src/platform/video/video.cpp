// The emulated adapter's memory, registers and BIOS mode services.
#include "platform/video/video.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/term/term.h"

// Keeps the display memory and registers as plain globals and turns them into a picture only on
// demand. Writes arrive through vga_write, port_out and bios_set_dac_block; video_pixel and
// video_frame_rgb read the result back. The value of vga_mode picks the store in use: the four
// planes, the linear window or the photograph. Enter graphics through bios_set_video_mode or
// video_show_photo, because they also reset the registers, load the colours and install the frame
// presenter.
int vga_mode = VIDEO_TEXT_MODE;
uint8_t vga_planes[4][VGA_WINDOW];
uint8_t vga_linear[VGA_WINDOW];
uint8_t vga_latch[4];
uint8_t vga_seq_index;
uint8_t vga_map_mask = 0x0F;
uint8_t vga_dac[256][3];
char video_text_rows[VIDEO_TEXT_ROWS][VIDEO_TEXT_ROW_SIZE];

// The photograph of VIDEO_PHOTO.
static std::vector<uint8_t> photo_rgb;
static int photo_width, photo_height;

// A null line becomes an empty row, which is how a mode change clears both. Longer text is cut to
// 80 characters plus the terminator.
void video_set_text_rows(const char* first, const char* second) {
    std::snprintf(video_text_rows[0], VIDEO_TEXT_ROW_SIZE, "%s", first ? first : "");
    std::snprintf(video_text_rows[1], VIDEO_TEXT_ROW_SIZE, "%s", second ? second : "");
}

const uint8_t ega_default_rgb[16][3] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

// The colour registers as mode 0x13 starts them: the 16 planar colours, a grey
// ramp, then nine rings of 24 hues (three brightnesses, three saturations),
// the last eight black.
static void dac_defaults() {
    std::memset(vga_dac, 0, sizeof vga_dac);
    // Scales 8-bit levels to the DAC's 6 bits: 85 becomes 21, 170 becomes 42, 255 becomes 63.
    for (int i = 0; i < 16; i++)
        for (int c = 0; c < 3; c++) vga_dac[i][c] = uint8_t(ega_default_rgb[i][c] / 4);
    static const uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; i++) vga_dac[16 + i][0] = vga_dac[16 + i][1] = vga_dac[16 + i][2] = greys[i];
    static const int high[3] = {63, 28, 16};
    // Runs on through all nine rings: 32 + 9 * 24 = 248, so registers 248 to 255 keep the zeros
    // from the memset.
    int n = 32;
    for (int h = 0; h < 3; h++) {
        for (int s = 0; s < 3; s++) {
            int v = high[h];
            int l = s == 0 ? 0 : (s == 1 ? v / 2 : v * 5 / 7);
            int step[5];
            // Five even levels from l to v; with v = 63 and l = 0 they are 0, 15, 31, 47, 63.
            for (int k = 0; k < 5; k++) step[k] = l + (v - l) * k / 4;
            // Blue, up to magenta, red, yellow, green, cyan and back towards blue.
            int r = 0, g = 0, b = 4;
            auto put = [&] {
                vga_dac[n][0] = uint8_t(step[r]);
                vga_dac[n][1] = uint8_t(step[g]);
                vga_dac[n][2] = uint8_t(step[b]);
                n++;
            };
            put();
            for (int k = 0; k < 4; k++) {
                r++;
                put();
            }
            for (int k = 0; k < 4; k++) {
                b--;
                put();
            }
            for (int k = 0; k < 4; k++) {
                g++;
                put();
            }
            for (int k = 0; k < 4; k++) {
                r--;
                put();
            }
            for (int k = 0; k < 4; k++) {
                b++;
                put();
            }
            // Three steps, not four: a fourth would bring green back to the lowest level and
            // repeat the ring's opening blue. That makes 1 + 5 * 4 + 3 = 24 entries.
            for (int k = 0; k < 3; k++) {
                g--;
                put();
            }
        }
    }
}

uint8_t vga_read(uint32_t offset) {
    // The mask works as a modulo because the window size is a power of two: 0x10005 becomes 5.
    offset &= VGA_WINDOW - 1;
    if (vga_mode == VIDEO_VGA_256) return vga_linear[offset];
    for (int p = 0; p < 4; p++) vga_latch[p] = vga_planes[p][offset];
    return vga_latch[0];
}

void vga_write(uint32_t offset, uint8_t value) {
    offset &= VGA_WINDOW - 1;
    if (vga_mode == VIDEO_VGA_256) {
        vga_linear[offset] = value;
        return;
    }
    // With a mask of 5, planes 0 and 2 take the byte while 1 and 3 keep theirs.
    for (int p = 0; p < 4; p++)
        if (vga_map_mask & (1 << p)) vga_planes[p][offset] = value;
}

// Takes two steps: the index port selects a register, then the data port fills it. The index stays
// selected, so later data writes need no new selection. Other ports and registers are ignored.
void port_out(int port, int value) {
    if (port == VGA_SEQ_INDEX_PORT) {
        vga_seq_index = uint8_t(value);
    } else if (port == VGA_SEQ_DATA_PORT && vga_seq_index == VGA_SEQ_MAP_MASK) {
        vga_map_mask = uint8_t(value & 0x0F);
    }
}

void bios_set_video_mode(int mode) {
    vga_map_mask = 0x0F;
    vga_seq_index = 0;
    std::memset(vga_latch, 0, sizeof vga_latch);
    video_set_text_rows(nullptr, nullptr);
    if (mode == VIDEO_EGA_HI || mode == VIDEO_VGA_256) {
        std::memset(vga_planes, 0, sizeof vga_planes);
        std::memset(vga_linear, 0, sizeof vga_linear);
        dac_defaults();
        vga_mode = mode;
        term_frame_presenter = video_present;
        return;
    }
    // Every other mode number stands for the text mode, the only one the program returns to.
    bool was_graphics = vga_mode != VIDEO_TEXT_MODE;
    photo_rgb.clear();
    photo_rgb.shrink_to_fit();
    vga_mode = VIDEO_TEXT_MODE;
    term_frame_presenter = nullptr;
    // Tested on the mode saved before vga_mode was overwritten, so a switch from text to text
    // leaves the terminal's contents alone.
    if (was_graphics) {
        video_present_done();
        term_invalidate();
    }
}

void bios_set_dac_block(int first, int count, const uint8_t* rgb) {
    if (!rgb) return;
    for (int i = 0; i < count; i++) {
        int reg = first + i;
        // Stops at the first register out of range: first 250 with count 10 loads 250 to 255,
        // while a negative first loads nothing.
        if (reg < 0 || reg > 255) break;
        for (int c = 0; c < 3; c++) vga_dac[reg][c] = rgb[i * 3 + c] & 0x3F;
    }
}

void video_show_photo(const uint8_t* rgb, int width, int height) {
    // Must come before the lines below, since it sets vga_mode itself. It also empties the text
    // rows, so a caption has to be set after this call.
    bios_set_video_mode(VIDEO_EGA_HI);
    photo_rgb.assign(rgb, rgb + size_t(width) * height * 3);
    photo_width = width;
    photo_height = height;
    vga_mode = VIDEO_PHOTO;
}

int video_frame_width() { return vga_mode == VIDEO_PHOTO ? photo_width : vga_mode == VIDEO_VGA_256 ? 320 : 640; }
int video_frame_height() { return vga_mode == VIDEO_PHOTO ? photo_height : vga_mode == VIDEO_VGA_256 ? 200 : 350; }

void video_frame_shape(int* width, int* height) {
    *width = vga_mode == VIDEO_PHOTO ? photo_width : 4;
    *height = vga_mode == VIDEO_PHOTO ? photo_height : 3;
}

int video_pixel(int x, int y) {
    if (vga_mode == VIDEO_PHOTO) return 0;  // a photograph has colours, no colour numbers
    // Keeps the memory index in range; the last planar pixel is at offset 349 * 80 + 79 = 27999.
    if (x < 0 || y < 0 || x >= video_frame_width() || y >= video_frame_height()) return 0;
    if (vga_mode == VIDEO_VGA_256) return vga_linear[y * 320 + x];
    // Eight pixels share a byte, the leftmost in the top bit: x = 10, y = 1 gives offset 81, bit
    // 5. Bits set in planes 0 and 2 alone make colour 5.
    int offset = y * 80 + x / 8;
    int bit = 7 - (x & 7);
    int colour = 0;
    for (int p = 0; p < 4; p++) colour |= ((vga_planes[p][offset] >> bit) & 1) << p;
    return colour;
}

// The caller provides the room, width * height * 3 bytes for the current mode.
void video_frame_rgb(uint8_t* out) {
    if (vga_mode == VIDEO_PHOTO) {
        std::memcpy(out, photo_rgb.data(), photo_rgb.size());
        return;
    }
    int w = video_frame_width(), h = video_frame_height();
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            int c = video_pixel(x, y);
            uint8_t* o = out + (size_t(y) * w + x) * 3;
            for (int k = 0; k < 3; k++) {
                // DAC levels are stretched back to 8 bits, 42 giving 170. The planar mode uses the
                // fixed table, so DAC changes don't show there.
                if (vga_mode == VIDEO_VGA_256)
                    o[k] = uint8_t(vga_dac[c][k] * 255 / 63);
                else
                    o[k] = ega_default_rgb[c][k];
            }
        }
    }
}
