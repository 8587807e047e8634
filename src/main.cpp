// KINSCRIBE: the start-up routine is the program's only entry.
#include "platform/dos/dos.h"
#include "platform/term/term.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
    dos_init();
    term_start();
    program_exit(start_up(argc, argv));
}
