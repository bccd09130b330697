/*
 * Encodes a Picture as PNG through libpng, row by row, into the temporary file of a ReplacingFile,
 * which is committed only after the last chunk is written. libpng reports errors by a jump back
 * into write_png, which turns them into a message; write_png_file turns that message into an
 * exception.
 */
#include "PngWriter.h"

#include "FileError.h"
#include "ReplacingFile.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace files {

namespace {

// Why libpng gave up: the system's reason when a write failed, else libpng's own.
struct PngFailure {
    std::string reason;
};

// libpng requires that an error handler does not return. The reason is stored in the PngFailure
// owned by write_png, whose frame is still alive when the jump lands there.
[[noreturn]] void fail(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    failure->reason = errno ? std::strerror(errno) : message;
    png_longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

} // namespace

bool write_png(const std::string& path, const Picture& picture, std::string* error) {
    ReplacingFile file(path);
    if (!file.file()) {
        *error = path + ": " + file.error();
        return false;
    }
    PngFailure failure;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, fail, ignore_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        *error = path + ": out of memory";
        return false;
    }
    // Made before setjmp, like `failure`: a jump over the construction of an object with a
    // destructor would be undefined, whereas here both are destroyed by the ordinary return.
    std::vector<png_byte> row(static_cast<std::size_t>(picture.width) * 3);
    // Cleared so that a leftover error from earlier calls is not taken for the cause of a libpng
    // failure.
    errno = 0;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *error = path + ": writing the PNG file failed: " + failure.reason;
        return false;
    }
    png_init_io(png, file.file());
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            Rgb pixel = picture.at(x, y);
            row[static_cast<std::size_t>(x) * 3] = pixel.r;
            row[static_cast<std::size_t>(x) * 3 + 1] = pixel.g;
            row[static_cast<std::size_t>(x) * 3 + 2] = pixel.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    // libpng must be done with the stream before commit closes it.
    png_destroy_write_struct(&png, &info);
    if (!file.commit()) {
        *error = path + ": writing the PNG file failed: " + file.error();
        return false;
    }
    return true;
}

void write_png_file(const std::string& path, const Picture& picture) {
    std::string error;
    if (!write_png(path, picture, &error))
        throw FileError(error);
}

} // namespace files
