#pragma once

#include "Color.h"
#include "Geometry.h"

#include <vector>

namespace device {

// A 24-bit picture: the screen, a window's surface, or the pixels of a bitmap object.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Color fill = {})
        : m_width(width), m_height(height),
          m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rect rect() const { return {0, 0, m_width, m_height}; }

    Color pixel(int x, int y) const { return m_pixels[index(x, y)]; }
    void set_pixel(int x, int y, Color color) { m_pixels[index(x, y)] = color; }
    Color* row(int y) { return &m_pixels[index(0, y)]; }
    const Color* row(int y) const { return &m_pixels[index(0, y)]; }

    bool operator==(const Bitmap&) const = default;

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(x);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<Color> m_pixels;
};

} // namespace device
