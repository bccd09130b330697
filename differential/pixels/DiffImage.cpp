/*
 * Draws three panels of equal size by walking the comparison's shown box once and writing the
 * device's pixel, Wine's pixel and the verdict for each point. Points stay relative to the client
 * origin until pixel_of turns them into picture coordinates. The verdicts come from the
 * comparison's flags, so the two sides passed in must be the ones it was made from.
 */
#include "DiffImage.h"

namespace pixels {

namespace {

constexpr int kGap = 4;
constexpr Rgb kGapColour{64, 64, 64};
constexpr Rgb kNothing{0, 0, 0};
constexpr Rgb kDifference{255, 0, 0};

// The side's pixel at a point relative to its client origin, if its window covers it.
std::optional<Rgb> pixel_of(const Side& side, int x, int y) {
    const Box& client = side.dialog.dialog.client;
    const Box& window = side.dialog.dialog.window;
    int screen_x = client.left + x;
    int screen_y = client.top + y;
    if (!window.contains(screen_x, screen_y))
        return std::nullopt;
    int px = screen_x - side.origin_x;
    int py = screen_y - side.origin_y;
    if (!side.picture.contains(px, py))
        return std::nullopt;
    return side.picture.at(px, py);
}

Rgb faded(Rgb colour) {
    // Two parts white to one part colour: 0 becomes 170 and 255 stays 255, which keeps the copy
    // pale beside pure red.
    auto fade = [](std::uint8_t channel) { return static_cast<std::uint8_t>((channel + 510) / 3); };
    return {fade(colour.r), fade(colour.g), fade(colour.b)};
}

} // namespace

Picture diff_image(const PixelComparison& comparison, const Side& device, const Side& wine) {
    const Box& shown = comparison.shown;
    int width = shown.width();
    Picture picture(3 * width + 2 * kGap, shown.height(), kGapColour);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            int cx = shown.left + x;
            int cy = shown.top + y;
            std::optional<Rgb> on_device = pixel_of(device, cx, cy);
            std::optional<Rgb> on_wine = pixel_of(wine, cx, cy);
            // The flags run row by row from the top left corner of `shown`, so the index takes x
            // and y, not cx and cy.
            bool differs =
                comparison.differing[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(x)];
            picture.set(x, y, on_device.value_or(kNothing));
            picture.set(width + kGap + x, y, on_wine.value_or(kNothing));
            picture.set(2 * (width + kGap) + x, y,
                        differs ? kDifference
                                : faded(on_device.value_or(on_wine.value_or(kNothing))));
        }
    }
    return picture;
}

} // namespace pixels
