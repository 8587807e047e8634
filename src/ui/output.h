// Routed report text: written once, shown in the active window, printed, or both.
#pragma once
#include <string>

// 0 active window only, 1 window and printer, 2 printer only.
extern int output_route;

// Between these two calls the text meant for the active window is kept
// instead, for a screen that pages a report longer than its window; the end
// gives it back. The printer gets its text as always.
void out_keep_window_text();
std::string out_kept_window_text();

// printf-style; the formatted text is cut at 255 characters.
void out_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int printer_not_ready_prompt();
// After a printout: where it went ("Printed to C:\KINSCRIBE.PRN") on the
// bottom line until the next key, then the caller's hint bar again; a
// printout that did not reach it whole is told so instead.
void tell_printed(void (*hint_bar)());
int ready_printer_prompt();
// The start of a printout: the READY PRINTER prompt, then the NOT READY one
// until the printer is ready; false when the user gave up at either.
bool printer_ready_for_printout();
