/*
 * Plain integer points, sizes and rectangles, where a rectangle's right and bottom edges lie one
 * past its last pixel.
 */
#pragma once

namespace device {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // With x 2 and width 3 this is 5, while the last column is 4.
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool contains(Point point) const {
        return point.x >= x && point.x < right() && point.y >= y && point.y < bottom();
    }
    Size size() const { return {width, height}; }
    Point centre() const { return {x + width / 2, y + height / 2}; }
    bool is_empty() const { return width <= 0 || height <= 0; }
    Rect translated(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
    // Rectangles that do not overlap give a width or height of 0, not a negative one, so is_empty
    // holds for the result.
    Rect intersected(const Rect& other) const {
        int left = x > other.x ? x : other.x;
        int top = y > other.y ? y : other.y;
        int r = right() < other.right() ? right() : other.right();
        int b = bottom() < other.bottom() ? bottom() : other.bottom();
        return {left, top, r > left ? r - left : 0, b > top ? b - top : 0};
    }
    // Edges in the wrong order give a negative size, which is_empty counts as empty.
    static Rect from_edges(int left, int top, int right, int bottom) {
        return {left, top, right - left, bottom - top};
    }
    bool operator==(const Rect&) const = default;
};

} // namespace device
