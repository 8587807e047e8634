// Showing the graphics frame in the terminal through chafa: coloured block
// symbols drawn cell by cell through curses everywhere, or the terminal's own
// picture protocol (kitty, iTerm, sixel) where chafa finds one and tmux,
// which drops those protocols, is not in between. Headless, the frame goes to
// the PNG file that KINSCRIBE_FRAME_PNG names.
#include <chafa.h>
#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/cp437.h"
#include "platform/term/term.h"
#include "platform/term/term_internal.h"
#include "platform/video/video.h"

extern char** environ;

namespace {

// The frame is shown at the 4:3 shape of the monitor it was made for; a
// terminal cell is about twice as high as it is wide.
constexpr int SHAPE_WIDTH = 4, SHAPE_HEIGHT = 3, CELL_HEIGHT_PER_WIDTH = 2;

bool kitty_image_shown;

enum class protocol { symbols, kitty, iterm, sixel };

protocol terminal_protocol(ChafaTermInfo* info) {
    const char* tmux = std::getenv("TMUX");
    if (tmux && *tmux) return protocol::symbols;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) return protocol::kitty;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) return protocol::iterm;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) return protocol::sixel;
    return protocol::symbols;
}

// The largest 4:3 area of cells that fits the terminal.
void fit_cells(int cols, int rows, int* w, int* h) {
    int width = cols;
    int height = width * SHAPE_HEIGHT / (SHAPE_WIDTH * CELL_HEIGHT_PER_WIDTH);
    if (height > rows) {
        height = rows;
        width = height * SHAPE_WIDTH * CELL_HEIGHT_PER_WIDTH / SHAPE_HEIGHT;
    }
    *w = width < 1 ? 1 : width;
    *h = height < 1 ? 1 : height;
}

void draw_symbols(ChafaCanvas* canvas, int w, int h, int left, int top, bool indexed) {
    erase();
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            wchar_t text[2] = {wchar_t(chafa_canvas_get_char_at(canvas, x, y)), 0};
            // The raw colours are the terminal's own colour numbers in the indexed modes.
            int fg = 0, bg = 0;
            chafa_canvas_get_raw_colors_at(canvas, x, y, &fg, &bg);
            if (!indexed) fg = COLOR_WHITE, bg = COLOR_BLACK;
            if (bg < 0) bg = COLOR_BLACK;
            if (fg < 0) fg = bg;  // a cell without foreground shows its background only
            int pair = curses_pair_for(fg, bg);
            cchar_t cell;
            setcchar(&cell, text, A_NORMAL, 0, &pair);
            mvadd_wch(top + y, left + x, &cell);
        }
    }
    curs_set(0);
    refresh();
}

// The text rows under a picture drawn in symbols, centred, yellow on black
// like the captions in the frame.
int text_row_count() {
    int n = 0;
    for (const char* row : video_text_rows) n += row[0] != 0;
    return n;
}
void draw_text_rows(int top, int cols) {
    int pair = curses_pair_for(COLOR_YELLOW, COLOR_BLACK);
    bool utf8 = curses_utf8();
    for (const char* row : video_text_rows) {
        if (!row[0]) continue;
        int len = 0;
        while (row[len]) ++len;
        int left = len < cols ? (cols - len) / 2 : 0;
        for (int i = 0; i < len && left + i < cols; i++) {
            unsigned char c = static_cast<unsigned char>(row[i]);
            wchar_t text[2] = {utf8 ? wchar_t(CP437_TO_UNICODE[c]) : wchar_t(CP437_TO_ASCII[c]), 0};
            cchar_t cell;
            setcchar(&cell, text, A_BOLD, 0, &pair);
            mvadd_wch(top, left + i, &cell);
        }
        ++top;
    }
}

void present_in_terminal() {
    int cols = COLS, rows = LINES;
    int cw = 0, ch = 0;
    int fw = video_frame_width(), fh = video_frame_height();
    std::vector<uint8_t> rgb(size_t(fw) * fh * 3);
    video_frame_rgb(rgb.data());

    ChafaTermDb* db = chafa_term_db_get_default();
    ChafaTermInfo* info = chafa_term_db_detect(db, environ);
    protocol kind = terminal_protocol(info);
    // Block symbols leave the frame's letters unreadable: its text rows get
    // rows of their own under the picture.
    int text_rows = kind == protocol::symbols && text_row_count() < rows ? text_row_count() : 0;
    fit_cells(cols, rows - text_rows, &cw, &ch);

    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, cw, ch);
    bool indexed = true;
    if (kind == protocol::symbols) {
        ChafaSymbolMap* symbols = chafa_symbol_map_new();
        // Outside UTF-8 the locale has no block symbols: letters and blanks.
        int tags = curses_utf8() ? CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE : CHAFA_SYMBOL_TAG_ASCII | CHAFA_SYMBOL_TAG_SPACE;
        chafa_symbol_map_add_by_tags(symbols, ChafaSymbolTags(tags));
        chafa_canvas_config_set_symbol_map(config, symbols);
        chafa_symbol_map_unref(symbols);
        chafa_canvas_config_set_canvas_mode(config, COLORS >= 256 ? CHAFA_CANVAS_MODE_INDEXED_240
                                                                   : CHAFA_CANVAS_MODE_INDEXED_8);
    } else {
        chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
        chafa_canvas_config_set_pixel_mode(config, kind == protocol::kitty   ? CHAFA_PIXEL_MODE_KITTY
                                                   : kind == protocol::iterm ? CHAFA_PIXEL_MODE_ITERM2
                                                                             : CHAFA_PIXEL_MODE_SIXELS);
        struct winsize ws {};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_col > 0)
            chafa_canvas_config_set_cell_geometry(config, ws.ws_xpixel / ws.ws_col, ws.ws_ypixel / ws.ws_row);
        indexed = false;
    }
    ChafaCanvas* canvas = chafa_canvas_new(config);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb.data(), fw, fh, fw * 3);
    int left = (cols - cw) / 2, top = (rows - text_rows - ch) / 2;
    if (kind == protocol::symbols) {
        draw_symbols(canvas, cw, ch, left, top, indexed);
        if (text_rows) {
            draw_text_rows(top + ch, cols);
            refresh();
        }
    } else {
        erase();
        curs_set(0);
        refresh();
        GString* out = chafa_canvas_print(canvas, info);
        std::printf("\033[%d;%dH", top + 1, left + 1);
        std::fwrite(out->str, 1, out->len, stdout);
        std::fflush(stdout);
        g_string_free(out, TRUE);
        kitty_image_shown = kind == protocol::kitty;
    }
    chafa_canvas_unref(canvas);
    chafa_canvas_config_unref(config);
    chafa_term_info_unref(info);
}

}  // namespace

void video_present() {
    if (term_is_headless()) {
        const char* path = std::getenv("KINSCRIBE_FRAME_PNG");
        if (path && *path) video_write_png(path);
        return;
    }
    if (!curses_running()) return;
    present_in_terminal();
}

void video_present_done() {
    if (term_is_headless() || !curses_running()) return;
    // A kitty image lies above the text and stays until it is deleted.
    if (kitty_image_shown) {
        std::fputs("\033_Ga=d\033\\", stdout);
        std::fflush(stdout);
        kitty_image_shown = false;
    }
    clear();
    term_invalidate();
}
