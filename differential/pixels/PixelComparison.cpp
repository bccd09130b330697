/*
 * Compares two captured dialogs point by point, in coordinates relative to each one's client
 * origin, and sorts each compared pixel into the tally of the region it lies in. Comparer first
 * sets up the tallies, then goes through the frame, finds each button's face colours and uses them
 * to tell text from face in the client area. With a text shift given, the text waits for a last
 * pass that aligns the ink of the two sides. The tallies and the map of differing points are
 * filled side by side in one result.
 */
#include "PixelComparison.h"

#include "ButtonRegions.h"
#include "Geometry.h"
#include "TextInk.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

namespace pixels {

namespace {

Box client_relative(const Box& box, const Box& client) {
    return {box.left - client.left, box.top - client.top, box.right - client.left,
            box.bottom - client.top};
}

// The smallest box around both, which may take in corners that neither covers: [-4,-30,200,100)
// and [-8,-31,190,105) give [-8,-31,200,105).
Box union_of(const Box& a, const Box& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// A side seen from the dialog's client origin.
class View {
public:
    // m_window, m_x and m_y are computed from m_client, so m_client must stay declared before
    // them. The picture is held by reference and must outlive the view.
    explicit View(const Side& side)
        : m_picture(side.picture), m_client(side.dialog.dialog.client),
          m_window(client_relative(side.dialog.dialog.window, m_client)),
          m_x(m_client.left - side.origin_x), m_y(m_client.top - side.origin_y) {}

    std::optional<Rgb> at(int x, int y) const {
        // The picture may reach beyond the window or cut it off; either way a point that is not
        // both in the window and on the picture has no pixel.
        if (!m_window.contains(x, y) || !m_picture.contains(m_x + x, m_y + y))
            return std::nullopt;
        return m_picture.at(m_x + x, m_y + y);
    }
    // Works from the size alone, since the client area starts at 0,0 in these coordinates.
    bool in_client(int x, int y) const {
        return x >= 0 && y >= 0 && x < m_client.width() && y < m_client.height();
    }
    const Box& window() const { return m_window; }
    const Box& client() const { return m_client; }

private:
    const Picture& m_picture;
    Box m_client;
    Box m_window;
    int m_x, m_y; // the client origin on the picture
};

// The largest difference in a single channel, not a sum: #102030 against #12202c gives 4. The
// channels widen to int before the subtraction, so it can go below zero.
int channel_delta(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::string colour_text(Rgb colour) {
    static const char digits[] = "0123456789abcdef";
    std::string text = "#";
    for (std::uint8_t channel : {colour.r, colour.g, colour.b}) {
        text += digits[channel >> 4];
        text += digits[channel & 15];
    }
    return text;
}

// Gives a colour a single number to serve as a map key; unpacked reverses it.
std::uint32_t packed(Rgb colour) {
    return static_cast<std::uint32_t>(colour.r) << 16 | static_cast<std::uint32_t>(colour.g) << 8 |
           colour.b;
}

Rgb unpacked(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value)};
}

// The commonest colours of a set, most frequent first: "#a0a0a0 ×640, #ffffff ×320".
class ColourCount {
public:
    void add(Rgb colour) { ++m_counts[packed(colour)]; }
    bool empty() const { return m_counts.empty(); }
    Rgb commonest() const {
        // On a tie the first maximum in the map wins, which is the lowest packed value, so the
        // result does not depend on the order of the pixels. An empty count gives a default Rgb.
        auto best = std::max_element(m_counts.begin(), m_counts.end(),
                                     [](auto& a, auto& b) { return a.second < b.second; });
        return best == m_counts.end() ? Rgb{} : unpacked(best->first);
    }
    std::string text(std::size_t at_most = 4) const {
        std::vector<std::pair<std::size_t, std::uint32_t>> sorted;
        for (const auto& [colour, count] : m_counts)
            sorted.emplace_back(count, colour);
        std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first > b.first; });
        std::string text;
        for (std::size_t i = 0; i < sorted.size() && i < at_most; ++i)
            text += (i ? ", " : "") + colour_text(unpacked(sorted[i].second)) + " x" +
                    std::to_string(sorted[i].first);
        // Six colours with the limit of four end in "2 more colours".
        if (sorted.size() > at_most)
            text += ", " + std::to_string(sorted.size() - at_most) + " more colours";
        return text;
    }

private:
    std::map<std::uint32_t, std::size_t> m_counts;
};

// How far the window reaches past the client area on each side. A window from -3 to 203 around a
// client area 200 wide gives 3 on the left and 3 on the right.
std::string frame_text(const View& view) {
    const Box& w = view.window();
    return std::to_string(-w.left) + "," + std::to_string(-w.top) + "," +
           std::to_string(w.right - view.client().width()) + "," +
           std::to_string(w.bottom - view.client().height());
}

class Comparer {
public:
    // The geometry tallies must come first: that assignment replaces the whole list, and the
    // indices handed out by add afterwards would otherwise point at nothing.
    Comparer(const Side& device, const Side& wine, int tolerance, std::optional<int> text_shift)
        : m_device(device), m_wine(wine), m_tolerance(tolerance), m_text_shift(text_shift),
          m_buttons(device.dialog) {
        m_result.shown = union_of(m_device.window(), m_wine.window());
        // One flag for each point of `shown`, row by row; mark uses the same layout.
        m_result.differing.assign(static_cast<std::size_t>(m_result.shown.width()) *
                                      static_cast<std::size_t>(m_result.shown.height()),
                                  false);
        m_result.regions = compare_geometry(device.dialog, wine.dialog);
        m_border = add({Part::Border, std::nullopt}, "");
        m_background = add({Part::DialogBackground, std::nullopt}, "");
        for (const ControlBox& control : m_buttons.controls()) {
            // The key is the address of the box inside m_buttons, so that list must not change
            // afterwards, and the later lookups need m_buttons.at to hand out these same
            // addresses.
            ButtonTallies& tallies = m_button_tallies[&control];
            tallies.edge = add({Part::Edge, control.id}, control.text);
            tallies.picture = add({Part::Picture, control.id}, control.text);
            // For other controls `focus` stays 0, which is the index of the dialog's geometry
            // tally, so a FocusRectangle place must come only from a focused control.
            if (control.focused)
                tallies.focus = add({Part::FocusRectangle, control.id}, control.text);
            tallies.text = add({Part::Text, control.id}, control.text);
            tallies.face = add({Part::ButtonFace, control.id}, control.text);
        }
    }

    // The order is fixed: compare_client_area needs the face colours from find_faces, and
    // compare_texts needs the samples the client pass collects. The result is moved out, so a
    // Comparer runs once.
    PixelComparison run() {
        compare_border();
        find_faces();
        compare_client_area();
        if (m_text_shift)
            compare_texts();
        return std::move(m_result);
    }

private:
    // Holds indices into the list of regions, not pointers, because the list may move in memory
    // while add is still growing it.
    struct ButtonTallies {
        std::size_t edge = 0, picture = 0, focus = 0, text = 0, face = 0;
        Rgb device_face, wine_face;
        TextSample device_text, wine_text; // when the text is compared by its ink
    };

    std::size_t add(RegionKey key, const std::string& text) {
        RegionTally tally;
        tally.key = key;
        tally.control_text = text;
        m_result.regions.push_back(std::move(tally));
        return m_result.regions.size() - 1;
    }

    void mark(int x, int y) {
        const Box& shown = m_result.shown;
        if (!shown.contains(x, y))
            return;
        // Shifts the point so that the corner of `shown` is 0. With left -4, top -30 and width
        // 208, the point 0,0 has index 30 * 208 + 4 = 6244.
        m_result.differing[static_cast<std::size_t>(y - shown.top) *
                               static_cast<std::size_t>(shown.width()) +
                           static_cast<std::size_t>(x - shown.left)] = true;
    }

    // Counts the pair whether it differs or not, so the tally knows how much was compared. A delta
    // equal to the tolerance still passes: with 3 allowed, 3 is equal and 4 differs.
    void count(std::size_t region, int x, int y, Rgb device, Rgb wine) {
        int delta = channel_delta(device, wine);
        bool differs = delta > m_tolerance;
        m_result.regions[region].count(x, y, differs, delta);
        if (differs)
            mark(x, y);
    }

    // The frame: the windows outside their client areas. Where only one side has a frame,
    // its pixels there have nothing to be compared with.
    void compare_border() {
        RegionTally& border = m_result.regions[m_border];
        ColourCount device_colours, wine_colours;
        const Box& shown = m_result.shown;
        for (int y = shown.top; y < shown.bottom; ++y) {
            for (int x = shown.left; x < shown.right; ++x) {
                // A point can be frame on one side and client area on the other, when the client
                // sizes differ, so each side is judged by its own boxes.
                bool device_frame = !m_device.in_client(x, y) && m_device.window().contains(x, y);
                bool wine_frame = !m_wine.in_client(x, y) && m_wine.window().contains(x, y);
                if (!device_frame && !wine_frame)
                    continue;
                std::optional<Rgb> device = m_device.at(x, y);
                std::optional<Rgb> wine = m_wine.at(x, y);
                if (device_frame && device)
                    device_colours.add(*device);
                if (wine_frame && wine)
                    wine_colours.add(*wine);
                // A pair needs a frame and a pixel on both sides. With frames 3 px and 4 px wide
                // on the left, the column at -4 is Wine's alone and goes to the unpaired count.
                if (device_frame && wine_frame && device && wine) {
                    count(m_border, x, y, *device, *wine);
                } else {
                    border.count_unpaired(x, y);
                    mark(x, y);
                }
            }
        }
        // The notes explain a difference, so a frame without one gets none.
        if (border.differing == 0)
            return;
        border.notes.push_back("the frame is " + frame_text(m_device) + " px on the device, " +
                               frame_text(m_wine) + " px on Wine (left, top, right, bottom)");
        if (!device_colours.empty())
            border.notes.push_back("the device's frame: " + device_colours.text());
        if (!wine_colours.empty())
            border.notes.push_back("Wine's frame: " + wine_colours.text());
    }

    // Visits the points both client areas have: 200x100 and 190x105 give 190x100. The size
    // difference itself is in the dialog's geometry tally. Points where either side has no pixel
    // are left out, so `visit` gets two real colours.
    template <typename Visit> void each_client_point(Visit visit) {
        int width = std::min(m_device.client().width(), m_wine.client().width());
        int height = std::min(m_device.client().height(), m_wine.client().height());
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::optional<Rgb> device = m_device.at(x, y);
                std::optional<Rgb> wine = m_wine.at(x, y);
                if (device && wine)
                    visit(x, y, *device, *wine, m_buttons.at(x, y));
            }
        }
    }

    // A button's face colour on each side: the commonest colour of its inside, where the
    // text is drawn on the face.
    void find_faces() {
        std::map<const ControlBox*, std::pair<ColourCount, ColourCount>> counts;
        each_client_point([&](int, int, Rgb device, Rgb wine, Placement placement) {
            // Edges, pictures and focus rectangles would bring in colours that are not the face.
            if (placement.place != Place::Inside)
                return;
            counts[placement.control].first.add(device);
            counts[placement.control].second.add(wine);
        });
        for (auto& [control, colours] : counts) {
            // Rests on the face covering more of the inside than any single text colour does. A
            // control with no visited inside point keeps the default colour.
            m_button_tallies[control].device_face = colours.first.commonest();
            m_button_tallies[control].wine_face = colours.second.commonest();
        }
    }

    void compare_client_area() {
        each_client_point([&](int x, int y, Rgb device, Rgb wine, Placement placement) {
            // A point outside the controls belongs to the dialog's background; from here on the
            // control is not null.
            if (!placement.control) {
                count(m_background, x, y, device, wine);
                return;
            }
            const ButtonTallies& tallies = m_button_tallies[placement.control];
            switch (placement.place) {
            case Place::Background:
                break;
            case Place::Edge:
                count(tallies.edge, x, y, device, wine);
                break;
            case Place::Picture:
                count(tallies.picture, x, y, device, wine);
                break;
            case Place::FocusRectangle:
                count(tallies.focus, x, y, device, wine);
                break;
            case Place::Inside: {
                // The match with the face is exact, without the tolerance, so a pixel one step off
                // the face is text. Ink on one side is enough, which puts a glyph pixel missing on
                // the other side under the text and not the face.
                bool text = !(device == tallies.device_face) || !(wine == tallies.wine_face);
                // Both samples take the face pixels too, and the same points, which the lookup by
                // point in compare_texts relies on. Text pixels are then left for that pass, since
                // counting them here as well would count them twice; face pixels are still counted
                // below.
                if (m_text_shift) {
                    ButtonTallies& samples = m_button_tallies[placement.control];
                    samples.device_text.pixels[{x, y}] = device;
                    samples.wine_text.pixels[{x, y}] = wine;
                    if (text)
                        break;
                }
                count(text ? tallies.text : tallies.face, x, y, device, wine);
                break;
            }
            }
        });
    }

    // Each control's text by its ink: the points where either side is not its face colour
    // are compared; those whose ink has none near it on the other side once aligned differ,
    // and so does all of the ink when the text's colour differs.
    void compare_texts() {
        for (auto& [control, tallies] : m_button_tallies) {
            // The samples were filled without a face colour, and match_text is given it here to
            // tell ink from face.
            tallies.device_text.face = tallies.device_face;
            tallies.wine_text.face = tallies.wine_face;
            TextMatch match = match_text(tallies.device_text, tallies.wine_text, *m_text_shift);
            std::set<Point> unmatched(match.unmatched.begin(), match.unmatched.end());
            // Where either side has no text colour there is nothing to compare, and the delta
            // stays 0.
            int colour_delta = match.device_colour && match.wine_colour
                                   ? channel_delta(*match.device_colour, *match.wine_colour)
                                   : 0;
            bool colour_differs = colour_delta > m_tolerance;
            RegionTally& tally = m_result.regions[tallies.text];
            for (const auto& [point, device] : tallies.device_text.pixels) {
                Rgb wine = tallies.wine_text.pixels.at(point);
                bool device_ink = !(device == tallies.device_face);
                // Points that are face on both sides were counted under the face by the client
                // pass, so they are skipped here unless the match names them.
                if (!device_ink && wine == tallies.wine_face && !unmatched.count(point))
                    continue;
                // A colour difference is charged to the device's ink. A point with Wine's ink
                // alone that found its match counts as compared and equal.
                bool differs = unmatched.count(point) || (colour_differs && device_ink);
                tally.count(point.x, point.y, differs,
                            unmatched.count(point) ? channel_delta(device, wine) : colour_delta);
                if (differs)
                    mark(point.x, point.y);
            }
            if (tally.differing == 0)
                continue;
            tally.notes.push_back("compared by its ink, aligned within " +
                                  std::to_string(*m_text_shift) + " px: Wine's stands " +
                                  std::to_string(match.dx) + "," + std::to_string(match.dy) +
                                  " px from the device's");
            // Given apart from the colour note below, since shape and colour can differ separately
            // and one control may get both notes.
            if (!unmatched.empty())
                tally.notes.push_back(std::to_string(unmatched.size()) + " ink pixels (of " +
                                      std::to_string(match.device_ink) + " on the device, " +
                                      std::to_string(match.wine_ink) +
                                      " on Wine) have no ink near them on the other side");
            // Both colours are present here: without them the delta is 0, which does not exceed a
            // tolerance of 0 or more.
            if (colour_differs)
                tally.notes.push_back("the text is " + colour_text(*match.device_colour) +
                                      " on the device, " + colour_text(*match.wine_colour) +
                                      " on Wine");
        }
    }

    View m_device;
    View m_wine;
    int m_tolerance;
    std::optional<int> m_text_shift;
    ButtonRegions m_buttons;
    std::map<const ControlBox*, ButtonTallies> m_button_tallies;
    std::size_t m_border = 0;
    std::size_t m_background = 0;
    PixelComparison m_result;
};

} // namespace

PixelComparison compare_pixels(const Side& device, const Side& wine, int tolerance,
                               std::optional<int> text_shift) {
    // The Comparer lives for this call alone, so the pictures it refers to need to last no longer
    // than that.
    return Comparer(device, wine, tolerance, text_shift).run();
}

} // namespace pixels
