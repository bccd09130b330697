/*
 * Writes a bitmap to a file through libpng, one row at a time, as 8-bit RGB. libpng reports its
 * errors by jumping back to the setjmp point, so what needs a destructor is set up before it, and
 * each way out after the structs are made destroys them.
 */
#include "PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace emulator {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

bool write_png(const std::string& path, const device::Bitmap& picture, std::string* error) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Either one may be null here; libpng's destroy call accepts that.
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        *error = path + ": out of memory";
        return false;
    }
    // Three bytes a pixel: a width of 240 takes 720.
    std::vector<png_byte> row(static_cast<std::size_t>(picture.width()) * 3);
    // This returns 0 at first and non-zero when libpng jumps back after an error. It must stand
    // before the first write, since an error without a jump point aborts the program.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *error = path + ": writing the PNG file failed";
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()),
                 static_cast<png_uint_32>(picture.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height(); ++y) {
        const device::Color* pixels = picture.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            // Pixel 2 fills bytes 6, 7 and 8.
            row[static_cast<std::size_t>(x) * 3] = pixels[x].r;
            row[static_cast<std::size_t>(x) * 3 + 1] = pixels[x].g;
            row[static_cast<std::size_t>(x) * 3 + 2] = pixels[x].b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Data may still sit in the stream's buffer; flushing here lets a full disk be reported, which
    // the closer cannot do.
    if (std::fflush(file.get()) != 0) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace emulator
