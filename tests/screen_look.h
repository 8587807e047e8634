// A look at the screen taken while the program waits: bound to a hot key,
// it copies the rows, and the test asks afterwards what they held.
#pragma once
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/screen.h"

namespace screen_look {

inline std::vector<std::string> seen;

// The hot-key function: the screen's rows as they stand.
inline void look() {
    seen.clear();
    for (int r = 0; r < SCREEN_ROWS; ++r) seen.push_back(headless_row(r));
}

inline bool seen_has(const std::string& text) {
    for (const auto& row : seen)
        if (row.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace screen_look
