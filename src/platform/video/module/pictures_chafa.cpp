// A frame through chafa: the terminal's picture protocol that the environment
// names, the frame drawn as block symbols into cells for the program to draw,
// or printed in a picture protocol at full resolution.
#include <chafa.h>

#include "platform/video/module/module.h"
#include "platform/video/video.h"

namespace {

// A canvas of the request's size and cell geometry; the caller sets what else it needs.
ChafaCanvasConfig* canvas_config(const picture_request* request) {
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, request->width, request->height);
    // Both sides of the cell must be known: a request with 0 for either leaves chafa's own default
    // cell geometry in place.
    if (request->cell_width > 0 && request->cell_height > 0)
        chafa_canvas_config_set_cell_geometry(config, request->cell_width, request->cell_height);
    return config;
}

// The canvas takes a private copy of the configuration, so every setting has to be made before
// this call; a later change to config would not reach the canvas. The caller releases both.
ChafaCanvas* drawn_canvas(ChafaCanvasConfig* config, const picture_request* request) {
    ChafaCanvas* canvas = chafa_canvas_new(config);
    // The last argument is the bytes from one row to the next. Rows are packed without padding, so
    // a frame 320 pixels wide has a stride of 960.
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, request->rgb, request->frame_width, request->frame_height,
                                 request->frame_width * 3);
    return canvas;
}

// PICTURE_COLOURS_EXACT has no case of its own and takes the default, as would a value outside the
// four constants.
ChafaCanvasMode canvas_mode(int colours) {
    switch (colours) {
    case PICTURE_COLOURS_NONE: return CHAFA_CANVAS_MODE_FGBG;
    case PICTURE_COLOURS_8: return CHAFA_CANVAS_MODE_INDEXED_8;
    case PICTURE_COLOURS_240: return CHAFA_CANVAS_MODE_INDEXED_240;
    default: return CHAFA_CANVAS_MODE_TRUECOLOR;
    }
}

}  // namespace

int pictures_detect_protocol(char** environment) {
    ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), environment);
    // The first match wins, so the order is a preference: a terminal with both kitty and sixel
    // sequences gives VIDEO_KITTY, and one with none of the three gives VIDEO_SYMBOLS.
    int kind = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1) ? VIDEO_KITTY
               : chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)           ? VIDEO_ITERM
               : chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)                 ? VIDEO_SIXEL
                                                                                             : VIDEO_SYMBOLS;
    chafa_term_info_unref(info);
    return kind;
}

// The caller provides room for width x height cells, and each of them is written.
void pictures_draw_symbols(const picture_request* request, picture_cell* cells) {
    ChafaCanvasConfig* config = canvas_config(request);
    ChafaSymbolMap* symbols = chafa_symbol_map_new();
    int tags = request->letters_only ? CHAFA_SYMBOL_TAG_ASCII | CHAFA_SYMBOL_TAG_SPACE
                                     : CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE;
    chafa_symbol_map_add_by_tags(symbols, ChafaSymbolTags(tags));
    chafa_canvas_config_set_symbol_map(config, symbols);
    // The configuration holds its own copy of the map, so this reference can go before the canvas
    // is made.
    chafa_symbol_map_unref(symbols);
    chafa_canvas_config_set_canvas_mode(config, canvas_mode(request->colours));
    ChafaCanvas* canvas = drawn_canvas(config, request);
    for (int y = 0; y < request->height; y++) {
        for (int x = 0; x < request->width; x++) {
            // Cells lie row after row: with a width of 80, x = 5 in row 2 is cell 165.
            picture_cell& cell = cells[size_t(y) * request->width + x];
            cell.ch = uint32_t(chafa_canvas_get_char_at(canvas, x, y));
            // The raw colours are the terminal's own colour numbers in the indexed modes.
            if (request->colours == PICTURE_COLOURS_EXACT)
                chafa_canvas_get_colors_at(canvas, x, y, &cell.fg, &cell.bg);
            else
                chafa_canvas_get_raw_colors_at(canvas, x, y, &cell.fg, &cell.bg);
        }
    }
    chafa_canvas_unref(canvas);
    chafa_canvas_config_unref(config);
}

void pictures_print_picture(const picture_request* request, char** environment, FILE* out) {
    ChafaTermDb* db = chafa_term_db_get_default();
    ChafaTermInfo* info = chafa_term_db_detect(db, environment);
    // What the terminal's entry lacks for the protocol chosen comes from chafa's fallback.
    ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(db);
    // This must come before the canvas is printed, since chafa_canvas_print takes its escape
    // sequences from info.
    chafa_term_info_supplement(info, fallback);
    chafa_term_info_unref(fallback);
    ChafaCanvasConfig* config = canvas_config(request);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    // Whatever is neither kitty nor iTerm is printed as sixels, so VIDEO_SYMBOLS must not be
    // passed here.
    chafa_canvas_config_set_pixel_mode(config, request->protocol == VIDEO_KITTY   ? CHAFA_PIXEL_MODE_KITTY
                                               : request->protocol == VIDEO_ITERM ? CHAFA_PIXEL_MODE_ITERM2
                                                                                  : CHAFA_PIXEL_MODE_SIXELS);
    ChafaCanvas* canvas = drawn_canvas(config, request);
    GString* printed = chafa_canvas_print(canvas, info);
    // Written by its counted length, from wherever the cursor stands; flushing is left to the
    // caller.
    std::fwrite(printed->str, 1, printed->len, out);
    // TRUE frees the characters along with the GString.
    g_string_free(printed, TRUE);
    chafa_canvas_unref(canvas);
    chafa_canvas_config_unref(config);
    chafa_term_info_unref(info);
}
