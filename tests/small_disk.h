// A small file system of its own for the tests of a full disk: a tmpfs of a
// given size mounted on a fresh temporary directory. Mounting needs the
// right to mount (CI runs as root); without it the tests skip, saying so.
#pragma once
#include <stdlib.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

struct small_disk {
    std::filesystem::path dir;
    bool mounted = false;
    std::string why_not;

    // True when a tmpfs of kib kilobytes is mounted on dir.
    bool mount_kib(int kib) {
        char tmpl[] = "/tmp/ks_small_disk_XXXXXX";
        if (!mkdtemp(tmpl)) {
            why_not = std::strerror(errno);
            return false;
        }
        dir = tmpl;
        const std::string options = "size=" + std::to_string(kib) + "k";
        mounted = mount("tmpfs", tmpl, "tmpfs", 0, options.c_str()) == 0;
        if (!mounted) why_not = "cannot mount a small tmpfs here (" + std::string(std::strerror(errno)) + ")";
        return mounted;
    }
    // Fills what room is left, to the last byte, with a file that can be
    // removed to make room again.
    void fill() {
        const int fd = open((dir / "FILLER").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return;
        static const char block[4096] = {};
        for (size_t chunk = sizeof block; chunk > 0; chunk /= 2)
            while (write(fd, block, chunk) == static_cast<ssize_t>(chunk)) {}
        close(fd);
    }
    void unfill() { std::filesystem::remove(dir / "FILLER"); }
    // Makes the file system read-only, as a CD or a read-only mount is.
    bool make_read_only() { return mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
    ~small_disk() {
        if (mounted) umount2(dir.c_str(), MNT_DETACH);
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
};
