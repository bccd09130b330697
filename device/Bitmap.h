#pragma once

#include "Color.h"
#include "Geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace device {

// A 24-bit picture: the screen, a window's surface, or the pixels of a bitmap object.
//
// Its generation changes whenever its pixels may have changed: at every access that can
// write them (a writable row, a pixel set, the whole picture replaced). What is made from
// the pixels can be kept for as long as the generation it was made at stays.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Color fill = {})
        : m_width(width), m_height(height),
          m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}
    Bitmap(const Bitmap&) = default;
    Bitmap(Bitmap&&) noexcept = default;
    // Replaced, a picture never comes back to a generation it had before.
    Bitmap& operator=(Bitmap other) noexcept {
        const std::uint64_t next = std::max(m_generation, other.m_generation) + 1;
        m_width = other.m_width;
        m_height = other.m_height;
        m_pixels = std::move(other.m_pixels);
        m_generation = next;
        return *this;
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rect rect() const { return {0, 0, m_width, m_height}; }
    std::uint64_t generation() const { return m_generation; }

    Color pixel(int x, int y) const { return m_pixels[index(x, y)]; }
    void set_pixel(int x, int y, Color color) {
        ++m_generation;
        m_pixels[index(x, y)] = color;
    }
    Color* row(int y) {
        ++m_generation;
        return &m_pixels[index(0, y)];
    }
    const Color* row(int y) const { return &m_pixels[index(0, y)]; }

    // The same size and the same pixels, whatever their generations. A pixel is its three
    // bytes, without padding, so the pixels compare as bytes.
    bool operator==(const Bitmap& other) const {
        return m_width == other.m_width && m_height == other.m_height &&
               (m_pixels.empty() || std::memcmp(m_pixels.data(), other.m_pixels.data(),
                                                m_pixels.size() * sizeof(Color)) == 0);
    }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(x);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<Color> m_pixels;
    std::uint64_t m_generation = 0;
};

} // namespace device
