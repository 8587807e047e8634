// The family box: one circle of the subject's relatives per mode, a row per
// person or marriage, with the children of each marriage indented under it.
#pragma once
#include <string>
#include <vector>

// Modes of the box.
constexpr int BOX_SIBLINGS = 0;
constexpr int BOX_UNCLES = 1;
constexpr int BOX_CHILDREN = 2;

constexpr int BOX_ROW_TEXT = 79;
// The family window shows 78 columns: a row's text is cut there so that it
// never wraps onto the next line.
constexpr int BOX_ROW_VISIBLE = 78;

struct box_row_t {
    char text[BOX_ROW_TEXT + 1];
    int attr;     // 31 blood relatives, 30 in-laws and the mother's side
    int left_id;  // person the row is about
    int left_col, left_width;
    int right_id;  // the spouse on a marriage row, -1 when none
    int right_col, right_width;
};

// Current mode: 2 children, 1 uncles, 0 siblings.
extern int box_mode;
// Rows stored by the last fill: every one, however many the circle holds.
extern int box_rows;
extern std::vector<box_row_t> box_row;

// The family window's title for a mode.
const char* box_mode_title(int mode);

// Lists the subject's relatives in box_mode, stores every row and draws the
// visible ones; draws the subject box first when output is window-only.
void fill_family_box(int subject);
// Stores the row under construction and draws it when visible.
void emit_box_row();
// Writes a row's text at the family window's cursor in the row's attribute,
// its names in their own script where the store has them.
void write_box_row(const box_row_t& row);
// A row's text for a printout in UTF-8: its names as the store has them
// where it has them, else its PC text.
std::string box_row_as_written(const box_row_t& row);
// Finishes the current row with the listed person's spouse in family_id (the
// family's other partner), then lists that marriage's children; the caller
// has the listed person's record and gives its recorded sex.
void list_marriage(int family_id, int listed, bool listed_is_male, bool in_law);
// Lists the children of the current family record as the siblings of spouse
// k (siblings mode) or of the mother (uncles mode, k = 0).
void list_spouse_side(int k);
