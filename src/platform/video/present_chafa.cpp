// Showing the graphics frame in the terminal through chafa: coloured block
// symbols drawn cell by cell through curses everywhere (in exact colours
// where the terminal has true colour), or the terminal's own picture protocol
// (kitty, iTerm, sixel) where the terminal said it has one or the
// environment names one, and tmux, which drops those protocols, is not in
// between. Headless, the frame goes to the PNG file that KINSCRIBE_FRAME_PNG
// names.
#include <chafa.h>
#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/term/term.h"
#include "platform/term/term_internal.h"
#include "platform/video/video.h"

extern char** environ;

namespace {

bool kitty_image_shown;

int detected_protocol(ChafaTermInfo* info) {
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) return VIDEO_KITTY;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) return VIDEO_ITERM;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) return VIDEO_SIXEL;
    return VIDEO_SYMBOLS;
}

bool true_colour() {
    const char* c = std::getenv("COLORTERM");
    return c && (std::strcmp(c, "truecolor") == 0 || std::strcmp(c, "24bit") == 0);
}

// The size of a cell in pixels: from the terminal's window size, from its
// answer at start-up, or 0 when neither says.
void cell_pixels(int* width, int* height) {
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0 && ws.ws_col > 0 &&
        ws.ws_row > 0) {
        *width = ws.ws_xpixel / ws.ws_col;
        *height = ws.ws_ypixel / ws.ws_row;
        return;
    }
    *width = term_graphics().cell_width;
    *height = term_graphics().cell_height;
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

// True colour: the symbols written with their exact colours, a row at a time.
void draw_symbols_direct(ChafaCanvas* canvas, int w, int h, int left, int top) {
    erase();
    curs_set(0);
    refresh();
    std::string out;
    for (int y = 0; y < h; y++) {
        out += "\033[" + std::to_string(top + y + 1) + ";" + std::to_string(left + 1) + "H";
        for (int x = 0; x < w; x++) {
            int fg = 0, bg = 0;
            chafa_canvas_get_colors_at(canvas, x, y, &fg, &bg);
            if (fg < 0) fg = bg;
            char sgr[64];
            std::snprintf(sgr, sizeof sgr, "\033[38;2;%d;%d;%d;48;2;%d;%d;%dm", (fg >> 16) & 255, (fg >> 8) & 255,
                          fg & 255, (bg >> 16) & 255, (bg >> 8) & 255, bg & 255);
            out += sgr;
            char bytes[MB_LEN_MAX];
            std::mbstate_t state{};
            size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(chafa_canvas_get_char_at(canvas, x, y)), &state);
            out.append(n == static_cast<size_t>(-1) ? " " : std::string(bytes, n));
        }
        out += "\033[0m";
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

// The text rows under a picture drawn in symbols, centred, yellow on black
// like the captions in the frame.
int text_row_count() {
    int n = 0;
    for (const char* row : video_text_rows) n += row[0] != 0;
    return n;
}
void draw_text_rows(int top, int cols) {
    // Light yellow on black, each character drawn as the text screen draws it.
    constexpr int TEXT_ROW_ATTR = 0x0E;
    for (const char* row : video_text_rows) {
        if (!row[0]) continue;
        int len = static_cast<int>(std::strlen(row));
        int left = len < cols ? (cols - len) / 2 : 0;
        for (int i = 0; i < len && left + i < cols; i++)
            curses_draw_cell(top, left + i, {static_cast<uint8_t>(row[i]), TEXT_ROW_ATTR});
        ++top;
    }
}

void present_in_terminal() {
    int cols = COLS, rows = LINES;
    int fw = video_frame_width(), fh = video_frame_height();
    std::vector<uint8_t> rgb(size_t(fw) * fh * 3);
    video_frame_rgb(rgb.data());

    ChafaTermDb* db = chafa_term_db_get_default();
    ChafaTermInfo* info = chafa_term_db_detect(db, environ);
    const char* tmux = std::getenv("TMUX");
    int kind = video_choose_protocol(std::getenv("KINSCRIBE_GRAPHICS"), tmux && *tmux, term_graphics(),
                                     detected_protocol(info));
    // What the terminal's entry lacks for the protocol chosen comes from chafa's fallback.
    ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(db);
    chafa_term_info_supplement(info, fallback);
    chafa_term_info_unref(fallback);

    int cell_w = 0, cell_h = 0;
    cell_pixels(&cell_w, &cell_h);
    // Block symbols leave the frame's letters unreadable: its text rows get
    // rows of their own under the picture. A picture on the last row could
    // scroll the screen: it keeps one row free.
    int text_rows = kind == VIDEO_SYMBOLS && text_row_count() < rows ? text_row_count() : 0;
    int cw = 0, ch = 0;
    video_fit_cells(cols, kind == VIDEO_SYMBOLS ? rows - text_rows : rows - 1, cell_w, cell_h, &cw, &ch);
    bool direct = kind == VIDEO_SYMBOLS && true_colour();

    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, cw, ch);
    if (cell_w > 0 && cell_h > 0) chafa_canvas_config_set_cell_geometry(config, cell_w, cell_h);
    if (kind == VIDEO_SYMBOLS) {
        ChafaSymbolMap* symbols = chafa_symbol_map_new();
        // Outside UTF-8 the locale has no block symbols: letters and blanks.
        int tags = curses_utf8() ? CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE : CHAFA_SYMBOL_TAG_ASCII | CHAFA_SYMBOL_TAG_SPACE;
        chafa_symbol_map_add_by_tags(symbols, ChafaSymbolTags(tags));
        chafa_canvas_config_set_symbol_map(config, symbols);
        chafa_symbol_map_unref(symbols);
        // Without colours the symbols alone draw the picture, by brightness.
        chafa_canvas_config_set_canvas_mode(config, direct ? CHAFA_CANVAS_MODE_TRUECOLOR
                                                    : term_colours() == TERM_COLOURS_NONE ? CHAFA_CANVAS_MODE_FGBG
                                                    : COLORS >= 256 ? CHAFA_CANVAS_MODE_INDEXED_240
                                                                    : CHAFA_CANVAS_MODE_INDEXED_8);
    } else {
        chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
        chafa_canvas_config_set_pixel_mode(config, kind == VIDEO_KITTY   ? CHAFA_PIXEL_MODE_KITTY
                                                   : kind == VIDEO_ITERM ? CHAFA_PIXEL_MODE_ITERM2
                                                                         : CHAFA_PIXEL_MODE_SIXELS);
    }
    ChafaCanvas* canvas = chafa_canvas_new(config);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb.data(), fw, fh, fw * 3);
    int left = (cols - cw) / 2, top = (rows - text_rows - ch) / 2;
    if (kind == VIDEO_SYMBOLS) {
        if (direct)
            draw_symbols_direct(canvas, cw, ch, left, top);
        else
            draw_symbols(canvas, cw, ch, left, top, term_colours() != TERM_COLOURS_NONE);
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
        kitty_image_shown = kind == VIDEO_KITTY;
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
