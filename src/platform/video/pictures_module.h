// The picture module: the code that needs the picture libraries (chafa with
// glib, png, jpeg-turbo and gif), built as a shared object of its own so that a run that
// shows no picture never loads them. The program opens it with the first
// picture (video_pictures) and calls it only through this table, the one
// name the module exports; the module knows nothing of the program beyond it.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr const char* PICTURES_MODULE_FILE = "kinscribe-pictures.so";
constexpr const char* PICTURES_TABLE_SYMBOL = "kinscribe_pictures";
// Raised whenever the table or a request changes, so that a module left by
// another build is refused rather than called wrongly.
constexpr int PICTURES_TABLE_VERSION = 2;

// How the cells of a frame drawn in symbols are coloured.
constexpr int PICTURE_COLOURS_NONE = 0;   // none: the symbols alone draw it, by brightness
constexpr int PICTURE_COLOURS_8 = 1;      // the terminal's 8 colours
constexpr int PICTURE_COLOURS_240 = 2;    // the 256-colour palette above its first 16
constexpr int PICTURE_COLOURS_EXACT = 3;  // 24-bit colours

// A frame and the area of cells it is drawn into.
struct picture_request {
    const uint8_t* rgb;  // frame_width x frame_height x 3 bytes
    int frame_width, frame_height;
    int width, height;            // cells
    int cell_width, cell_height;  // pixels of a cell, 0 when unknown
    int colours;                  // PICTURE_COLOURS_*, for symbols
    bool letters_only;            // ASCII letters and blanks instead of block symbols
    int protocol;                 // VIDEO_KITTY, VIDEO_ITERM or VIDEO_SIXEL, for print_picture
};

// A cell of a frame drawn in symbols: its character and colours, terminal
// colour numbers, or 0xRRGGBB with PICTURE_COLOURS_EXACT; negative for none.
struct picture_cell {
    uint32_t ch;
    int fg, bg;
};

// A photograph decoded: width x height x 3 bytes of 8-bit RGB, row after
// row, owned by the module until its free_picture.
struct picture_image {
    uint8_t* rgb;
    int width, height;
};
// Larger pictures are refused before anything is allocated for them.
constexpr long PICTURE_MAX_SIDE = 16384;
constexpr long PICTURE_MAX_PIXELS = 40L * 1000 * 1000;
constexpr long PICTURE_MAX_FILE_BYTES = 256L << 20;

struct pictures_table {
    int version;  // PICTURES_TABLE_VERSION
    // The picture protocol of the terminal that the environment names:
    // VIDEO_KITTY, VIDEO_ITERM or VIDEO_SIXEL, else VIDEO_SYMBOLS.
    int (*detect_protocol)(char** environment);
    // The frame in symbols: width x height cells, row after row.
    void (*draw_symbols)(const picture_request* request, picture_cell* cells);
    // The frame in the request's protocol, full resolution, written to out
    // from the terminal's cursor.
    void (*print_picture)(const picture_request* request, char** environment, FILE* out);
    // The frame as a PNG file: 0, or -1.
    int (*write_png)(const char* path, const uint8_t* rgb, int width, int height);
    // A JPEG, PNG, GIF or BMP file (told by its first bytes, not its name)
    // decoded into image: 0, or -1 when it is none of them, damaged or too large.
    int (*decode_picture)(const char* path, picture_image* image);
    void (*free_picture)(picture_image* image);
};
