// The headless back end for tests: the screen without a terminal, keys from a
// queue, and the program's end caught instead of exiting.
#pragma once
#include <initializer_list>
#include <string>

// The exceptions that end a headless run and the key queue's wait mark are
// the terminal's headless mode's own.
#include "platform/term/term.h"

// Starts a fresh headless run: blank screen, no windows, no hot keys, empty queues.
void headless_start();
// A run without a terminal that serves a batch job rather than a test: when
// the program waits for a key and none is queued, answer gives the key (or
// throws to end the run). headless_start takes it away again.
void headless_answer_with(int (*answer)());
void headless_keys(std::initializer_list<int> keys);
// Queues the characters of UTF-8 text as typed keys, as the terminal's key
// reader makes them (a letter of another script as its romanised letters).
void headless_type(const char* text);
// Whether the run counts as a UTF-8 terminal, where names are drawn in their
// own script: yes, until a test says otherwise.
void headless_utf8(bool on);
// Queues a mouse report: buttons held after it (bit 0 left, bit 1 right) at row, col.
void headless_mouse(int row, int col, int buttons);
int headless_keys_left();
// A row's characters in CP437, "?" for a character that CP437 lacks (each
// half of a double-width one).
std::string headless_row(int row);
// A row as the terminal shows it, in UTF-8.
std::string headless_row_utf8(int row);
// A cell's character in CP437; -1 for a character that CP437 lacks.
int headless_char(int row, int col);
int headless_attr(int row, int col);
// What the program wrote to standard output.
std::string headless_stdout();
