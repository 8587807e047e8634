// The printer pointed at a temporary file for a test, and what was printed
// read back from it.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/printer/printer.h"

struct printer_capture {
    std::filesystem::path file;

    void start(const std::string& prefix) {
        file = std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()) + ".prn");
        std::filesystem::remove(file);
        printer_close();
        setenv("KINSCRIBE_PRINTER", file.c_str(), 1);
    }
    void stop() {
        printer_close();
        unsetenv("KINSCRIBE_PRINTER");
        std::filesystem::remove(file);
    }
    // Everything printed so far; with clear, the next call starts afresh.
    std::string printed(bool clear = false) {
        printer_close();
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        if (clear) std::filesystem::remove(file);
        return text;
    }
};
