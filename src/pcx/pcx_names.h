// The names line written above a picture's caption.
#pragma once

// The current subject's given names and surname joined with one blank, cut
// to fit size bytes.
void pcx_names_line(char* out, int size);
// The same from two texts (either may be null).
void pcx_join_names(const char* given, const char* surname, char* out, int size);
