// The process's standard output and error sent to a file for a while, so
// that a test can see what would have been written across the terminal.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <string>
#include <utility>

struct captured_output {
    FILE* file = nullptr;
    int saved_out = -1, saved_err = -1;

    // Tests assert that file is open before they trust what end() gives.
    captured_output() {
        std::fflush(stdout);
        std::fflush(stderr);
        file = std::tmpfile();
        saved_out = dup(1);
        saved_err = dup(2);
        if (file) {
            dup2(fileno(file), 1);
            dup2(fileno(file), 2);
        }
    }
    // Puts both back and returns what was written meanwhile.
    std::string end() {
        std::fflush(stdout);
        std::fflush(stderr);
        for (auto [saved, fd] : {std::pair{saved_out, 1}, std::pair{saved_err, 2}})
            if (saved >= 0) {
                dup2(saved, fd);
                close(saved);
            }
        saved_out = saved_err = -1;
        std::string text;
        if (!file) return text;
        std::rewind(file);
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
        std::fclose(file);
        file = nullptr;
        return text;
    }
    ~captured_output() { end(); }
};
