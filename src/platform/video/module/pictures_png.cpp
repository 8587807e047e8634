// A frame as a PNG file, for headless runs and for looking at it.
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/video/module/module.h"

int pictures_write_png(const char* path, const uint8_t* rgb, int w, int h) {
    if (!path) return -1;
    FILE* f = std::fopen(path, "wb");
    if (!f) return -1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return -1;
    }
    // Built before setjmp, so that a jump back from libpng never skips the vector's construction
    // or its destructor.
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    // The rows point into rgb and nothing is copied: with w = 320, row 2 starts at byte 1920. The
    // cast only satisfies libpng's signature.
    for (int y = 0; y < h; y++) rows[size_t(y)] = const_cast<png_bytep>(rgb + size_t(y) * w * 3);
    // An error in the libpng calls below jumps back here with a nonzero value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return -1;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what is still buffered, so a failed last write also gives -1.
    return std::fclose(f) == 0 ? 0 : -1;
}
