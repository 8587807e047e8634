// What the fuzz targets share: a drive C: on a temporary directory of their
// own, the headless screen, files written from the input, and the program's
// ends (a key wait with no key queued, an exit status) caught.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dos/dos.h"
#include "platform/headless/headless.h"

namespace fuzz {

inline void remove_drive_c();

// The host directory of drive C:, made once per process and removed when it
// ends normally (a crash leaves it, with the files that showed the fault).
inline const std::string& drive_c() {
    static bool made = false;
    static const std::string dir = [] {
        std::string tmpl = "/tmp/ks_fuzz_" + std::to_string(getpid()) + "_XXXXXX";
        made = mkdtemp(tmpl.data()) != nullptr;
        return made ? tmpl : std::string("/tmp");
    }();
    // Registered once dir is made, so that the removal runs before dir is destroyed.
    static const bool removed_at_exit = made && std::atexit(remove_drive_c) == 0;
    (void)removed_at_exit;
    return dir;
}

inline void remove_drive_c() {
    std::error_code ignored;
    std::filesystem::remove_all(drive_c(), ignored);
}

// Drive C: mounted and current, its current directory the root; a fresh headless screen.
inline void fresh_drive() {
    dos_reset();
    dos_mount(2, drive_c().c_str());
    dos_set_drive(2);
    dos_chdir("C:\\");
    headless_start();
}

inline void write_file(const std::string& host_path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(host_path.c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// Runs part of the program headless; a wait for a key that is not queued
// and an end of the program both just end the run.
template <typename F>
void run_headless(F&& part) {
    try {
        part();
    } catch (const headless_out_of_keys&) {
    } catch (const headless_exit&) {}
}

}  // namespace fuzz
