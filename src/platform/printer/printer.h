// The first parallel printer: a destination chosen by KINSCRIBE_PRINTER, a
// file to which printouts are appended (by default KINSCRIBE.PRN in the root
// of drive C:) or "|command", which receives each printout, ended by its form
// feed, on its standard input.
#pragma once
#include <cstddef>
#include <string>

constexpr int PRINTER_READY = 144;        // selected, not busy
constexpr int PRINTER_OUT_OF_PAPER = 48;  // selected, out of paper: a write failed for lack of space
constexpr int PRINTER_IO_ERROR = 8;       // the destination cannot be opened

// Where printouts go, as the user names it: KINSCRIBE_PRINTER's value, or
// C:\KINSCRIBE.PRN by default.
std::string printer_destination_name();
// The status byte as the BIOS printer service reports it for port 0.
int printer_status();
// Sends PC text: as UTF-8, each character as its Unicode letter and control
// codes (CR, LF, form feed) as they are, or as the PC's bytes when
// KINSCRIBE_PRINTER_CHARSET is CP437 (the kit's print calls turn line feeds
// into CR LF).
void printer_write(const char* bytes, std::size_t count);
// While on, what printer_write gets is UTF-8 already: it leaves as it is, or
// as its PC text ("?" for a character the set lacks) under CP437.
void printer_text_is_utf8(bool on);
// Whether printouts leave as UTF-8 (not KINSCRIBE_PRINTER_CHARSET=CP437), so
// that texts in any script reach them as they are.
bool printer_takes_utf8();
// Ends the current printout: a command destination gets end of input.
void printer_close();
// The user gave up the current printout: what is sent of it from now on is
// dropped and the status reads ready, until printer_close ends it or
// printer_failure starts another.
void printer_give_up();
// The last line that a command destination which ended in failure wrote on
// its standard output or error (as printable ASCII), since printer_failure
// last asked; empty when there is none. What a command writes never reaches
// the terminal.
std::string printer_command_message();
// What became of the text sent since the last call: 0 when all of it reached
// the destination; PRINTER_OUT_OF_PAPER when a write failed for lack of
// space; PRINTER_IO_ERROR when a write failed otherwise or the command ended
// in failure. Asking clears it, and the fault that the next status would
// have reported.
int printer_failure();
