// The one name the picture module exports: the table the program calls it through.
#include "platform/video/module/module.h"

extern "C" __attribute__((visibility("default"))) const pictures_table kinscribe_pictures = {
    PICTURES_TABLE_VERSION, pictures_detect_protocol, pictures_draw_symbols, pictures_print_picture,
    pictures_write_png,     pictures_decode,          pictures_free,
};
