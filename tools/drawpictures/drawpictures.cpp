// Draws the six button pictures and the application icon of the resource script and writes them as
// .bmp and .ico files into the directory given on the command line (normally res/).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

// Colours

struct Color {
    std::uint8_t r{};
    std::uint8_t g{};
    std::uint8_t b{};

    bool operator==(const Color&) const = default;
};

constexpr Color Black{0, 0, 0};
constexpr Color Maroon{128, 0, 0};
constexpr Color Green{0, 128, 0};
constexpr Color Olive{128, 128, 0};
constexpr Color Navy{0, 0, 128};
constexpr Color Purple{128, 0, 128};
constexpr Color Teal{0, 128, 128};
constexpr Color Silver{192, 192, 192};
constexpr Color Grey{128, 128, 128};
constexpr Color Red{255, 0, 0};
constexpr Color Lime{0, 255, 0};
constexpr Color Yellow{255, 255, 0};
constexpr Color Blue{0, 0, 255};
constexpr Color Fuchsia{255, 0, 255};
constexpr Color Aqua{0, 255, 255};
constexpr Color White{255, 255, 255};

// The colour table of every 4-bit picture, in this order.
constexpr std::array<Color, 16> StandardPalette{Black, Maroon,  Green, Olive, Navy, Purple,
                                                Teal,  Silver,  Grey,  Red,   Lime, Yellow,
                                                Blue,  Fuchsia, Aqua,  White};

Color mix(Color from, Color to, double amount) {
    const auto channel = [amount](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(a + (b - a) * amount));
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

int distance_squared(Color a, Color b) {
    const int dr = a.r - b.r;
    const int dg = a.g - b.g;
    const int db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

// Shapes, in pixel units with (0, 0) at the top left corner of the picture

struct Point {
    double x{};
    double y{};
};

Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
Point operator*(Point a, double s) {
    return {a.x * s, a.y * s};
}
double dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}
double length(Point a) {
    return std::hypot(a.x, a.y);
}

using Shape = std::function<bool(Point)>;

Shape disc(Point centre, double radius) {
    return [=](Point p) { return length(p - centre) <= radius; };
}

Shape ellipse(Point centre, double radius_x, double radius_y) {
    return [=](Point p) {
        const double dx = (p.x - centre.x) / radius_x;
        const double dy = (p.y - centre.y) / radius_y;
        return dx * dx + dy * dy <= 1.0;
    };
}

Shape rect(double left, double top, double right, double bottom) {
    return [=](Point p) { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; };
}

Shape rounded_rect(double left, double top, double right, double bottom, double radius) {
    return [=](Point p) {
        const Point nearest{std::clamp(p.x, left + radius, right - radius),
                            std::clamp(p.y, top + radius, bottom - radius)};
        return length(p - nearest) <= radius;
    };
}

// A stroke from one point to another with round ends.
Shape line(Point from, Point to, double width) {
    return [=](Point p) {
        const Point along = to - from;
        const double t = std::clamp(dot(p - from, along) / dot(along, along), 0.0, 1.0);
        return length(p - (from + along * t)) <= width / 2;
    };
}

// A stroke from one point to another with square ends cut off at the points.
Shape bar(Point from, Point to, double width) {
    return [=](Point p) {
        const Point along = to - from;
        const double t = dot(p - from, along) / dot(along, along);
        return t >= 0.0 && t <= 1.0 && length(p - (from + along * t)) <= width / 2;
    };
}

// A ring around centre whose top is cut open, gap_angle to either side of straight up, with round
// ends.
Shape ring_open_at_top(Point centre, double radius, double width, double gap_angle) {
    const Point left_end = centre + Point{-std::sin(gap_angle), -std::cos(gap_angle)} * radius;
    const Point right_end = centre + Point{std::sin(gap_angle), -std::cos(gap_angle)} * radius;
    return [=](Point p) {
        const Point d = p - centre;
        const bool on_ring = std::abs(length(d) - radius) <= width / 2 &&
                             std::abs(std::atan2(d.x, -d.y)) >= gap_angle;
        return on_ring || length(p - left_end) <= width / 2 || length(p - right_end) <= width / 2;
    };
}

Shape polygon(std::vector<Point> corners) {
    return [corners = std::move(corners)](Point p) {
        bool inside = false;
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Point a = corners[i];
            const Point b = corners[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
                inside = !inside;
        }
        return inside;
    };
}

Shape either(std::vector<Shape> parts) {
    return [parts = std::move(parts)](Point p) {
        return std::any_of(parts.begin(), parts.end(), [p](const Shape& s) { return s(p); });
    };
}

// The part of pixel (x, y) that a shape covers, measured on a grid of samples.
double coverage(const Shape& shape, int x, int y) {
    constexpr int Samples = 8;
    int inside = 0;
    for (int j = 0; j < Samples; ++j) {
        for (int i = 0; i < Samples; ++i) {
            if (shape({x + (i + 0.5) / Samples, y + (j + 0.5) / Samples}))
                ++inside;
        }
    }
    return static_cast<double>(inside) / (Samples * Samples);
}

// Canvas

// How a canvas paints pixels that a shape covers only in part: blended by the covered part, or
// wholly when at least half is covered, for crisp pictures in few colours.
enum class Edges { Smooth, Hard };

using Paint = std::function<Color(Point)>;

class Canvas {
public:
    Canvas(int size, Color ground, Edges edges)
        : m_size(size), m_edges(edges),
          m_pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), ground) {}

    int size() const { return m_size; }
    Color at(int x, int y) const { return m_pixels[index(x, y)]; }
    void set(int x, int y, Color colour) { m_pixels[index(x, y)] = colour; }

    void fill(const Shape& shape, const Paint& paint) {
        for (int y = 0; y < m_size; ++y) {
            for (int x = 0; x < m_size; ++x) {
                const double covered = coverage(shape, x, y);
                if (covered == 0.0)
                    continue;
                const Color colour = paint({x + 0.5, y + 0.5});
                if (m_edges == Edges::Smooth)
                    set(x, y, mix(at(x, y), colour, covered));
                else if (covered >= 0.5)
                    set(x, y, colour);
            }
        }
    }

    void fill(const Shape& shape, Color colour) {
        fill(shape, [colour](Point) { return colour; });
    }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_size) +
               static_cast<std::size_t>(x);
    }

    int m_size;
    Edges m_edges;
    std::vector<Color> m_pixels;
};

// File formats: device-independent bitmaps, .bmp and .ico files, all little-endian

class ByteWriter {
public:
    void u8(std::uint8_t value) { m_bytes.push_back(value); }
    void u16(std::uint16_t value) {
        u8(static_cast<std::uint8_t>(value));
        u8(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value) {
        u16(static_cast<std::uint16_t>(value));
        u16(static_cast<std::uint16_t>(value >> 16));
    }
    void bytes(std::span<const std::uint8_t> data) {
        m_bytes.insert(m_bytes.end(), data.begin(), data.end());
    }
    void pad_to_multiple_of_4() {
        while (m_bytes.size() % 4 != 0)
            u8(0);
    }
    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t FileHeaderSize = 14;

std::uint32_t row_size(int width, int bits_per_pixel) {
    return static_cast<std::uint32_t>((width * bits_per_pixel + 31) / 32 * 4);
}

void write_info_header(ByteWriter& out, int width, int height, int bits_per_pixel,
                       std::uint32_t image_size, std::uint32_t colours) {
    out.u32(InfoHeaderSize);
    out.u32(static_cast<std::uint32_t>(width));
    out.u32(static_cast<std::uint32_t>(height));
    out.u16(1);
    out.u16(static_cast<std::uint16_t>(bits_per_pixel));
    out.u32(0); // BI_RGB
    out.u32(image_size);
    out.u32(0);
    out.u32(0);
    out.u32(colours);
    out.u32(colours);
}

// Bottom-up 24-bit rows, blue first.
void write_colour_rows(ByteWriter& out, const Canvas& canvas) {
    for (int y = canvas.size() - 1; y >= 0; --y) {
        for (int x = 0; x < canvas.size(); ++x) {
            const Color c = canvas.at(x, y);
            out.u8(c.b);
            out.u8(c.g);
            out.u8(c.r);
        }
        out.pad_to_multiple_of_4();
    }
}

struct Dib {
    std::vector<std::uint8_t> bytes;
    std::uint32_t colour_table_size;
};

// A 4-bit bitmap with the standard palette; each pixel becomes the nearest of the picture's inks.
Dib dib_4bit(const Canvas& canvas, std::span<const Color> inks) {
    const auto palette_index = [inks](Color c) {
        const Color ink = *std::min_element(inks.begin(), inks.end(), [c](Color a, Color b) {
            return distance_squared(a, c) < distance_squared(b, c);
        });
        return static_cast<std::uint8_t>(
            std::find(StandardPalette.begin(), StandardPalette.end(), ink) -
            StandardPalette.begin());
    };
    const int size = canvas.size();
    ByteWriter out;
    write_info_header(out, size, size, 4, row_size(size, 4) * static_cast<std::uint32_t>(size),
                      static_cast<std::uint32_t>(StandardPalette.size()));
    for (const Color c : StandardPalette) {
        out.u8(c.b);
        out.u8(c.g);
        out.u8(c.r);
        out.u8(0);
    }
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; x += 2) {
            const std::uint8_t high = palette_index(canvas.at(x, y));
            const std::uint8_t low = x + 1 < size ? palette_index(canvas.at(x + 1, y)) : 0;
            out.u8(static_cast<std::uint8_t>(high << 4 | low));
        }
        out.pad_to_multiple_of_4();
    }
    return {out.take(), static_cast<std::uint32_t>(StandardPalette.size() * 4)};
}

Dib dib_24bit(const Canvas& canvas) {
    const int size = canvas.size();
    ByteWriter out;
    write_info_header(out, size, size, 24, row_size(size, 24) * static_cast<std::uint32_t>(size),
                      0);
    write_colour_rows(out, canvas);
    return {out.take(), 0};
}

std::vector<std::uint8_t> bmp_file(const Dib& dib) {
    ByteWriter out;
    out.u8('B');
    out.u8('M');
    out.u32(FileHeaderSize + static_cast<std::uint32_t>(dib.bytes.size()));
    out.u16(0);
    out.u16(0);
    out.u32(FileHeaderSize + InfoHeaderSize + dib.colour_table_size);
    out.bytes(dib.bytes);
    return out.take();
}

// An icon image: 24-bit colour rows, then the 1-bit AND mask (1 = transparent), in a header of
// twice the height. Transparent pixels are black, so the screen shows through them unchanged.
std::vector<std::uint8_t> icon_image(Canvas canvas, const std::vector<bool>& opaque) {
    const int size = canvas.size();
    const std::uint32_t mask_row = row_size(size, 1);
    const std::uint32_t rows = static_cast<std::uint32_t>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (!opaque[static_cast<std::size_t>(y * size + x)])
                canvas.set(x, y, Black);
        }
    }
    ByteWriter out;
    write_info_header(out, size, 2 * size, 24, (row_size(size, 24) + mask_row) * rows, 0);
    write_colour_rows(out, canvas);
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(mask_row, 0);
        for (int x = 0; x < size; ++x) {
            if (!opaque[static_cast<std::size_t>(y * size + x)])
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.bytes(row);
    }
    return out.take();
}

struct IconImage {
    int size;
    std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> ico_file(std::span<const IconImage> images) {
    constexpr std::uint32_t DirectorySize = 6;
    constexpr std::uint32_t EntrySize = 16;
    ByteWriter out;
    out.u16(0);
    out.u16(1); // icon
    out.u16(static_cast<std::uint16_t>(images.size()));
    std::uint32_t offset = DirectorySize + EntrySize * static_cast<std::uint32_t>(images.size());
    for (const IconImage& image : images) {
        out.u8(static_cast<std::uint8_t>(image.size));
        out.u8(static_cast<std::uint8_t>(image.size));
        out.u8(0); // colour count: more than 256 colours
        out.u8(0);
        out.u16(1);  // planes
        out.u16(24); // bits per pixel
        out.u32(static_cast<std::uint32_t>(image.bytes.size()));
        out.u32(offset);
        offset += static_cast<std::uint32_t>(image.bytes.size());
    }
    for (const IconImage& image : images)
        out.bytes(image.bytes);
    return out.take();
}

// The pictures

// A red disc filling the square with the power symbol cut out of it in silver.
Canvas draw_power() {
    Canvas canvas(100, Silver, Edges::Smooth);
    canvas.fill(disc({50, 50}, 49.5), Red);
    canvas.fill(ring_open_at_top({50, 53}, 26, 10, 38 * std::numbers::pi / 180), Silver);
    canvas.fill(line({50, 17}, {50, 50}, 10), Silver);
    return canvas;
}

// A red diagonal cross, outlined in black.
Canvas draw_cancel() {
    Canvas canvas(32, Silver, Edges::Hard);
    const Point ends[2][2]{{{7, 7}, {25, 25}}, {{25, 7}, {7, 25}}};
    for (const auto& [from, to] : ends) {
        const Point outward = (to - from) * (1 / length(to - from));
        canvas.fill(bar(from - outward, to + outward, 8), Black);
    }
    for (const auto& [from, to] : ends)
        canvas.fill(bar(from, to, 6), Red);
    return canvas;
}

// The white rune, a stem with two arrowheads to the right, in an upright navy oval.
Canvas draw_bluetooth() {
    Canvas canvas(64, Silver, Edges::Smooth);
    canvas.fill(ellipse({32, 32}, 22, 30.5), Navy);
    const Point top{32, 12};
    const Point bottom{32, 52};
    const Point upper_right{43, 22};
    const Point lower_right{43, 42};
    const Point upper_left{20, 21.5};
    const Point lower_left{20, 42.5};
    constexpr double Width = 5;
    canvas.fill(either({line(top, bottom, Width), line(top, upper_right, Width),
                        line(upper_right, lower_left, Width), line(bottom, lower_right, Width),
                        line(lower_right, upper_left, Width)}),
                White);
    return canvas;
}

enum class Shackle { Closed, Open };

// A padlock with a yellow keyhole. Both states share the body and keyhole; the open shackle is
// lifted out of the body on its left side.
Canvas draw_padlock(Shackle shackle, Color colour) {
    Canvas canvas(32, Silver, Edges::Hard);
    constexpr double BodyTop = 16;
    constexpr double LegOffset = 6; // from the middle to either leg
    constexpr double Width = 3.5;
    const double lift = shackle == Shackle::Open ? 4 : 0;
    const Point bend{16, 12.5 - lift};
    const double left_leg_end = shackle == Shackle::Open ? bend.y + 2 : BodyTop + 1;
    const Shape bow = [=](Point p) {
        return p.y <= bend.y && std::abs(length(p - bend) - LegOffset) <= Width / 2;
    };
    canvas.fill(either({bow,
                        rect(bend.x - LegOffset - Width / 2, bend.y, bend.x - LegOffset + Width / 2,
                             left_leg_end),
                        rect(bend.x + LegOffset - Width / 2, bend.y, bend.x + LegOffset + Width / 2,
                             BodyTop + 1)}),
                colour);
    canvas.fill(rounded_rect(6, BodyTop, 26, 29, 2), colour);
    canvas.fill(either({disc({16, 21}, 2.2), rect(15, 21, 17, 26)}), Yellow);
    return canvas;
}

// A white bicycle on a blue square with rounded corners.
Canvas draw_bicycle() {
    Canvas canvas(48, Silver, Edges::Smooth);
    canvas.fill(rounded_rect(0, 0, 48, 48, 9), [](Point p) {
        return mix(Color{70, 136, 230}, Color{22, 66, 160}, p.y / 48);
    });

    const Point rear_hub{13, 30};
    const Point front_hub{35, 30};
    const Point crank{23, 30};
    const Point seat_cluster{20, 18};
    const Point head_top{31, 16};
    // The head tube and the fork run in one line from the head's top to the front hub.
    const auto on_fork_line = [=](double y) {
        return head_top + (front_hub - head_top) * ((y - head_top.y) / (front_hub.y - head_top.y));
    };
    constexpr double WheelRadius = 8;
    constexpr double Tube = 2.2;
    const Shape wheels = [=](Point p) {
        return std::abs(length(p - rear_hub) - WheelRadius) <= 1.2 ||
               std::abs(length(p - front_hub) - WheelRadius) <= 1.2;
    };
    const Shape frame =
        either({line(rear_hub, crank, Tube), line(rear_hub, seat_cluster, Tube),
                line(seat_cluster, crank, Tube), line(seat_cluster, on_fork_line(18), Tube),
                line(crank, on_fork_line(21), Tube), line(head_top, front_hub, Tube)});
    const Shape saddle =
        either({line({19.4, 16}, seat_cluster, Tube), line({17, 15}, {22.5, 15}, 2.6)});
    const Shape handlebar =
        either({line(head_top, {29.5, 12.5}, Tube), line({27.5, 12.5}, {32.5, 12.5}, Tube)});
    canvas.fill(either({wheels, disc(rear_hub, 1.6), disc(front_hub, 1.6), disc(crank, 2.6), frame,
                        saddle, handlebar}),
                White);
    return canvas;
}

// The application icon: a round blue emblem with a white arrowhead. Each size places its circle so
// that the mask leaves 627 of the 48 × 48 image's pixels and 50 of the 16 × 16 one's transparent.
struct Emblem {
    int size;
    Point centre;
    double radius;
};

constexpr Emblem LargeEmblem{48, {23.5, 23.5}, 23.076};
constexpr Emblem SmallEmblem{16, {8.0, 8.5}, 8.139};

// Pixels count as part of the emblem when at least half of them lies inside its circle.
std::vector<bool> emblem_mask(const Emblem& emblem) {
    const Shape circle = disc(emblem.centre, emblem.radius);
    std::vector<bool> opaque;
    for (int y = 0; y < emblem.size; ++y) {
        for (int x = 0; x < emblem.size; ++x)
            opaque.push_back(coverage(circle, x, y) >= 0.5);
    }
    return opaque;
}

Canvas draw_emblem(const Emblem& emblem) {
    const Point c = emblem.centre;
    const double r = emblem.radius;
    Canvas canvas(emblem.size, Black, Edges::Smooth);
    // Lit from the upper left; the disc reaches a little past the mask so its edge pixels are
    // whole.
    const Point light = c + Point{-0.4 * r, -0.45 * r};
    canvas.fill(disc(c, r + 1), [=](Point p) {
        return mix(Color{110, 180, 255}, Color{12, 52, 150},
                   std::min(1.0, length(p - light) / (1.5 * r)));
    });
    if (emblem.size >= 32)
        canvas.fill([=](Point p) { return std::abs(length(p - c) - 0.78 * r) <= 0.05 * r; }, White);
    canvas.fill(polygon({c + Point{0, -0.58 * r}, c + Point{0.4 * r, 0.46 * r},
                         c + Point{0, 0.22 * r}, c + Point{-0.4 * r, 0.46 * r}}),
                White);
    return canvas;
}

IconImage emblem_image(const Emblem& emblem) {
    return {emblem.size, icon_image(draw_emblem(emblem), emblem_mask(emblem))};
}

bool write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return file.good();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawpictures <directory>\n");
        return 2;
    }
    const std::filesystem::path directory = argv[1];

    constexpr std::array PowerInks{Red, Silver, Grey};
    constexpr std::array CancelInks{Silver, Red, Black};
    constexpr std::array BluetoothInks{Silver, Navy, White, Grey};
    constexpr std::array LockedInks{Silver, Red, Yellow};
    constexpr std::array UnlockedInks{Silver, Navy, Yellow};
    const std::array icons{emblem_image(LargeEmblem), emblem_image(SmallEmblem)};

    const std::pair<const char*, std::vector<std::uint8_t>> files[]{
        {"power.bmp", bmp_file(dib_4bit(draw_power(), PowerInks))},
        {"cancel.bmp", bmp_file(dib_4bit(draw_cancel(), CancelInks))},
        {"bluetooth.bmp", bmp_file(dib_4bit(draw_bluetooth(), BluetoothInks))},
        {"locked.bmp", bmp_file(dib_4bit(draw_padlock(Shackle::Closed, Red), LockedInks))},
        {"unlocked.bmp", bmp_file(dib_4bit(draw_padlock(Shackle::Open, Navy), UnlockedInks))},
        {"nav.bmp", bmp_file(dib_24bit(draw_bicycle()))},
        {"Trelvane.ico", ico_file(icons)},
    };
    for (const auto& [name, bytes] : files) {
        if (!write_file(directory / name, bytes)) {
            std::fprintf(stderr, "drawpictures: cannot write %s\n", (directory / name).c_str());
            return 1;
        }
    }
    return 0;
}
