/*
 * Reads PNG and BMP files into a Picture and lays a Picture out as a BMP in memory.
 * read_picture_file loads the whole file, then picks read_png or read_bmp by the leading bytes.
 * Both readers check the dimensions before they allocate the pixels, and a refused file leaves as
 * a FileError with its path in front. libpng decodes the PNG, while the BMP is taken apart by hand
 * at fixed offsets from the start of the file.
 */
#include "Picture.h"

#include "FileError.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace files {

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& problem) {
    throw FileError(path + ": " + problem);
}

std::vector<std::uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail(path, "cannot open the picture");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad())
        fail(path, "reading failed");
    return bytes;
}

// Little-endian, with no bounds check: the caller must have made sure that at + 1 lies inside the
// bytes.
std::uint32_t u16_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8);
}

// Each byte is widened to 32 unsigned bits before the shift; as a plain int, a top byte of 0x80 or
// more would be shifted into the sign bit. The caller guarantees that at + 3 is inside.
std::uint32_t u32_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void check_size(const std::string& path, std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0)
        fail(path,
             "the picture is empty (" + std::to_string(width) + "x" + std::to_string(height) + ")");
    // Each side is tested before the product, so the multiplication only sees sides of at most
    // 2^26 and stays within 2^52.
    if (width > kMaxPicturePixels || height > kMaxPicturePixels ||
        width * height > kMaxPicturePixels)
        fail(path, "the picture is too large (" + std::to_string(width) + "x" +
                       std::to_string(height) + ")");
}

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

} // namespace

Picture read_bmp(const std::vector<std::uint8_t>& bytes, const std::string& path) {
    // The 54 bytes required here cover every fixed header field read below, up to offset 33, so
    // those reads need no checks of their own.
    if (bytes.size() < kFileHeaderSize + kInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        fail(path, "not a BMP file");
    std::uint32_t pixels_at = u32_at(bytes, 10);
    std::uint32_t header_size = u32_at(bytes, 14);
    // Larger headers pass, since they begin with the same fields as the 40-byte one.
    if (header_size < kInfoHeaderSize)
        fail(path, "the BMP's header is not a BITMAPINFOHEADER (size " +
                       std::to_string(header_size) + ")");
    auto width = static_cast<std::int32_t>(u32_at(bytes, 18));
    auto height = static_cast<std::int32_t>(u32_at(bytes, 22));
    std::uint32_t bits = u16_at(bytes, 28);
    std::uint32_t compression = u32_at(bytes, 30);
    if (bits != 24 && bits != 32)
        fail(path,
             "the BMP has " + std::to_string(bits) + " bits per pixel; only 24 and 32 are read");
    // Bit masks are accepted only when they describe the blue, green, red byte order that an
    // uncompressed 32-bit BMP has anyway, so one pixel loop serves both. The masks sit at offsets
    // 54, 58 and 62, hence the 12 extra bytes in the size test.
    bool standard_masks = false;
    if (compression == kBiBitfields && bits == 32 &&
        bytes.size() >= kFileHeaderSize + kInfoHeaderSize + 12) {
        // The masks follow a BITMAPINFOHEADER, or are part of a larger header.
        std::size_t masks_at = kFileHeaderSize + kInfoHeaderSize;
        standard_masks = u32_at(bytes, masks_at) == 0xFF0000 &&
                         u32_at(bytes, masks_at + 4) == 0xFF00 &&
                         u32_at(bytes, masks_at + 8) == 0xFF;
    }
    if (compression != kBiRgb && !standard_masks)
        fail(path, "the BMP is compressed or has unusual colour masks (compression " +
                       std::to_string(compression) + "); only uncompressed BMPs are read");
    // A negative height marks rows stored from the top. It is widened before the negation because
    // the lowest 32-bit value has no positive counterpart in 32 bits.
    bool top_down = height < 0;
    std::int64_t rows = top_down ? -static_cast<std::int64_t>(height) : height;
    check_size(path, width, rows);
    // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32
    // = 3 words, so 12 bytes rather than 9.
    std::int64_t stride = (static_cast<std::int64_t>(width) * bits + 31) / 32 * 4;
    // The offset is compared first, as the unsigned subtraction after it would wrap around for an
    // offset past the end. Passing both tests keeps each read in the pixel loop inside the bytes.
    if (pixels_at > bytes.size() ||
        static_cast<std::int64_t>(bytes.size() - pixels_at) < stride * rows)
        fail(path, "the BMP is cut short: " + std::to_string(width) + "x" + std::to_string(rows) +
                       " pixels need " + std::to_string(stride * rows) + " bytes from offset " +
                       std::to_string(pixels_at) + ", the file has " +
                       std::to_string(bytes.size()));
    Picture picture(width, static_cast<int>(rows));
    std::size_t step = bits / 8;
    for (int y = 0; y < picture.height; ++y) {
        // Picture rows run from the top, so in a bottom-up file of 4 rows, y = 0 takes stored row
        // 3.
        std::int64_t row = top_down ? y : rows - 1 - y;
        std::size_t at = pixels_at + static_cast<std::size_t>(row * stride);
        // The file holds blue, green, red; with 32 bits the step of 4 passes over the fourth byte,
        // which is dropped.
        for (int x = 0; x < picture.width; ++x, at += step)
            picture.set(x, y, {bytes[at + 2], bytes[at + 1], bytes[at]});
    }
    return picture;
}

Picture read_png(const std::vector<std::uint8_t>& bytes, const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        fail(path, std::string("not a readable PNG: ") + image.message);
    // After a successful begin, libpng holds memory for the image until it is finished or freed,
    // so a refused size must free it before the exception goes on.
    try {
        check_size(path, image.width, image.height);
    } catch (...) {
        png_image_free(&image);
        throw;
    }
    // Set after the begin call, which fills in the file's own format; from here libpng converts
    // whatever the file holds to 8-bit RGB.
    image.format = PNG_FORMAT_RGB;
    Picture picture(static_cast<int>(image.width), static_cast<int>(image.height));
    // libpng writes straight into the vector as raw bytes, with a row stride of 0 meaning rows
    // without padding, so an Rgb must be exactly three bytes.
    static_assert(sizeof(Rgb) == 3);
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr))
        fail(path, std::string("not a readable PNG: ") + image.message);
    return picture;
}

Picture read_picture_file(const std::string& path) {
    std::vector<std::uint8_t> bytes = read_bytes(path);
    static const std::uint8_t png_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= sizeof png_signature &&
        std::memcmp(bytes.data(), png_signature, sizeof png_signature) == 0)
        return read_png(bytes, path);
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return read_bmp(bytes, path);
    fail(path, "neither a PNG nor a BMP file");
}

std::string bmp_bytes(const Picture& picture) {
    // The same padding as in read_bmp, for 24 bits: 5 pixels take 15 bytes, padded to 16.
    const int stride = (picture.width * 3 + 3) / 4 * 4;
    std::string data;
    auto u16 = [&](std::uint32_t v) {
        data += static_cast<char>(v & 255);
        data += static_cast<char>((v >> 8) & 255);
    };
    // Low half first, and the low byte first within each half, so 54 becomes the bytes 36 00 00 00
    // in hex.
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const auto pixel_bytes = static_cast<std::uint32_t>(stride * picture.height);
    const auto headers = static_cast<std::uint32_t>(kFileHeaderSize + kInfoHeaderSize);
    data += "BM";
    // The size of the whole file: a 2x2 picture has a stride of 8, so 16 pixel bytes and 54 + 16 =
    // 70 in all.
    u32(headers + pixel_bytes);
    u32(0);
    u32(headers);
    u32(static_cast<std::uint32_t>(kInfoHeaderSize));
    u32(static_cast<std::uint32_t>(picture.width));
    u32(static_cast<std::uint32_t>(picture.height));
    u16(1);
    u16(24);
    u32(kBiRgb);
    u32(pixel_bytes);
    u32(0), u32(0), u32(0), u32(0);
    // The height was written as a positive number, which promises the bottom row first.
    for (int y = picture.height - 1; y >= 0; --y) {
        std::string line;
        for (int x = 0; x < picture.width; ++x) {
            Rgb c = picture.at(x, y);
            line += static_cast<char>(c.b);
            line += static_cast<char>(c.g);
            line += static_cast<char>(c.r);
        }
        line.resize(static_cast<std::size_t>(stride), '\0');
        data += line;
    }
    return data;
}

} // namespace files
