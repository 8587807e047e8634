// A checker of whole index files, for tests and tools: reads the file on its
// own (not through the engine or its cache) and checks every rule of the tree.
#pragma once
#include <string>

// "" when the file is sound: header and blocks well formed, keys in order
// within and across blocks and within their subtree's bounds, every block
// reachable exactly once, leaves all at one depth, height right, the free list
// made of freed blocks only, and every block of the file either in the tree or
// on the free list. With dups 0, no two keys may be equal. Otherwise a line
// naming the first fault found.
std::string index_check_file(const char* path, int dups = 1);
