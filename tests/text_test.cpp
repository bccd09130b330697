// Text as UTF-8: ASCII, characters of two, three and four bytes, and surrogates that do
// not pair.
#include "device/Text.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
