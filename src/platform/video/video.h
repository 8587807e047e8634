// The emulated EGA/VGA adapter: four 64 KB planes with the sequencer's Map
// Mask register and the read latches for the 16-colour modes, a linear 64 KB
// window for mode 0x13 with the DAC's 256 colour registers, the BIOS video
// services the program calls, and the frame those memories show.
#pragma once
#include <cstdint>

#include "platform/term/term.h"

constexpr int VGA_WINDOW = 65536;      // bytes in the window at paragraph 0xA000
constexpr int VIDEO_TEXT_MODE = 0x03;  // 80 x 25 colour text
constexpr int VIDEO_EGA_HI = 0x10;     // 640 x 350, 16 colours, planar
constexpr int VIDEO_VGA_256 = 0x13;    // 320 x 200, 256 colours, one byte a pixel
constexpr int VGA_SEQ_INDEX_PORT = 0x3C4;
constexpr int VGA_SEQ_DATA_PORT = 0x3C5;
constexpr int VGA_SEQ_MAP_MASK = 2;

extern int vga_mode;
extern uint8_t vga_planes[4][VGA_WINDOW];
extern uint8_t vga_linear[VGA_WINDOW];
extern uint8_t vga_latch[4];
extern uint8_t vga_seq_index;
extern uint8_t vga_map_mask;                  // low four bits: planes a write reaches
extern uint8_t vga_dac[256][3];               // 6-bit red, green, blue
extern const uint8_t ega_default_rgb[16][3];  // the 16 colours of the planar mode, 8-bit

// A byte of the graphics window, the offset taken modulo 64 KB. In the planar
// modes a read loads all four latches and gives plane 0; a write goes to every
// plane the Map Mask enables.
uint8_t vga_read(uint32_t offset);
void vga_write(uint32_t offset, uint8_t value);
void port_out(int port, int value);

// Interrupt 0x10, AH = 0: sets a mode; memory cleared, registers to their defaults.
void bios_set_video_mode(int mode);
// Interrupt 0x10, AX = 0x1012: count colour registers from first, 3 bytes each.
void bios_set_dac_block(int first, int count, const uint8_t* rgb);

// The frame of the current graphics mode: its size and its pixels.
int video_frame_width();
int video_frame_height();
// Colour number of a pixel: plane bits in the planar mode, the byte in mode 0x13.
int video_pixel(int x, int y);
// The frame as 8-bit RGB, width x height x 3 bytes.
void video_frame_rgb(uint8_t* out);
// The shape the frame is seen in: 4:3, the monitor's, in the adapter's
// modes; a photograph's own width and height.
void video_frame_shape(int* width, int* height);
// A photograph shown like the frame of a graphics mode: a mode of ours, not
// the adapter's, whose frame is the photograph at its own size (its RGB bytes
// are copied). Setting a video mode ends it.
constexpr int VIDEO_PHOTO = 0x100;
void video_show_photo(const uint8_t* rgb, int width, int height);
// Writes the frame as a PNG file. 0 on success, -1 otherwise.
int video_write_png(const char* path);

// Lines that belong under the frame (a picture's names and caption). Where the
// frame is shown in block symbols, whose cells are far too coarse for the 8 x 8
// letters drawn into it, they are written as text rows under the picture.
// Setting a video mode clears them.
constexpr int VIDEO_TEXT_ROWS = 2;
constexpr int VIDEO_TEXT_ROW_SIZE = 81;
extern char video_text_rows[VIDEO_TEXT_ROWS][VIDEO_TEXT_ROW_SIZE];
void video_set_text_rows(const char* first, const char* second);

// The picture module (pictures_module.h), opened the first time it is asked
// for: its table, or null when it cannot be loaded, the reason then in
// video_pictures_error as the "[ Sorry ]" box tells it.
struct pictures_table;
const pictures_table* video_pictures();
constexpr int VIDEO_PICTURES_ERROR_SIZE = 76;
extern char video_pictures_error[VIDEO_PICTURES_ERROR_SIZE];
// False when the frame would be shown (in a terminal, or headless to a PNG
// file) and the picture module it needs cannot be loaded.
bool video_can_present();
// Shows the frame: in a terminal through the picture module, headless as the
// PNG file that KINSCRIBE_FRAME_PNG names (nothing when it is not set). The
// terminal back end calls it while a graphics mode is on.
void video_present();
// Clears what showing the frame left on the terminal, so that the text screen
// is drawn whole again; called when the text mode comes back.
void video_present_done();

// How a frame reaches the terminal: block symbols through the screen, or a
// picture protocol of the terminal's, full resolution.
constexpr int VIDEO_SYMBOLS = 0, VIDEO_KITTY = 1, VIDEO_ITERM = 2, VIDEO_SIXEL = 3;
// The KINSCRIBE_GRAPHICS setting (sixel, kitty or symbols) decides, then
// tmux (symbols), then what the terminal answered, then what the
// environment names (detected).
int video_choose_protocol(const char* setting, bool in_tmux, const term_graphics_answer& answer, int detected);
// The largest area of cells with the frame's shape (shape_width:shape_height)
// within cols x rows cells of cell_width x cell_height pixels (8 x 16 when unknown).
void video_fit_cells(int cols, int rows, int cell_width, int cell_height, int shape_width, int shape_height, int* width,
                     int* height);
