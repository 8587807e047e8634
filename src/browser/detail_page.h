// Paging the detail report: its whole text kept as window rows, one window's
// worth shown at a time.
#pragma once
#include <string>
#include <vector>

// The text as the window's rows: a line feed starts a row, and a line longer
// than width goes on in the next row, broken between words as a flowing
// window breaks it.
std::vector<std::string> page_rows(const std::string& text, int width);
// Draws rows first .. first + window_rows - 1 into the active window, with
// "<more>" where rows lie above or below.
void draw_page(const std::vector<std::string>& rows, int first, int window_rows);
// The first row shown after a scrolling key (Up, Down, PgUp, PgDn, Home,
// End), or -1 when the key does not scroll.
int scroll_page(int key, int first, int row_count, int window_rows);
