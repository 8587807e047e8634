// UTF-8 texts for a destination that takes the PC set: each character as its
// PC code, one byte a character.
#pragma once
#include <string>

// The PC text of a UTF-8 text: ASCII and control codes as they are, each
// other character as its PC code, "?" for one the set lacks and for each
// byte that is no part of a well-formed character, so that whatever the
// text holds the result is one PC character for each character read.
std::string utf8_to_pc_text(const std::string& text);
// The same with the letters of other scripts romanised (Γιώργος Giorgos),
// "?" only where there is no Latin letter for one: what a PC printer, or a
// screen that shows only the PC set, is given of a name or a note.
std::string pc_text_romanised(const std::string& text);
