// The PCX viewer: the picture header, the run-length decoder that writes
// straight into video memory, and the full-screen display.
#pragma once
#include <cstdint>
#include <cstdio>

// The 128-byte header, byte for byte as in the file; 16-bit fields are little-endian.
constexpr int PCX_HEADER_SIZE = 128;
constexpr int PCX_MANUFACTURER = 0;  // 10 in every PCX file
constexpr int PCX_VERSION = 1;
constexpr int PCX_ENCODING = 2;
constexpr int PCX_BITS_PER_PIXEL = 3;
constexpr int PCX_X1 = 4;
constexpr int PCX_Y1 = 6;
constexpr int PCX_X2 = 8;          // right edge, inclusive
constexpr int PCX_Y2 = 10;         // bottom edge, inclusive
constexpr int PCX_PALETTE16 = 16;  // 16 x red, green, blue
constexpr int PCX_PLANES = 65;
constexpr int PCX_BYTES_PER_LINE = 66;  // decoded bytes of one plane of one scan line

struct pcx_header_rec {
    uint8_t raw[PCX_HEADER_SIZE];
};
static_assert(sizeof(pcx_header_rec) == PCX_HEADER_SIZE);

inline int pcx_u16(const pcx_header_rec& h, int offset) { return h.raw[offset] | (h.raw[offset + 1] << 8); }

constexpr int PCX_TRAILING_PALETTE_SIZE = 769;  // marker byte and 256 x red, green, blue
constexpr int PICTURE_CAPTION_SIZE = 65;        // 64 characters and the terminator
constexpr int PCX_NAMES_LINE_SIZE = 60;

extern pcx_header_rec pcx_header;
// The open picture: from a successful read_pcx_header until show_pcx closes it.
extern FILE* pcx_file;
extern uint8_t trailing_palette[PCX_TRAILING_PALETTE_SIZE];
extern int use_256;
extern int pic_left;
extern int pic_top;
extern int rows_to_draw;
// Written under a picture in the 16-colour mode; callers fill it first.
extern char picture_caption[PICTURE_CAPTION_SIZE];
// Set by decode_scan_line when the file ended inside the image data.
extern bool pcx_ended;

// Exit status when the graphics mode cannot be started.
constexpr int PCX_EXIT_GRAPHICS = 1;

// The message of the last picture that could not be shown, as the "[ Sorry ]"
// box tells it.
constexpr int PCX_MESSAGE_SIZE = 76;
extern char pcx_message[PCX_MESSAGE_SIZE];

// Opens the picture (".pcx" appended when the path has no dot) and reads its
// header. 0, or -2 cannot open, -3 header short, -4 not a PCX file; each
// failure leaves its message in pcx_message and the file closed.
int read_pcx_header(const char* path);
// Shows the picture full-screen until a key, then the text screen as it was.
// The names line (the caller's, at most PCX_NAMES_LINE_SIZE bytes; null for
// none) is written above picture_caption. A file that is not a usable picture
// is told in a "[ Sorry ]" box instead, and the caller's screen goes on.
void show_pcx(const char* path, const char* names);
// Decodes one scan line from the stream into video memory at a screen row.
int decode_scan_line(FILE* f, int row);
// Loads the trailing palette into the colour registers: 1, or 0 when the
// picture's version keeps the mode's own colours.
int set_picture_palette();

// show_pcx in its two halves, for tests that look at video memory while the
// picture is up: the first draws it and leaves the graphics mode on (false
// when it returned to the caller at once), the second closes it and puts the
// text screen back.
bool show_pcx_draw(const char* path, const char* names);
void show_pcx_close();

// Photographs: a file whose first bytes are those of a JPEG, PNG, GIF or BMP
// file is shown by show_pcx through show_photo_draw, whatever its name, with
// the names line and the caption as text rows under it.
bool pcx_is_photo(const char* path);
bool show_photo_draw(const char* path, const char* names);
// Saves the text screen for show_pcx_close to put back: false, told in a
// "[ Sorry ]" box, when there is no memory for it.
bool pcx_save_screen();
