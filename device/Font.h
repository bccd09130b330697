#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace device {

// The device's one typeface, a real font file read with FreeType, which stands in for
// every face a program asks for.
class FontFace {
public:
    static constexpr int kDotsPerInch = 96;

    struct Metrics {
        int ascent = 0;
        int descent = 0;
        int height = 0;        // ascent plus descent
        int letters_width = 0; // advance of "A".."Z" and "a".."z" together
    };

    // The stand-in face; null, with the reason in `error`, when its file cannot be read.
    static const FontFace* stand_in(std::string* error = nullptr);
    static const char* file_name();

    Metrics metrics(int pixel_height) const;

    // A run of a glyph's pixels along one of its rows.
    struct Run {
        int row = 0;
        int column = 0;
        int length = 0;
    };
    // A character's outline rendered in one bit per pixel, with where it stands.
    struct Glyph {
        int advance = 0;
        int left = 0; // from the pen position to the first column
        int top = 0;  // from the baseline up to the first row
        int width = 0;
        int height = 0;
        std::vector<Run> runs; // the pixels where the glyph is, row by row
    };
    const Glyph& glyph(char16_t character, int pixel_height) const;
    int text_width(std::u16string_view text, int pixel_height) const;

    struct Library;
    explicit FontFace(std::unique_ptr<Library> library);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

private:
    std::unique_ptr<Library> m_library;
};

// Pixels for a size in points on this device.
int pixels_for_points(int points);

} // namespace device
