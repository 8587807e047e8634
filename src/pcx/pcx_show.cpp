// Showing a picture: the mode chosen from its header and the adapter, the
// geometry, the frame and captions of the 16-colour mode, the key, and the
// text screen put back as it was.
#include <cstdio>
#include <cstring>
#include <new>

#include "pcx/pcx.h"
#include "platform/kit/kit.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "platform/video/graphics.h"
#include "platform/video/video.h"
#include "ui/ui.h"

uint8_t trailing_palette[PCX_TRAILING_PALETTE_SIZE];
int use_256;
int pic_left;
int pic_top;
int rows_to_draw;
char picture_caption[PICTURE_CAPTION_SIZE];

constexpr int PLANAR_WIDTH = 640, PLANAR_HEIGHT = 350;
constexpr int LAST_PLANAR_ROW = 320;  // rows below are kept for the captions
constexpr int VGA256_HEIGHT = 200;

static screen_snapshot* saved_screen;
static bool planar_started;
static bool palette_read;

static void close_picture() {
    if (pcx_file) std::fclose(pcx_file);
    pcx_file = nullptr;
}

[[noreturn]] static void end_program(int status) {
    close_picture();
    delete saved_screen;
    saved_screen = nullptr;
    program_exit(status);
}

// Reads the 769 bytes at the end of the file and goes back to the image data.
static bool read_trailing_palette() {
    long here = std::ftell(pcx_file);
    bool ok = std::fseek(pcx_file, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(pcx_file) : -1;
    ok = size >= PCX_TRAILING_PALETTE_SIZE && std::fseek(pcx_file, size - PCX_TRAILING_PALETTE_SIZE, SEEK_SET) == 0 &&
         std::fread(trailing_palette, 1, PCX_TRAILING_PALETTE_SIZE, pcx_file) == size_t(PCX_TRAILING_PALETTE_SIZE);
    std::fseek(pcx_file, here, SEEK_SET);
    return ok;
}

bool pcx_save_screen() {
    saved_screen = new (std::nothrow) screen_snapshot;
    if (!saved_screen) {
        sorry_box("NOT enough memory in system.");
        return false;
    }
    screen_save(saved_screen);
    return true;
}

bool show_pcx_draw(const char* path, const char* names) {
    if (path && pcx_is_photo(path)) return show_photo_draw(path, names);
    // A file that is not a usable picture is told, and the program goes on
    // with whatever database or list it was showing.
    if (read_pcx_header(path) != 0) {
        sorry_box(pcx_message);
        return false;
    }
    if (pcx_u16(pcx_header, PCX_X1) != 0 || pcx_u16(pcx_header, PCX_Y1) != 0) {
        close_picture();
        std::snprintf(pcx_message, sizeof pcx_message, "Error PCC file not PCX file");
        sorry_box(pcx_message);
        return false;
    }
    // Without the picture module the frame would reach no one: told the same way.
    if (!video_can_present()) {
        close_picture();
        std::snprintf(pcx_message, sizeof pcx_message, "%s", video_pictures_error);
        sorry_box(pcx_message);
        return false;
    }
    int adapter = 0, adapter_mode = 0;
    graph_detect(&adapter, &adapter_mode);
    int version = pcx_header.raw[PCX_VERSION];
    int x2 = pcx_u16(pcx_header, PCX_X2), y2 = pcx_u16(pcx_header, PCX_Y2);
    use_256 = pcx_header.raw[PCX_PLANES] == 1 ? 1 : 0;
    bool mode_256 = use_256 == 1 && version != 2;
    // Only the 256-colour mode uses the trailing palette, so only a picture
    // drawn in it tells the user that the palette is missing.
    palette_read = read_trailing_palette();
    if (!palette_read && mode_256 && version != 3) {
        con_puts("NO PALLETTE");
        bios_key_read();
    }
    if (mode_256 && adapter < GRAPH_VGA) {
        sorry_box("Picture's video mode not supported by this hardware.");
        close_picture();
        return false;
    }
    if (!pcx_save_screen()) {
        close_picture();
        return false;
    }

    // A picture wider than the screen starts at its left edge and is clipped on the right.
    pic_left = x2 >= PLANAR_WIDTH ? 0 : ((PLANAR_WIDTH - x2) / 2) & ~7;
    pic_top = (PLANAR_HEIGHT - y2) / 2 - 10;
    if (pic_top < 5) pic_top = 5;
    planar_started = !mode_256;
    if (planar_started) {
        int driver = GRAPH_EGA, mode = GRAPH_EGA_HI;
        graph_init(&driver, &mode, "");
    }
    const char* names_line = names ? names : "";
    int frame_bottom = pic_top + y2;
    if (frame_bottom > LAST_PLANAR_ROW) frame_bottom = LAST_PLANAR_ROW;
    if (planar_started) {
        graph_set_color(4);
        graph_rectangle(pic_left - 4, pic_top - 2, pic_left + x2 + 4, frame_bottom + 2);
    }
    pic_left /= 8;
    if (mode_256) {
        pic_left = 0;
        pic_top = 0;
        bios_set_video_mode(VIDEO_VGA_256);
        if (palette_read) set_picture_palette();
    }
    rows_to_draw = y2 + 1;
    if (pic_top + rows_to_draw > LAST_PLANAR_ROW) rows_to_draw = LAST_PLANAR_ROW - pic_top;
    // Rows below the 256-colour screen would wrap onto its top: they are not drawn.
    if (mode_256 && rows_to_draw > VGA256_HEIGHT) rows_to_draw = VGA256_HEIGHT;
    int graph_error = graph_result();
    if (graph_error != GRAPH_OK) {
        graph_restore_crt_mode();
        stdout_write(graph_error_message(graph_error));
        bios_key_read();
        end_program(PCX_EXIT_GRAPHICS);
    }
    pcx_ended = false;
    for (int i = 0; i < rows_to_draw && !pcx_ended; i++) decode_scan_line(pcx_file, pic_top + i);
    if (planar_started) {
        graph_move_to(312 - 4 * int(std::strlen(names_line)), 330);
        graph_out_text(" ");
        graph_set_color(14);
        graph_out_text(names_line);
        graph_move_to(320 - 4 * int(std::strlen(picture_caption)), 340);
        graph_out_text(picture_caption);
        // The same lines as text, for a terminal that draws the frame too coarsely to read them.
        bool named = names_line[std::strspn(names_line, " ")] != 0;
        video_set_text_rows(named ? names_line : "", picture_caption);
    }
    return true;
}

void show_pcx_close() {
    close_picture();
    if (planar_started) graph_close();
    planar_started = false;
    bios_set_video_mode(VIDEO_TEXT_MODE);
    if (saved_screen) {
        screen_restore(saved_screen);
        delete saved_screen;
        saved_screen = nullptr;
    }
}

void show_pcx(const char* path, const char* names) {
    if (!show_pcx_draw(path, names)) return;
    // A headless run has no terminal to show the frame in; it may keep it as a file.
    if (term_is_headless()) video_present();
    bios_key_read();
    show_pcx_close();
}
