// Routed report text: written once, shown in the active window, printed, or both.
#pragma once

// 0 active window only, 1 window and printer, 2 printer only.
extern int output_route;

// printf-style; the formatted text is cut at 255 characters.
void out_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int printer_not_ready_prompt();
int ready_printer_prompt();
