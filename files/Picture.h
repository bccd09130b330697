#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace files {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// An RGB picture, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Picture() = default;
    Picture(int w, int h, Rgb fill = {})
        : width(w), height(h),
          pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgb at(int x, int y) const { return pixels[index(x, y)]; }
    void set(int x, int y, Rgb colour) { pixels[index(x, y)] = colour; }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    }
};

// The largest picture read, in pixels: far beyond a screen, short of exhausting memory.
inline constexpr std::int64_t kMaxPicturePixels = 1 << 26;

// A PNG or BMP file (24 or 32 bits per pixel, uncompressed, bottom-up or top-down), told
// apart by its first bytes. Throws FileError naming the file.
Picture read_picture_file(const std::string& path);
Picture read_png(const std::vector<std::uint8_t>& bytes, const std::string& path);
Picture read_bmp(const std::vector<std::uint8_t>& bytes, const std::string& path);

// The bytes of a 24-bit, bottom-up, uncompressed BMP file of the picture.
std::string bmp_bytes(const Picture& picture);

} // namespace files
