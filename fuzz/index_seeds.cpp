// Writes a few sound index files as seeds for the fuzz target: empty, one
// block, two levels, three levels with deletes (a free list), duplicates.
#include <cstdio>
#include <cstring>
#include <string>

#include "index/index.h"

static void add(index_handle* h, const std::string& key, int data) {
    index_entry e;
    std::memset(&e, 0, sizeof e);
    std::snprintf(e.key, sizeof e.key, "%s", key.c_str());
    e.data = data;
    index_add(&e, h);
}

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string dir = argv[1];
    const struct {
        const char* name;
        int count;
        int dups;
        int deletes;
    } seeds[] = {
        {"empty", 0, 1, 0}, {"one", 8, 0, 0}, {"two", 40, 1, 0}, {"three", 600, 0, 450}, {"dups", 300, 1, 100}};
    for (const auto& s : seeds) {
        index_handle h;
        const std::string path = dir + "/" + s.name + ".idx";
        if (index_create(path.c_str(), &h, s.dups) != 1) return 1;
        for (int i = 0; i < s.count; i++)
            add(&h, i % 3 ? std::to_string(i * 7 % 1000 + 1) : "NAME" + std::string(i % 50, 'x'), i);
        for (int i = 0; i < s.deletes; i++) {
            index_entry e;
            std::memset(&e, 0, sizeof e);
            std::snprintf(e.key, sizeof e.key, "%d", i * 7 % 1000 + 1);
            e.data = i;
            index_delete(&e, &h);
        }
        index_close(&h);
    }
    return 0;
}
