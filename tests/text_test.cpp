// Text as UTF-8: ASCII, characters of two, three and four bytes, and surrogates that do
// not pair; the glyphs of text at one height and another.
#include "device/Font.h"
#include "device/Text.h"
#include "support/StandInFont.h"

#include <gtest/gtest.h>

#include <string>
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

} // namespace
