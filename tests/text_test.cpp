// Text as UTF-8: ASCII, characters of two, three and four bytes, and surrogates that do
// not pair; the glyphs of text at one height and another, and the masks kept of texts.
#include "device/Font.h"
#include "device/Text.h"
#include "support/StandInFont.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Utf8Case {
    std::u16string text;
    std::string utf8;
};

TEST(TextToUtf8, WritesEachCharacterInItsBytes) {
    const Utf8Case cases[] = {
        {u"", ""},
        {u"Bildschirm entspe.", "Bildschirm entspe."},
        {u"\u007F", "\x7F"},
        {u"Gr\u00FC\u00DFe", "Gr\xC3\xBC\xC3\x9F"
                             "e"},
        {u"\u20AC 5", "\xE2\x82\xAC 5"},
        {u"a\U0001F600b", "a\xF0\x9F\x98\x80"
                          "b"},
        {u"a\xD800", "a\xEF\xBF\xBD"},
        {u"\xDC00z", "\xEF\xBF\xBDz"},
    };
    for (const Utf8Case& c : cases)
        EXPECT_EQ(device::to_utf8(c.text), c.utf8) << c.utf8;
}

// Glyphs found again come from the height asked for, whichever height was asked for last.
TEST(FontGlyphs, AreThoseOfTheHeightAskedForWhenHeightsAlternate) {
    const device::FontFace& face = testing_support::stand_in_font();
    const std::u16string text = u"Bildschirm \u00DC\u20AC";
    std::vector<int> at_16;
    std::vector<int> at_9;
    for (char16_t c : text) {
        at_16.push_back(face.glyph(c, 16).height);
        at_9.push_back(face.glyph(c, 9).height);
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            EXPECT_EQ(face.glyph(text[i], 16).height, at_16[i]) << i;
            EXPECT_EQ(face.glyph(text[i], 9).height, at_9[i]) << i;
        }
    }
    EXPECT_GT(face.text_width(text, 16), face.text_width(text, 9));
    EXPECT_GT(at_16[0], at_9[0]);
}

// A text's mask is made the second time it is asked for, holds the pixels of its glyphs
// each at its place from the pen, and is made again after other texts took its place.
TEST(FontTextMasks, HoldTheGlyphsPixelsFromTheSecondTimeOnUntilReplaced) {
    const device::FontFace& face = testing_support::stand_in_font();
    const std::u16string text = u"jW\u00DCg Bildschirm: kept";
    constexpr int kHeight = 16;
    EXPECT_EQ(face.text_mask(text, kHeight), nullptr) << "the first time";
    const device::FontFace::TextMask* mask = face.text_mask(text, kHeight);
    ASSERT_NE(mask, nullptr) << "the second time";
    EXPECT_EQ(mask->advance, face.text_width(text, kHeight));

    std::set<std::pair<int, int>> glyph_pixels; // x from the pen, y down from the baseline
    int pen = 0;
    for (char16_t c : text) {
        const device::FontFace::Glyph& glyph = face.glyph(c, kHeight);
        for (const device::FontFace::Run& run : glyph.runs) {
            for (int k = 0; k < run.length; ++k)
                glyph_pixels.insert({pen + glyph.left + run.column + k, run.row - glyph.top});
        }
        pen += glyph.advance;
    }
    std::set<std::pair<int, int>> mask_pixels;
    const std::size_t stride =
        static_cast<std::size_t>(mask->blocks) * device::FontFace::Glyph::kMaskBlock;
    for (int y = 0; y < mask->height; ++y) {
        for (int x = 0; x < mask->width; ++x) {
            const std::uint8_t* pixel = mask->masks.data() + y * stride + x * 3;
            EXPECT_TRUE(pixel[0] == pixel[1] && pixel[1] == pixel[2]) << x << "," << y;
            if (pixel[0] == 0xFF)
                mask_pixels.insert({mask->left + x, y - mask->top});
        }
    }
    EXPECT_EQ(mask_pixels, glyph_pixels);

    for (int i = 0; i < 100; ++i) {
        const std::u16string other = u"other " + device::to_utf16(std::to_string(i));
        face.text_mask(other, kHeight);
        face.text_mask(other, kHeight);
    }
    EXPECT_EQ(face.text_mask(text, kHeight), nullptr) << "replaced by the others";
    EXPECT_NE(face.text_mask(text, kHeight), nullptr) << "kept again";
    EXPECT_EQ(face.text_mask(text, 9), nullptr) << "another height is another text";

    const std::u16string too_wide(400, u'W'); // thousands of pixels: drawn glyph by glyph
    face.text_mask(too_wide, kHeight);
    EXPECT_EQ(face.text_mask(too_wide, kHeight), nullptr);
}

} // namespace
