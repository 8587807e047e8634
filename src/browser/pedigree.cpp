// The pedigree: the subject, parents, grandparents and great-grandparents in
// boxes drawn with the screen's line characters, the arrows moving between
// them, Enter choosing a new subject and F6 printing the chart.
#include "browser/pedigree.h"

#include <cstdio>
#include <cstring>

#include "dates/dates.h"
#include "db/database.h"
#include "platform/kit/kit.h"
#include "platform/printer/printer.h"
#include "platform/screen.h"
#include "platform/term/term.h"
#include "relate/relate.h"
#include "ui/output.h"
#include "ui/ui.h"

int pedigree_ids[PEDIGREE_BOXES + 1];
unsigned char pedigree_chart[PEDIGREE_ROWS][PEDIGREE_COLS];

namespace {

constexpr unsigned char TOP_LEFT = 218, TOP_RIGHT = 191, BOTTOM_LEFT = 192, BOTTOM_RIGHT = 217;
constexpr unsigned char ACROSS = 196, DOWN = 179, JOIN_LEFT = 195, JOIN_RIGHT = 180;

constexpr int LINE_ATTR = 23, NAME_ATTR = 30, TITLE_ATTR = 31, HIGHLIGHT_ATTR = 113;

// Where box k stands: its top border row, left column and outer width, and
// whether the years have a line of their own (the great-grandparents' boxes
// share their borders and hold name and years on one line).
struct box_place {
    int top, left, width;
    bool two_lines;
};

box_place place_of(int k) {
    int generation = 0;
    for (int e = k; e > 0; e /= 2) ++generation;
    int j = k - (1 << (generation - 1));
    switch (generation) {
    case 1: return {7, 0, 14, true};
    case 2: return {8 * j + 3, 16, 16, true};
    case 3: return {4 * j + 1, 34, 17, true};
    default: return {2 * j, 53, 27, false};
    }
}
int name_row(int k) { return place_of(k).top + 1; }

held_id ancestors[ANCESTOR_TABLE_SIZE];

void put_text(int row, int col, const char* text, int room) {
    for (int n = 0; n < room && text[n]; ++n) pedigree_chart[row][col + n] = static_cast<unsigned char>(text[n]);
}

void draw_box(int k) {
    box_place p = place_of(k);
    int bottom = p.top + (p.two_lines ? 3 : 2);
    int right = p.left + p.width - 1;
    bool shares_top = !p.two_lines && k % 8 != 0;  // below another great-grandparent
    for (int c = p.left + 1; c < right; ++c) pedigree_chart[p.top][c] = pedigree_chart[bottom][c] = ACROSS;
    for (int r = p.top + 1; r < bottom; ++r) pedigree_chart[r][p.left] = pedigree_chart[r][right] = DOWN;
    pedigree_chart[p.top][p.left] = shares_top ? JOIN_LEFT : TOP_LEFT;
    pedigree_chart[p.top][right] = shares_top ? JOIN_RIGHT : TOP_RIGHT;
    pedigree_chart[bottom][p.left] = BOTTOM_LEFT;
    pedigree_chart[bottom][right] = BOTTOM_RIGHT;

    if (pedigree_ids[k] == 0) return;
    get_person(pedigree_ids[k]);
    char name[64], years[16];
    std::snprintf(name, sizeof name, "%s %s", cur_person.given_names, cur_person.surname);
    person_years(cur_person, years, sizeof years);
    int room = p.width - 2;
    if (p.two_lines) {
        put_text(p.top + 1, p.left + 1, name, room);
        put_text(p.top + 2, p.left + 1, years, room);
    } else {
        int year_room = years[0] ? static_cast<int>(std::strlen(years)) + 1 : 0;
        put_text(p.top + 1, p.left + 1, name, room - year_room);
        put_text(p.top + 1, right - (year_room - 1), years, year_room - 1);
    }
}

// The line from a child's box to its parents' boxes.
void draw_link(int child) {
    box_place p = place_of(child);
    int across = p.left + p.width, down = across + 1;
    int row = name_row(child), father = name_row(2 * child), mother = name_row(2 * child + 1);
    pedigree_chart[row][across] = ACROSS;
    for (int r = father + 1; r < mother; ++r) pedigree_chart[r][down] = DOWN;
    pedigree_chart[father][down] = TOP_LEFT;
    pedigree_chart[mother][down] = BOTTOM_LEFT;
    pedigree_chart[row][down] = JOIN_RIGHT;
}

void paint_box(int k, int attr) {
    box_place p = place_of(k);
    for (int line = 0; line < (p.two_lines ? 2 : 1); ++line) {
        win_goto(p.top + 1 + line, p.left + 1);
        paint_attr(attr, p.width - 2);
    }
}

int attr_at(int row, int col) {
    unsigned char ch = pedigree_chart[row][col];
    if (row == 0 && col < place_of(8).left) return TITLE_ATTR;
    bool line = ch == TOP_LEFT || ch == TOP_RIGHT || ch == BOTTOM_LEFT || ch == BOTTOM_RIGHT || ch == ACROSS ||
                ch == DOWN || ch == JOIN_LEFT || ch == JOIN_RIGHT;
    return line ? LINE_ATTR : NAME_ATTR;
}

void draw_chart() {
    for (int r = 0; r < PEDIGREE_ROWS; ++r)
        for (int c = 0; c < PEDIGREE_COLS; ++c) win_put_char_at(r, c, pedigree_chart[r][c], attr_at(r, c));
}

// A chart row's length without its trailing blanks.
int row_length(int r) {
    int len = PEDIGREE_COLS;
    while (len > 0 && pedigree_chart[r][len - 1] == ' ') --len;
    return len;
}

// The chart's rows on paper, trailing blanks and the blank rows at its end
// dropped, then a form feed; the bottom line then tells where the printout went.
void print_chart() {
    if (!printer_ready_for_printout()) return;
    output_route = 2;
    int rows = PEDIGREE_ROWS;
    while (rows > 0 && row_length(rows - 1) == 0) --rows;
    for (int r = 0; r < rows; ++r)
        out_printf("\n%.*s", row_length(r), reinterpret_cast<const char*>(pedigree_chart[r]));
    out_printf("\n");
    print_char('\f');
    output_route = 0;
    tell_printed(hint_bar_pedigree);
}

// The box an arrow key leads to from box k, or k when there is none there.
int box_after_key(int k, int scan) {
    int to = k;
    if (scan == (PC_LEFT >> 8) && k > 1) to = k / 2;
    if (scan == (PC_RIGHT >> 8) && 2 * k <= PEDIGREE_BOXES) to = pedigree_ids[2 * k] ? 2 * k : 2 * k + 1;
    if (scan == (PC_UP >> 8) && k > 1 && k % 2 == 1) to = k - 1;
    if (scan == (PC_DOWN >> 8) && k > 1 && k % 2 == 0) to = k + 1;
    return to != k && pedigree_ids[to] != 0 ? to : k;
}

}  // namespace

void build_pedigree(int subject) {
    std::memset(ancestors, 0, sizeof ancestors);
    ancestors[1] = static_cast<held_id>(subject);
    // The chart's four generations only: the rest of the table would cost
    // a fetch of every further ancestor for nothing shown.
    fill_ancestor_table(ancestors, PEDIGREE_GENERATIONS);
    for (int k = 1; k <= PEDIGREE_BOXES; ++k) pedigree_ids[k] = ancestors[k];
    pedigree_ids[0] = 0;

    std::memset(pedigree_chart, ' ', sizeof pedigree_chart);
    for (int k = 1; k <= PEDIGREE_BOXES; ++k) draw_box(k);
    for (int k = 1; 2 * k <= PEDIGREE_BOXES; ++k) draw_link(k);
    get_person(subject);
    char title[80];
    std::snprintf(title, sizeof title, "Pedigree of %s %s", cur_person.given_names, cur_person.surname);
    put_text(0, 0, title, place_of(8).left - 1);
}

int show_pedigree(int subject) {
    build_pedigree(subject);
    if (!win_open(PEDIGREE_TOP, 0, PEDIGREE_TOP + PEDIGREE_ROWS - 1, PEDIGREE_COLS - 1, 5, NAME_ATTR, NAME_ATTR))
        return 0;
    draw_chart();
    // The bottom line names the chart's keys while it shows, and comes back
    // as it was with the screen under the chart.
    screen_cell bottom_line[SCREEN_COLS];
    std::memcpy(bottom_line, screen_buf[SCREEN_ROWS - 1], sizeof bottom_line);
    hint_bar_pedigree();
    int at = 1, chosen = 0;
    for (;;) {
        paint_box(at, HIGHLIGHT_ATTR);
        int key = key_get();
        int ch = key & 0xFF;
        if (ch == 27) break;
        if (ch == 13) {
            chosen = at == 1 ? 0 : pedigree_ids[at];
            break;
        }
        if (key == PC_F6) {
            print_chart();
            continue;
        }
        if (ch != 0 && ch != 0xE0) continue;
        int to = box_after_key(at, (key >> 8) & 0xFF);
        if (to != at) {
            paint_box(at, NAME_ATTR);
            at = to;
        }
    }
    win_close();
    std::memcpy(screen_buf[SCREEN_ROWS - 1], bottom_line, sizeof bottom_line);
    return chosen;
}
