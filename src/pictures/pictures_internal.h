// What the picture operations share among themselves: the two files opened
// together and the key text of a person.
#pragma once
#include <cstdio>

#include "index/index.h"

// The key of a person's entries in pics.idx: the id in decimal.
void picture_key(char* key, int size, int id);

// Opens pics.idx into handle; with create, a missing index is created. 1 or 0.
int picture_index_open(index_handle* handle, int create);
