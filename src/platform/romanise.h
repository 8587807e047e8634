// Romanisation: Latin letters for text in another script (Greek, Cyrillic,
// Hebrew, Arabic and Thai letter by letter, Chinese and Japanese by their
// readings), for the PC text of names and for what is typed. The
// transliterator is loaded with the first text that needs it.
#pragma once

// UTF-8 text (len bytes) in Latin letters with their marks ("Papadópoulos"),
// NUL-ended UTF-8 into out (max bytes): its length; -1 when romanisation is
// unavailable (the module is missing) or the result does not fit.
int romanise_utf8(const char* text, int len, char* out, int max);
// UTF-8 text as PC text (CP437), as the record files' fields hold it: a
// character of the Latin script or of none (digits, signs) that CP437 has
// stays as it is ("José"); the rest is romanised into plain letters
// ("Попов" Popov, "王" wang), and "?" stands where there is no Latin letter
// for it, or for every such character while romanisation is unavailable.
// NUL-ended into out (max bytes, cut there): its length.
int romanise_cp437(const char* text, int len, char* out, int max);
// The one character for a letter and a combining mark after it ("e" and
// U+0301 give "é"); 0 when Unicode has none or romanisation is unavailable.
char32_t romanise_compose(char32_t base, char32_t mark);
