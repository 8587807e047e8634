// The headless back end for tests: the screen without a terminal, keys from a
// queue, and the program's end caught instead of exiting.
#pragma once
#include <initializer_list>
#include <stdexcept>
#include <string>

// Thrown when the program waits for input and the queued keys have run out.
struct headless_out_of_keys : std::runtime_error {
    headless_out_of_keys() : std::runtime_error("headless run: the program waited for a key and none was queued") {}
};
// Thrown by program_exit in a headless run.
struct headless_exit {
    int status;
};

// A mark in the key queue: the program empties the keyboard buffer (before a
// message that must not be dismissed by a key typed ahead) only up to here,
// so the keys after it arrive once the program waits.
constexpr int HEADLESS_WAIT = -1;

// Starts a fresh headless run: blank screen, no windows, no hot keys, empty queues.
void headless_start();
// A run without a terminal that serves a batch job rather than a test: when
// the program waits for a key and none is queued, answer gives the key (or
// throws to end the run). headless_start takes it away again.
void headless_answer_with(int (*answer)());
void headless_keys(std::initializer_list<int> keys);
// Queues the characters of text as typed keys.
void headless_type(const char* text);
// Queues a mouse report: buttons held after it (bit 0 left, bit 1 right) at row, col.
void headless_mouse(int row, int col, int buttons);
int headless_keys_left();
std::string headless_row(int row);
int headless_char(int row, int col);
int headless_attr(int row, int col);
// What the program wrote to standard output.
std::string headless_stdout();
