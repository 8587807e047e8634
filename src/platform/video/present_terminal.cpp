// Showing the graphics frame in the terminal, drawn by the picture module:
// coloured block symbols drawn cell by cell through curses everywhere (in
// exact colours where the terminal has true colour), or the terminal's own
// picture protocol (kitty, iTerm, sixel) where the terminal said it has one
// or the environment names one, and tmux, which drops those protocols, is not
// in between. Headless, the frame goes to the PNG file that
// KINSCRIBE_FRAME_PNG names.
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

#include "platform/cp437.h"
#include "platform/term/term.h"
#include "platform/term/term_internal.h"
#include "platform/video/pictures_module.h"
#include "platform/video/video.h"

extern char** environ;

namespace {

bool kitty_image_shown;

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

void draw_symbols(const std::vector<picture_cell>& cells, int w, int h, int left, int top, bool indexed) {
    erase();
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            const picture_cell& drawn = cells[size_t(y) * w + x];
            wchar_t text[2] = {wchar_t(drawn.ch), 0};
            int fg = drawn.fg, bg = drawn.bg;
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
void draw_symbols_direct(const std::vector<picture_cell>& cells, int w, int h, int left, int top) {
    erase();
    curs_set(0);
    refresh();
    std::string out;
    for (int y = 0; y < h; y++) {
        out += "\033[" + std::to_string(top + y + 1) + ";" + std::to_string(left + 1) + "H";
        for (int x = 0; x < w; x++) {
            const picture_cell& drawn = cells[size_t(y) * w + x];
            int fg = drawn.fg, bg = drawn.bg;
            if (fg < 0) fg = bg;
            char sgr[64];
            std::snprintf(sgr, sizeof sgr, "\033[38;2;%d;%d;%d;48;2;%d;%d;%dm", (fg >> 16) & 255, (fg >> 8) & 255,
                          fg & 255, (bg >> 16) & 255, (bg >> 8) & 255, bg & 255);
            out += sgr;
            char bytes[MB_LEN_MAX];
            std::mbstate_t state{};
            size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(drawn.ch), &state);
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
            curses_draw_cell(top, left + i,
                             {CP437_TO_UNICODE[static_cast<uint8_t>(row[i])], TEXT_ROW_ATTR, CELL_WHOLE});
        ++top;
    }
}

void present_in_terminal(const pictures_table* pictures) {
    int cols = COLS, rows = LINES;
    int fw = video_frame_width(), fh = video_frame_height();
    std::vector<uint8_t> rgb(size_t(fw) * fh * 3);
    video_frame_rgb(rgb.data());

    const char* tmux = std::getenv("TMUX");
    int kind = video_choose_protocol(std::getenv("KINSCRIBE_GRAPHICS"), tmux && *tmux, term_graphics(),
                                     pictures->detect_protocol(environ));
    int cell_w = 0, cell_h = 0;
    cell_pixels(&cell_w, &cell_h);
    // Block symbols leave the frame's letters unreadable: its text rows get
    // rows of their own under the picture. A picture on the last row could
    // scroll the screen: it keeps one row free.
    int text_rows = kind == VIDEO_SYMBOLS && text_row_count() < rows ? text_row_count() : 0;
    int cw = 0, ch = 0, shape_w = 0, shape_h = 0;
    video_frame_shape(&shape_w, &shape_h);
    video_fit_cells(cols, kind == VIDEO_SYMBOLS ? rows - text_rows : rows - 1, cell_w, cell_h, shape_w, shape_h, &cw,
                    &ch);
    bool direct = kind == VIDEO_SYMBOLS && true_colour();
    // Without colours the symbols alone draw the picture, by brightness;
    // outside UTF-8 the locale has no block symbols: letters and blanks.
    int colours = direct                                ? PICTURE_COLOURS_EXACT
                  : term_colours() == TERM_COLOURS_NONE ? PICTURE_COLOURS_NONE
                  : COLORS >= 256                       ? PICTURE_COLOURS_240
                                                        : PICTURE_COLOURS_8;
    picture_request request{rgb.data(), fw, fh, cw, ch, cell_w, cell_h, colours, !curses_utf8(), kind};
    int left = (cols - cw) / 2, top = (rows - text_rows - ch) / 2;
    if (kind == VIDEO_SYMBOLS) {
        std::vector<picture_cell> cells(size_t(cw) * ch);
        pictures->draw_symbols(&request, cells.data());
        if (direct)
            draw_symbols_direct(cells, cw, ch, left, top);
        else
            draw_symbols(cells, cw, ch, left, top, term_colours() != TERM_COLOURS_NONE);
        if (text_rows) {
            draw_text_rows(top + ch, cols);
            refresh();
        }
    } else {
        erase();
        curs_set(0);
        refresh();
        std::printf("\033[%d;%dH", top + 1, left + 1);
        pictures->print_picture(&request, environ, stdout);
        std::fflush(stdout);
        kitty_image_shown = kind == VIDEO_KITTY;
    }
}

// The PNG file a headless run writes the frame to, or null.
const char* frame_png_path() {
    const char* path = std::getenv("KINSCRIBE_FRAME_PNG");
    return path && *path ? path : nullptr;
}

}  // namespace

bool video_can_present() {
    bool needs_module = term_is_headless() ? frame_png_path() != nullptr : curses_running();
    return !needs_module || video_pictures();
}

void video_present() {
    if (term_is_headless()) {
        if (frame_png_path()) video_write_png(frame_png_path());
        return;
    }
    const pictures_table* pictures = curses_running() ? video_pictures() : nullptr;
    if (pictures) present_in_terminal(pictures);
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
