// KINSCRIBE: the start-up routine is the program's only entry; the command
// line chooses what runs around it.
#include <cstdio>

#include "platform/dos/dos.h"
#include "platform/term/term.h"
#include "shell/shell.h"

// Actions that need no screen return their exit status from inside the switch, before dos_init and
// term_start; RUN_OPEN and RUN_MENU break out of it to the interactive start.
int main(int argc, char** argv) {
    command_line cl;
    parse_command_line(argc, argv, &cl);
    switch (cl.action) {
    case RUN_HELP: std::fputs(usage_text(), stdout); return 0;
    case RUN_VERSION: std::printf("%s\n%s\n", version_text(), record_formats_text()); return 0;
    case RUN_USAGE_ERROR:
        std::fprintf(stderr, "kinscribe: %s\n", cl.error);
        std::fputs(usage_hint_text(), stderr);
        return 2;
    case RUN_CONVERT:
    // Both actions share one call: the third argument is true for RUN_PREVIEW and false for
    // RUN_CONVERT.
    case RUN_PREVIEW: return batch_read(cl.path, cl.into, cl.action == RUN_PREVIEW, cl.wide);
    case RUN_CHECK: return check_command(cl.path);
    case RUN_RELATE:
    case RUN_VERIFY:
    case RUN_DUPLICATES:
    case RUN_DUMP:
    case RUN_DESCENDANTS:
    case RUN_ANCESTORS: return answer_command(cl.action, cl.path, cl.first, cl.second);
    case RUN_OPEN:
    case RUN_MENU: break;
    }
    dos_init();
    // Done before term_start, so a path that cannot be prepared ends with status 1 while the
    // terminal is still untouched.
    if (cl.action == RUN_OPEN && start_path_prepare(cl.path) != 0) return 1;
    term_start();
    // start_up's result becomes the exit status; program_exit does not return.
    program_exit(start_up(argc, argv));
}
