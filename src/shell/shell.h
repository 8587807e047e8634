// The shell: start-up, the main menu, its handlers and the closing notice,
// and what the command line asks for around them.
#pragma once
#include <string>
#include <vector>

// Start-up routine: returns the main menu's result as the program's status.
int start_up(int argc, char** argv);
// Run once by the start-up just before the main menu first waits, when set
// (the command line named a file or a database to start on).
extern void (*start_up_first)();
void show_closing_notice();

void menu_view_families();
void menu_preview_gedcom();
void menu_convert_gedcom();
void menu_quit();
// View families on the database in dir, or on one the user chooses when dir is null.
void view_families_in(const char* dir);

// Converts the GEDCOM file at a host path again into the database directory
// (a DOS path) it was made into: true when read to its end.
bool convert_database_again(const char* gedcom_host, const char* database_dir);

// ---- the command line ----
enum command_action {
    RUN_MENU, RUN_OPEN, RUN_CONVERT, RUN_PREVIEW, RUN_CHECK, RUN_HELP, RUN_VERSION, RUN_USAGE_ERROR,
    RUN_RELATE, RUN_VERIFY, RUN_DUPLICATES, RUN_DESCENDANTS, RUN_ANCESTORS, RUN_DUMP,
};
struct command_line {
    command_action action;
    const char* path;  // the file or directory to open, convert or preview
    const char* into;  // --into's directory, or null
    bool wide;         // --wide: the conversion writes the wide record format
    const char* first;   // the answers' persons (an id or a name), or null
    const char* second;
    char error[160];   // what was wrong, for RUN_USAGE_ERROR
};
void parse_command_line(int argc, char** argv, command_line* out);
const char* usage_text();
// What a wrong command line prints after its error: one line of usage and where to read more.
const char* usage_hint_text();
const char* version_text();
// --version's second line: the record formats the program reads and writes.
const char* record_formats_text();

// ---- without a screen ----
// --convert and --preview: the reader run without a terminal on a host
// file, its window's lines printed; the program's exit status.
// wide: the conversion writes the wide record format whatever the tree.
int batch_read(const char* host_file, const char* into, bool preview, bool wide);
// --dump: every person record, then every family record, of the open
// database, in id order, one JSON object a line.
std::vector<std::string> dump_records();

// --check: the full check of the database in a host directory, its findings
// printed; 0 when whole, 3 when damaged, 1 when it is no directory.
constexpr int CHECK_DAMAGED_STATUS = 3;
int check_command(const char* host_dir);

// --relate, --verify, --duplicates, --descendants and --ancestors: the
// answer about the database in a host directory, each person named by id or
// by a name as the search finds it. 0 with the answer printed (--verify: 3
// when it lists mistakes); 1 when the database cannot be opened or nobody has
// the name; ANSWER_SEVERAL_STATUS when several have it (they are listed).
constexpr int ANSWER_SEVERAL_STATUS = 4;
int answer_command(command_action action, const char* host_dir, const char* first, const char* second);

// ---- starting on a file or a database ----
// Mounts drive C: for the host path named on the command line and sets
// start_up_first to open it; 0, or 1 with a message on standard error.
int start_path_prepare(const char* host_path);
