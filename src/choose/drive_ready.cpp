// The drive prompts' check of the letter typed: a drive that is not there is
// told as such, not as an empty or unreadable directory.
#include <cctype>
#include <cstdio>

#include "choose/choose.h"
#include "platform/dos/dos.h"
#include "ui/ui.h"

bool drive_ready_or_told(int letter) {
    int upper = std::toupper(letter);
    if (upper >= 'A' && upper <= 'Z' && dos_drive_ready(upper - 'A')) return true;
    char text[32];
    std::snprintf(text, sizeof text, "Drive %c: is not ready.", upper);
    sorry_box(text);
    return false;
}
