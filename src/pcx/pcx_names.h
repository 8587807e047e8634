// The names line written above a picture's caption.
#pragma once

// Given names and surname joined with one blank (either may be null), cut to
// fit size bytes.
void pcx_join_names(const char* given, const char* surname, char* out, int size);
