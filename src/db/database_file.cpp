// Opening the files of a database without following symbolic links: a link
// in a database directory could point anywhere, and writing through it
// would change a file outside.
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "db/database.h"

FILE* database_host_fopen(const char* host, const char* mode) {
    int flags;
    if (std::strcmp(mode, "rb") == 0)
        flags = O_RDONLY;
    else if (std::strcmp(mode, "r+b") == 0)
        flags = O_RDWR;
    else if (std::strcmp(mode, "w+b") == 0)
        flags = O_RDWR | O_CREAT | O_TRUNC;
    else
        return nullptr;
    int fd = open(host, flags | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    FILE* f = fdopen(fd, mode);
    if (!f) close(fd);
    return f;
}

FILE* database_fopen(const char* dos_path, const char* mode) {
    char host[PATH_MAX];
    if (dos_host_path(dos_path, mode[0] == 'w', host, sizeof host) != 0) return nullptr;
    return database_host_fopen(host, mode);
}
