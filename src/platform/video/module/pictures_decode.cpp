// Photographs decoded to 8-bit RGB by the maintained libraries: JPEG
// through libjpeg-turbo, PNG through libpng, GIF (its first frame) through
// giflib, BMP through stb_image, whose reader takes the headers of version
// 4 and 5 that most programs write today (libjpeg-turbo's takes only older ones). A file from disk is untrusted: its
// size fields are checked against PICTURE_MAX_PIXELS before anything is allocated, and a damaged file gives -1 with
// nothing kept.
#include <gif_lib.h>
#include <png.h>
#include <stb_image.h>
#include <turbojpeg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/video/module/module.h"

namespace {

bool size_allowed(long w, long h) { return w > 0 && h > 0 && w * h <= PICTURE_MAX_PIXELS; }

// The whole file in memory; false when it cannot be read or is too large to be a picture we show.
bool read_whole(const char* path, std::vector<unsigned char>* bytes) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(f) : -1;
    ok = size > 0 && size <= PICTURE_MAX_FILE_BYTES && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        bytes->resize(size_t(size));
        ok = std::fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
    }
    std::fclose(f);
    return ok;
}

bool give(picture_image* out, uint8_t* rgb, int w, int h) {
    out->rgb = rgb;
    out->width = w;
    out->height = h;
    return rgb != nullptr;
}

bool decode_jpeg(const std::vector<unsigned char>& bytes, picture_image* out) {
    tjhandle tj = tjInitDecompress();
    if (!tj) return false;
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    bool ok = tjDecompressHeader3(tj, bytes.data(), static_cast<unsigned long>(bytes.size()), &w, &h, &subsampling,
                                  &colourspace) == 0 &&
              size_allowed(w, h);
    uint8_t* rgb = ok ? static_cast<uint8_t*>(std::malloc(size_t(w) * h * 3)) : nullptr;
    // A warning (a few bytes missing at the end, say) still leaves a picture.
    ok = rgb &&
         (tjDecompress2(tj, bytes.data(), static_cast<unsigned long>(bytes.size()), rgb, w, 0, h, TJPF_RGB, 0) == 0 ||
          tjGetErrorCode(tj) == TJERR_WARNING);
    tjDestroy(tj);
    if (!ok) std::free(rgb);
    return ok && give(out, rgb, w, h);
}

bool decode_bmp(const std::vector<unsigned char>& bytes, picture_image* out) {
    int w = 0, h = 0, channels = 0;
    int n = static_cast<int>(bytes.size());
    if (!stbi_info_from_memory(bytes.data(), n, &w, &h, &channels) || !size_allowed(w, h)) return false;
    unsigned char* rgb = stbi_load_from_memory(bytes.data(), n, &w, &h, &channels, 3);
    if (!rgb) return false;
    // Its buffer goes back to it alone: the picture gets a copy that free_picture frees.
    uint8_t* copy = size_allowed(w, h) ? static_cast<uint8_t*>(std::malloc(size_t(w) * h * 3)) : nullptr;
    if (copy) std::memcpy(copy, rgb, size_t(w) * h * 3);
    stbi_image_free(rgb);
    return give(out, copy, w, h);
}

struct png_source {
    const std::vector<unsigned char>* bytes;
    size_t at;
};
void png_read_bytes(png_structp png, png_bytep into, png_size_t n) {
    auto* src = static_cast<png_source*>(png_get_io_ptr(png));
    if (n > src->bytes->size() - src->at) png_error(png, "cut short");
    std::memcpy(into, src->bytes->data() + src->at, n);
    src->at += n;
}

bool decode_png(const std::vector<unsigned char>& bytes, picture_image* out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    png_source src{&bytes, 0};
    uint8_t* volatile rgb = nullptr;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::free(rgb);
        return false;
    }
    png_set_user_limits(png, PICTURE_MAX_SIDE, PICTURE_MAX_SIDE);
    png_set_read_fn(png, &src, png_read_bytes);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (!size_allowed(long(w), long(h))) png_error(png, "too large");
    // Every kind of PNG becomes 8-bit RGB: palettes expanded, grey made colour,
    // 16 bits cut to 8, transparency laid on black.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 3) png_error(png, "not RGB");
    rgb = static_cast<uint8_t*>(std::malloc(size_t(w) * h * 3));
    if (!rgb) png_error(png, "no memory");
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; y++) rows[y] = rgb + size_t(y) * w * 3;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return give(out, rgb, int(w), int(h));
}

struct gif_source {
    const std::vector<unsigned char>* bytes;
    size_t at;
};
int gif_read_bytes(GifFileType* gif, GifByteType* into, int n) {
    auto* src = static_cast<gif_source*>(gif->UserData);
    size_t left = src->bytes->size() - src->at;
    size_t take = size_t(n) < left ? size_t(n) : left;
    std::memcpy(into, src->bytes->data() + src->at, take);
    src->at += take;
    return int(take);
}

// The first frame on the screen's background, each pixel through its colour map.
bool decode_gif(const std::vector<unsigned char>& bytes, picture_image* out) {
    gif_source src{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&src, gif_read_bytes, &error);
    if (!gif) return false;
    bool ok = size_allowed(gif->SWidth, gif->SHeight) && DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0;
    const SavedImage* frame = ok ? &gif->SavedImages[0] : nullptr;
    const ColorMapObject* map = frame && frame->ImageDesc.ColorMap ? frame->ImageDesc.ColorMap : gif->SColorMap;
    ok = ok && map && frame->RasterBits;
    int w = gif->SWidth, h = gif->SHeight;
    uint8_t* rgb = ok ? static_cast<uint8_t*>(std::calloc(size_t(w) * h, 3)) : nullptr;
    if (rgb) {
        GraphicsControlBlock control{};
        int transparent = DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK ? control.TransparentColor : -1;
        const GifImageDesc& d = frame->ImageDesc;
        for (long y = 0; y < d.Height; y++) {
            for (long x = 0; x < d.Width; x++) {
                long sx = d.Left + x, sy = d.Top + y;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                int index = frame->RasterBits[y * d.Width + x];
                if (index == transparent || index >= map->ColorCount) continue;
                uint8_t* o = rgb + (size_t(sy) * w + size_t(sx)) * 3;
                o[0] = map->Colors[index].Red;
                o[1] = map->Colors[index].Green;
                o[2] = map->Colors[index].Blue;
            }
        }
    }
    DGifCloseFile(gif, &error);
    return rgb && give(out, rgb, w, h);
}

}  // namespace

int pictures_decode(const char* path, picture_image* out) {
    *out = picture_image{};
    std::vector<unsigned char> bytes;
    if (!path || !read_whole(path, &bytes) || bytes.size() < 8) return -1;
    const unsigned char* b = bytes.data();
    bool ok = false;
    if (b[0] == 0xFF && b[1] == 0xD8)
        ok = decode_jpeg(bytes, out);
    else if (std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0)
        ok = decode_png(bytes, out);
    else if (std::memcmp(b, "GIF8", 4) == 0)
        ok = decode_gif(bytes, out);
    else if (b[0] == 'B' && b[1] == 'M')
        ok = decode_bmp(bytes, out);
    return ok ? 0 : -1;
}

void pictures_free(picture_image* image) {
    std::free(image->rgb);
    *image = picture_image{};
}
