// Small string helpers, apart from the window kit so that code without
// windows (the storing thread, which makes index keys with text_decimal) need
// not include it.
#pragma once

// Where a full row of flowing text of length characters breaks when a
// character other than a blank follows: after its last blank, so that the
// last word goes on whole in the next row, or at length when the row holds
// one word only (it is broken where the row ends) or ends in a blank.
int flow_break(const char* row, int length);
char* text_trim_left(char* text);
char* text_trim_right(char* text);
// The value in decimal, ended by a NUL, into text (TEXT_DECIMAL_SIZE bytes),
// without a formatted print, for the callers that make many.
constexpr int TEXT_DECIMAL_SIZE = 12;
void text_decimal(char* text, int value);
