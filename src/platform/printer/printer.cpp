#include "platform/printer/printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>

#include "platform/cp437.h"
#include "platform/dos/dos.h"

namespace {

int file_fd = -1;
FILE* pipe_to = nullptr;
// A write failed for lack of space: reported once as out of paper, after
// which the next write tries again, as a printer given paper would.
bool out_of_paper;
// The destination could not be opened or written for another reason.
bool faulted;
// What was lost since printer_failure last asked: 0, or the status that tells why.
int lost;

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

bool open_destination() {
    if (file_fd >= 0 || pipe_to) return true;
    std::string dest = destination();
    if (dest.empty()) return false;
    if (is_command(dest)) {
        // Running the command is what the user asked for by naming it. A
        // command that ends before it has read everything must not end the
        // program with SIGPIPE: the write fails instead.
        std::signal(SIGPIPE, SIG_IGN);
        pipe_to = popen(dest.c_str() + 1, "w");
        return pipe_to != nullptr;
    }
    file_fd = open(dest.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    return file_fd >= 0;
}

// KINSCRIBE_PRINTER_CHARSET=CP437 keeps the PC's own bytes for a real PC
// printer; otherwise text leaves as UTF-8.
bool raw_bytes() {
    const char* set = std::getenv("KINSCRIBE_PRINTER_CHARSET");
    return set && strcasecmp(set, "CP437") == 0;
}

void write_bytes(const char* bytes, std::size_t count);

}  // namespace

std::string printer_destination_name() {
    const char* chosen = std::getenv("KINSCRIBE_PRINTER");
    return chosen && *chosen ? chosen : "C:\\KINSCRIBE.PRN";
}

int printer_status() {
    if (out_of_paper) {
        out_of_paper = false;
        return PRINTER_OUT_OF_PAPER;
    }
    if (faulted) {
        faulted = false;
        printer_close();
        return PRINTER_IO_ERROR;
    }
    if (is_command(destination())) return PRINTER_READY;
    return open_destination() ? PRINTER_READY : PRINTER_IO_ERROR;
}

void printer_write(const char* bytes, std::size_t count) {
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

namespace {

void write_bytes(const char* bytes, std::size_t count) {
    if (!open_destination()) {
        faulted = true;
        lost = PRINTER_IO_ERROR;
        return;
    }
    if (pipe_to) {
        if (std::fwrite(bytes, 1, count, pipe_to) != count || std::fflush(pipe_to) != 0) {
            faulted = true;
            lost = PRINTER_IO_ERROR;
        }
        return;
    }
    while (count > 0) {
        ssize_t done = write(file_fd, bytes, count);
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
    if (pipe_to) {
        // A command that ended in failure did not print what it was given.
        if (pclose(pipe_to) != 0) lost = PRINTER_IO_ERROR;
        pipe_to = nullptr;
    }
    if (file_fd >= 0) {
        close(file_fd);
        file_fd = -1;
    }
}

int printer_failure() {
    const int was = lost;
    lost = 0;
    // Told now: the next printout starts afresh.
    out_of_paper = faulted = false;
    return was;
}
