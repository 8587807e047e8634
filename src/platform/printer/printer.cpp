#include "platform/printer/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>

#include "platform/cp437.h"
#include "platform/dos/dos.h"
#include "platform/printer/printer_charset.h"

namespace {

// The file, or the standard input of the command.
int dest_fd = -1;
pid_t command_pid = -1;
// What the command writes on its standard output and error, kept here so
// that it never lands on the terminal.
int command_output = -1;
// The last line a failed command wrote, until printer_failure asks.
std::string command_said;
// The user gave up the current printout.
bool given_up;
// A write failed for lack of space: reported once as out of paper, after
// which the next write tries again, as a printer given paper would.
bool out_of_paper;
// The destination could not be opened or written for another reason.
bool faulted;
// What was lost since printer_failure last asked: 0, or the status that tells why.
int lost;
// The text being sent is UTF-8, not PC text.
bool utf8_text;

std::string destination() {
    const char* chosen = std::getenv("KINSCRIBE_PRINTER");
    if (chosen && *chosen) return chosen;
    char root[4096];
    if (dos_host_path("C:\\", false, root, sizeof root) != 0) return "";
    std::string path = root;
    if (path.empty() || path.back() != '/') path += '/';
    return path + "KINSCRIBE.PRN";
}

bool is_command(const std::string& dest) { return !dest.empty() && dest[0] == '|'; }

// Runs the command with "sh -c", its standard input from a pipe whose
// writing end becomes dest_fd, its standard output and error into
// command_output. Running it is what the user asked for by naming it.
bool start_command(const char* command) {
    // A command that ends before it has read everything must not end the
    // program with SIGPIPE: the write fails instead. The command itself gets
    // the default back.
    std::signal(SIGPIPE, SIG_IGN);
    int input[2];
    if (pipe2(input, O_CLOEXEC) != 0) return false;
    const int output = memfd_create("printer command output", MFD_CLOEXEC);
    if (output < 0) {
        close(input[0]);
        close(input[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, output, 2);
    posix_spawnattr_init(&attributes);
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &pipe_signal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    char sh[] = "sh", dash_c[] = "-c";
    char* argv[] = {sh, dash_c, const_cast<char*>(command), nullptr};
    pid_t pid = -1;
    const bool started = posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(input[0]);
    if (!started) {
        close(input[1]);
        close(output);
        return false;
    }
    dest_fd = input[1];
    command_pid = pid;
    command_output = output;
    return true;
}

bool open_destination() {
    if (dest_fd >= 0) return true;
    std::string dest = destination();
    if (dest.empty()) return false;
    if (is_command(dest)) return start_command(dest.c_str() + 1);
    dest_fd = open(dest.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    return dest_fd >= 0;
}

// The last line of what the command wrote (of its last 4 KiB), as printable
// ASCII for the screen.
std::string last_line_of_output() {
    struct stat st;
    if (fstat(command_output, &st) != 0 || st.st_size <= 0) return "";
    char tail[4096];
    const off_t from = st.st_size > off_t(sizeof tail) ? st.st_size - off_t(sizeof tail) : 0;
    const ssize_t got = pread(command_output, tail, sizeof tail, from);
    if (got <= 0) return "";
    std::string text(tail, static_cast<std::size_t>(got));
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    if (end == std::string::npos) return "";
    const std::size_t newline = text.find_last_of('\n', end);
    const std::size_t start = text.find_first_not_of(" \t", newline == std::string::npos ? 0 : newline + 1);
    std::string line = text.substr(start, end + 1 - start);
    for (char& c : line)
        if (c == '\t')
            c = ' ';
        else if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
            c = '?';
    return line;
}

// Ends the printout's destination: a command gets end of input and is waited
// for; one that ended in failure did not print what it was given.
void close_destination() {
    if (dest_fd >= 0) close(dest_fd);
    dest_fd = -1;
    if (command_pid < 0) return;
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(command_pid, &status, 0)) < 0 && errno == EINTR) {}
    if (waited != command_pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        lost = PRINTER_IO_ERROR;
        command_said = last_line_of_output();
    }
    close(command_output);
    command_output = -1;
    command_pid = -1;
}

// KINSCRIBE_PRINTER_CHARSET=CP437 keeps the PC's own bytes for a real PC
// printer; otherwise text leaves as UTF-8.
bool raw_bytes() {
    const char* set = std::getenv("KINSCRIBE_PRINTER_CHARSET");
    return set && strcasecmp(set, "CP437") == 0;
}

void write_bytes(const char* bytes, std::size_t count);

}  // namespace

bool printer_takes_utf8() { return !raw_bytes(); }

std::string printer_destination_name() {
    const char* chosen = std::getenv("KINSCRIBE_PRINTER");
    return chosen && *chosen ? chosen : "C:\\KINSCRIBE.PRN";
}

int printer_status() {
    if (given_up) return PRINTER_READY;
    if (out_of_paper) {
        out_of_paper = false;
        return PRINTER_OUT_OF_PAPER;
    }
    if (faulted) {
        faulted = false;
        close_destination();
        return PRINTER_IO_ERROR;
    }
    if (is_command(destination())) return PRINTER_READY;
    return open_destination() ? PRINTER_READY : PRINTER_IO_ERROR;
}

void printer_write(const char* bytes, std::size_t count) {
    if (utf8_text) {
        std::string text(bytes, count);
        if (raw_bytes()) text = pc_text_romanised(text);
        write_bytes(text.data(), text.size());
        return;
    }
    // Plain ASCII is the same bytes in both sets, so most report lines leave
    // without a conversion.
    bool ascii = std::all_of(bytes, bytes + count, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || raw_bytes()) {
        write_bytes(bytes, count);
        return;
    }
    std::string text = cp437_to_utf8(std::string(bytes, count));
    write_bytes(text.data(), text.size());
}

void printer_text_is_utf8(bool on) { utf8_text = on; }

namespace {

void write_bytes(const char* bytes, std::size_t count) {
    if (given_up) return;
    if (!open_destination()) {
        faulted = true;
        lost = PRINTER_IO_ERROR;
        return;
    }
    while (count > 0) {
        ssize_t done = write(dest_fd, bytes, count);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            if (errno == ENOSPC || errno == EDQUOT)
                out_of_paper = true;
            else
                faulted = true;
            if (!lost) lost = out_of_paper ? PRINTER_OUT_OF_PAPER : PRINTER_IO_ERROR;
            return;
        }
        bytes += done;
        count -= static_cast<std::size_t>(done);
    }
}

}  // namespace

void printer_close() {
    close_destination();
    given_up = false;
}

void printer_give_up() { given_up = true; }

std::string printer_command_message() { return command_said; }

int printer_failure() {
    const int was = lost;
    lost = 0;
    // Told now: the next printout starts afresh.
    out_of_paper = faulted = given_up = false;
    command_said.clear();
    return was;
}
