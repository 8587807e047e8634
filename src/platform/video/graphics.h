// The graphics interface: a small library over the emulated adapter with the
// operations the program calls: driver registration, adapter detection, the
// 640 x 350 16-colour mode, the last result and its message, drawing colour,
// rectangles, the graphics position, text in the 8 x 8 font, and the way back
// to text mode.
#pragma once

// Driver and mode codes.
constexpr int GRAPH_DETECT = 0;
constexpr int GRAPH_EGA = 3;
constexpr int GRAPH_EGA_HI = 1;  // the EGA driver's 640 x 350 mode
constexpr int GRAPH_VGA = 9;     // what detection reports on this machine
// Results.
constexpr int GRAPH_OK = 0;
constexpr int GRAPH_NOT_STARTED = -1;
constexpr int GRAPH_NOT_DETECTED = -2;
constexpr int GRAPH_DRIVER_NOT_FOUND = -3;
constexpr int GRAPH_INVALID_DRIVER = -4;
constexpr int GRAPH_INVALID_MODE = -10;

// The adapter code that detection reports: GRAPH_VGA unless a test lowers it.
extern int graph_adapter;

// Registers the driver linked into the program: its driver number, or a
// negative result.
int graph_register_driver();
// Forgets the registration and the graphics state (tests start from here).
void graph_reset();
void graph_detect(int* driver, int* mode);
// Starts a driver's mode; the outcome is left for graph_result. The path is
// the directory drivers would be loaded from: the linked driver needs none.
void graph_init(int* driver, int* mode, const char* path);
// The result of the last operation, which it then clears to GRAPH_OK.
int graph_result();
// The message text of a result.
const char* graph_error_message(int code);
void graph_set_color(int colour);
int graph_get_color();
// The outline of a rectangle in the drawing colour, clipped to the screen.
void graph_rectangle(int left, int top, int right, int bottom);
void graph_move_to(int x, int y);
int graph_get_x();
int graph_get_y();
// Text from the graphics position in the drawing colour, 8 x 8 pixels a
// character; the position moves on by 8 a character.
void graph_out_text(const char* text);
// Back to the text mode found before graphics started, the driver still loaded.
void graph_restore_crt_mode();
// Ends graphics: text mode and the driver released.
void graph_close();
