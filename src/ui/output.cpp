// Routed report text and the two printer prompts.
#include "ui/output.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "platform/printer/printer.h"
#include "platform/screen.h"
#include "ui/ui.h"

// Routes report text to the active window, the printer or both, as output_route says. A printout
// begins with printer_ready_for_printout, goes through out_printf piece by piece and ends with
// tell_printed. The window's share can be collected in kept instead of being shown.
int output_route;

namespace {

bool keeping;
std::string kept;

}  // namespace

void out_keep_window_text() {
    keeping = true;
    kept.clear();
}

// The swap leaves kept empty, so a text is handed over once.
std::string out_kept_window_text() {
    keeping = false;
    std::string text;
    text.swap(kept);
    return text;
}

void out_printf(const char* fmt, ...) {
    char text[256];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    if (output_route < 2) {
        if (keeping)
            kept += text;
        else
            win_puts(text);
    }
    if (output_route == 0) return;
    while (printer_status() == PRINTER_OUT_OF_PAPER)
        if (!printer_not_ready_prompt()) {
            // Esc gives up the rest of the printout, not only this text.
            printer_give_up();
            return;
        }
    print_string(text);
}

namespace {

// A destination on a DOS drive with the host's path after it, so that the
// printout can be found outside: "C:\KINSCRIBE.PRN (/home/ann/KINSCRIBE.PRN)".
// A long host path keeps its end, which names the file.
std::string named_with_host_path(const std::string& before, const std::string& name, const std::string& after) {
    if (name.size() < 3 || name[1] != ':' || name[2] != '\\') return before + name + after;
    char host[4096];
    if (dos_host_path(name.c_str(), true, host, sizeof host) != 0) return before + name + after;
    std::string path = host;
    const size_t fixed = before.size() + name.size() + std::strlen(" ()") + after.size();
    const size_t room = SCREEN_COLS - 1 > fixed + 6 ? SCREEN_COLS - 1 - fixed : 6;
    if (path.size() > room) path = "..." + path.substr(path.size() - (room - 3));
    return before + name + " (" + path + ")" + after;
}

}  // namespace

void tell_printed(void (*hint_bar)()) {
    printer_close();
    const std::string said = printer_command_message();
    // Nothing is said to be printed that did not reach the printer.
    const int failure = printer_failure();
    const std::string where = printer_destination_name();
    std::string text = failure == PRINTER_OUT_OF_PAPER
                           ? named_with_host_path("Printout incomplete: no room left for ", where, "")
                       : failure != 0 ? named_with_host_path("Printout incomplete: ", where, " failed")
                                      : named_with_host_path("Printed to ", where, "");
    // A printer command that failed says why in the message box.
    if (!said.empty()) sorry_box(said.c_str());
    show_bottom_line(text.c_str());
    key_after_next(hint_bar);
}

namespace {

// Both prompts read the plain keyboard: no mouse, no hot keys.
int prompt(const char* title, const char* const (&lines)[4]) {
    // A window that cannot open counts as Esc, so the retry loops end instead of spinning.
    if (!win_open(11, 25, 18, 55, 0, 75, 75)) return 0;
    if (title) {
        win_title(title, 2, 14);
        stdout_char(7);
    }
    for (const char* line : lines) win_printf("%s", line);
    for (;;) {
        int ch = bios_key_read() & 0xFF;
        if (ch == 13 || ch == 27) {
            win_close();
            return ch == 13 ? 1 : 0;
        }
    }
}

}  // namespace

int printer_not_ready_prompt() {
    static const char* const lines[4] = {"\n   PRINTER NOT READY!\n", "\n Press <RETURN> to retry", "\n          or",
                                         "\n      <ESC> to quit."};
    return prompt("[ ERROR ]", lines);
}

int ready_printer_prompt() {
    printer_failure();  // a new printout: nothing of it is lost yet
    static const char* const lines[4] = {"\n   READY PRINTER.\n", "\n Press <RETURN> to print", "\n          or",
                                         "\n      <ESC> to quit."};
    return prompt(nullptr, lines);
}

bool printer_ready_for_printout() {
    if (!ready_printer_prompt()) return false;
    // Stricter than out_printf, which stops only for lack of paper: here any state but ready asks
    // again.
    while (printer_status() != PRINTER_READY)
        if (!printer_not_ready_prompt()) return false;
    return true;
}
