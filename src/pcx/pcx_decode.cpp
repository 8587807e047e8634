// The run-length decoder: one scan line at a time from the stream straight
// into the graphics window, and the trailing palette into the colour registers.
#include "pcx/pcx.h"
#include "platform/video/video.h"

bool pcx_ended;

constexpr int PLANAR_BYTES_PER_ROW = 80;
constexpr int VGA256_WIDTH = 320;

// A byte into every plane, as version-2 pictures are drawn.
static void put_all_planes_byte(uint32_t offset, uint8_t v) {
    for (int plane = 0; plane < 4; plane++) {
        vga_read(offset);
        port_out(VGA_SEQ_INDEX_PORT, VGA_SEQ_MAP_MASK);
        port_out(VGA_SEQ_DATA_PORT, 1 << plane);
        vga_write(offset, v);
    }
}

// A byte into one plane. Planes past the fourth reach no memory.
static void put_plane_byte(uint32_t offset, int plane, uint8_t v) {
    vga_read(offset);
    port_out(VGA_SEQ_INDEX_PORT, VGA_SEQ_MAP_MASK);
    port_out(VGA_SEQ_DATA_PORT, plane < 4 ? 1 << plane : 0);
    vga_write(offset, v);
}

// The picture's bytes are read one at a time from a stream that only this
// decoding uses: without the stream's lock, which a program that has ever
// started a second thread (a conversion's storing) would take for each byte.
static int next_byte(FILE* f) { return getc_unlocked(f); }

int decode_scan_line(FILE* f, int row) {
    int version = pcx_header.raw[PCX_VERSION];
    long line_bytes = long(pcx_header.raw[PCX_PLANES]) * pcx_u16(pcx_header, PCX_BYTES_PER_LINE);
    int bytes_per_line = pcx_u16(pcx_header, PCX_BYTES_PER_LINE);
    bool mode_256 = use_256 == 1 && version != 2;
    int plane = 0, b = 0;
    long count = 0;
    // Bytes that fall right of the visible screen are dropped, so that a
    // wide picture is clipped rather than wrapped onto the next rows.
    int visible = mode_256 ? VGA256_WIDTH : PLANAR_BYTES_PER_ROW - pic_left;
    uint32_t row_start =
        mode_256 ? uint32_t(row) * VGA256_WIDTH : uint32_t(row) * PLANAR_BYTES_PER_ROW + uint32_t(pic_left);
    while (count < line_bytes) {
        int c = next_byte(f);
        if (c == EOF) {
            pcx_ended = true;
            return 1;
        }
        int run = 1;
        if ((c & 0xC0) == 0xC0) {
            run = c & 0x3F;
            c = next_byte(f);
            if (c == EOF) {
                pcx_ended = true;
                return 1;
            }
        }
        // A run is put whole, even past the end of the line.
        for (int i = 0; i < run; i++) {
            if (mode_256) {
                if (count < visible) vga_write(row_start + uint32_t(count), uint8_t(c));
            } else if (b < visible) {
                if (version == 2)
                    put_all_planes_byte(row_start + uint32_t(b), uint8_t(c));
                else
                    put_plane_byte(row_start + uint32_t(b), plane, uint8_t(c));
            }
            count++;
            if (++b == bytes_per_line) {
                b = 0;
                plane++;
            }
        }
    }
    return 1;
}

int set_picture_palette() {
    if (pcx_header.raw[PCX_VERSION] == 3) return 0;
    uint8_t registers[768];
    for (int i = 0; i < 768; i++) registers[i] = uint8_t(trailing_palette[1 + i] / 4);
    bios_set_dac_block(0, 256, registers);
    return 1;
}
