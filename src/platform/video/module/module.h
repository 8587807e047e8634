// The picture module's functions, gathered into its table by pictures_table.cpp.
#pragma once
#include "platform/video/pictures_module.h"

int pictures_detect_protocol(char** environment);
void pictures_draw_symbols(const picture_request* request, picture_cell* cells);
void pictures_print_picture(const picture_request* request, char** environment, FILE* out);
int pictures_write_png(const char* path, const uint8_t* rgb, int width, int height);
int pictures_decode(const char* path, picture_image* out);
void pictures_free(picture_image* image);
