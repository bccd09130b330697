// The device's drawing services on memory contexts: edges, the focus rectangle, stretched
// copies, fills and text, the objects and their selection, and the system's pictures as
// the bitmap decoder reads them.
#include "device/Device.h"
#include "device/Font.h"
#include "platform/host/SystemHost.h"
#include "support/Printers.h"
#include "support/StandInFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace {

using device::Color;
using device::Rect;
namespace SystemColor = device::SystemColor;

using testing_support::PrintTo;

// What a canvas is filled with unless a test asks for another colour. It must differ from the
// colours tests draw with, or a pixel that was painted could not be told from one left alone.
constexpr Color kGround{10, 200, 60};
// Chosen for the AND of shrinking copies: two different ones of the first three have no bit in
// common and come to black, while the fourth ANDed with the first gives the first again, and with
// the second the second.
constexpr Color kRaster[] = {{250, 0, 0}, {0, 250, 0}, {0, 0, 250}, {250, 250, 0}};

// A picture written as rows of letters, one letter a pixel.
using Picture = std::vector<std::string>;
using Legend = std::map<char, Color>;

// The system's process with its resources, and memory contexts over bitmaps of our own.
class GraphicsTest : public ::testing::Test {
protected:
    // Two handles, with the bitmap selected into the context. Nothing is released when a Canvas
    // goes out of scope; the objects live on in the test's device unless the test deletes them.
    struct Canvas {
        std::uint32_t bitmap = 0;
        std::uint32_t dc = 0;
    };

    // The device member is already constructed when this body runs. The process must be started
    // before bitmap_data() is used, which looks up the system's module.
    GraphicsTest() {
        device.start_system_process(u"\\Windows\\Trelvane.exe", platform::system_resource_image());
    }

    device::Gdi& gdi() { return device.gdi(); }

    // Makes a bitmap of one colour, 24 bits a pixel, and a memory context that draws on it. The
    // selection is checked with EXPECT because an ASSERT cannot be used in a function that returns
    // a value.
    Canvas canvas(int width, int height, Color color = kGround) {
        Canvas made;
        made.bitmap =
            gdi().create_bitmap(device::DecodedDib{device::Bitmap(width, height, color), 24});
        made.dc = gdi().create_memory_dc(0);
        EXPECT_TRUE(gdi().select(made.dc, made.bitmap).has_value());
        return made;
    }

    // A canvas painted from a picture.
    Canvas canvas(const Picture& picture, const Legend& legend) {
        // The first row gives the width, so a picture needs at least one row and rows of equal
        // length.
        Canvas made = canvas(static_cast<int>(picture[0].size()), static_cast<int>(picture.size()));
        for (int y = 0; y < static_cast<int>(picture.size()); ++y) {
            // Painted pixel by pixel through fill(). at() throws for a letter the legend lacks, so
            // a slip in a picture does not turn into some default colour.
            for (int x = 0; x < static_cast<int>(picture[0].size()); ++x)
                gdi().fill(made.dc, {x, y, 1, 1}, legend.at(picture[y][x]));
        }
        return made;
    }

    // A bitmap resource of the system's module, as it is stored.
    std::span<const std::uint8_t> bitmap_data(std::uint16_t id) {
        const device::ResourceEntry* entry =
            device.system_module()->find_resource(device::ResourceType::Bitmap, id);
        // An id without a resource gives an empty span, so a test that goes on to index the data
        // has to check for that first.
        return entry ? entry->data : std::span<const std::uint8_t>{};
    }

    // A reference to the live pixels, not a copy: later drawing shows through it. The handle must
    // still name a bitmap, as bitmap() gives a null pointer for a deleted one.
    const device::Bitmap& pixels(const Canvas& of) { return gdi().bitmap(of.bitmap)->pixels(); }

    // Every pixel against the picture.
    void expect_picture(const Canvas& of, const Picture& picture, const Legend& legend) {
        // The sizes are asserted before the pixels are read, so no row or letter beyond the
        // picture is touched. A failed ASSERT leaves this function only; the test that called it
        // goes on.
        const device::Bitmap& got = pixels(of);
        ASSERT_EQ(got.height(), static_cast<int>(picture.size()));
        for (int y = 0; y < got.height(); ++y) {
            ASSERT_EQ(got.width(), static_cast<int>(picture[y].size()));
            for (int x = 0; x < got.width(); ++x)
                EXPECT_EQ(got.pixel(x, y), legend.at(picture[y][x]))
                    << "at " << x << ", " << y << " ('" << picture[y][x] << "')";
        }
    }

    // GoogleTest builds a new fixture for each test, so each one has its own device, and neither
    // handles nor object counts carry over.
    device::Device device{device::ClockMode::Virtual, &testing_support::stand_in_font()};
};

// Edges, the focus rectangle and stretched copies.

struct EdgeCase {
    // The picture shows the whole canvas, 8 by 7 pixels, including the ring of ground around the
    // edge.
    const char* name;
    std::uint32_t edge;
    Picture picture;
};

const Legend kEdgeColors = {{'.', kGround},
                            {'L', SystemColor::Light},
                            {'D', SystemColor::DarkShadow},
                            {'H', SystemColor::Highlight},
                            {'S', SystemColor::Shadow}};

// The base already is a ::testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test.
class GraphicsEdge : public GraphicsTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(GraphicsEdge, OwnsTheCornersAsTheBordersDoAndLeavesTheInside) {
    Canvas c = canvas(8, 7);
    // The rectangle covers columns 1 to 6 and rows 1 to 5, one pixel inside the canvas, so a line
    // drawn too far out shows on the ring. Two lines on each side leave 2 by 1 pixels in the
    // middle, which must keep the ground colour.
    EXPECT_TRUE(gdi().draw_edge(c.dc, {1, 1, 6, 5}, GetParam().edge, 0x000F));
    expect_picture(c, GetParam().picture, kEdgeColors);
}

// In the pictures the right and bottom lines own the corners they share with the left and top
// ones: in Raised the top row ends in D and the bottom row starts with D, and the inner lines do
// the same with S. Etched has the outer lines of Sunken and the inner lines of Raised.
INSTANTIATE_TEST_SUITE_P(Edges, GraphicsEdge,
                         ::testing::Values(EdgeCase{"Raised",
                                                    5,
                                                    {"........", ".LLLLLD.", ".LHHHSD.", ".LH..SD.",
                                                     ".LSSSSD.", ".DDDDDD.", "........"}},
                                           EdgeCase{"Sunken",
                                                    10,
                                                    {"........", ".SSSSSH.", ".SDDDLH.", ".SD..LH.",
                                                     ".SLLLLH.", ".HHHHHH.", "........"}},
                                           EdgeCase{"Etched",
                                                    6,
                                                    {"........", ".SSSSSH.", ".SHHHSH.", ".SH..SH.",
                                                     ".SSSSSH.", ".HHHHHH.", "........"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rectangle is x, y, width and height, and the picture shows the 8 by 6 canvas after one call.
struct FocusCase {
    const char* name;
    Rect rect;
    Picture picture;
};

class GraphicsFocusRect : public GraphicsTest, public ::testing::WithParamInterface<FocusCase> {};

// The dots sit where x + y is even in the context's coordinates, wherever the rectangle starts.
TEST_P(GraphicsFocusRect, InvertsEveryOtherPixelOfTheOutlineAndTakesItAwayAgain) {
    Canvas c = canvas(8, 6);
    EXPECT_TRUE(gdi().draw_focus_rect(c.dc, GetParam().rect));
    expect_picture(c, GetParam().picture, {{'.', kGround}, {'x', kGround.inverted()}});
    // Inverting is its own reverse, so the same call again must restore the ground. That works
    // only if both calls pick the same pixels.
    EXPECT_TRUE(gdi().draw_focus_rect(c.dc, GetParam().rect));
    expect_picture(c, Picture(6, "........"), {{'.', kGround}});
}

// EvenCorner starts at 1, 1, whose sum 2 is even, so its corner has a dot; OddCorner starts at 2,
// 1 with the sum 3, and its first dot is at 3, 1. In OneRow and OneColumn opposite sides fall on
// the same pixels, which must be inverted once: a second time would wipe the dots out again.
INSTANTIATE_TEST_SUITE_P(
    Outlines, GraphicsFocusRect,
    ::testing::Values(
        FocusCase{"EvenCorner",
                  {1, 1, 6, 4},
                  {"........", ".x.x.x..", "......x.", ".x......", "..x.x.x.", "........"}},
        FocusCase{"OddCorner",
                  {2, 1, 5, 4},
                  {"........", "...x.x..", "..x...x.", "........", "..x.x.x.", "........"}},
        FocusCase{"OneRow",
                  {1, 2, 6, 1},
                  {"........", "........", "..x.x.x.", "........", "........", "........"}},
        FocusCase{"OneColumn",
                  {3, 0, 1, 6},
                  {"........", "...x....", "........", "...x....", "........", "...x...."}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both rectangles are x, y, width and height and may reach beyond their bitmaps; the part outside
// is not drawn.
struct StretchCase {
    const char* name;
    Picture source;
    Rect source_rect;
    Rect destination;
    Picture expected; // on a canvas of that size, ground '.'
};

// 'e' AND 'd' is 'b'; any two of 'a', 'b' and 'c' come to 'k'.
const Legend kStretchColors = {{'.', kGround},    {'a', kRaster[0]}, {'b', kRaster[1]},
                               {'c', kRaster[2]}, {'d', kRaster[3]}, {'e', {0, 250, 250}},
                               {'k', {0, 0, 0}}};

class GraphicsStretchCopy : public GraphicsTest,
                            public ::testing::WithParamInterface<StretchCase> {};

// Enlarging takes the nearest source pixel; shrinking ANDs the source pixels whose centres
// fall into a destination pixel.
TEST_P(GraphicsStretchCopy, CopiesTheSourceRectangleToTheDestination) {
    const StretchCase& test = GetParam();
    Canvas source = canvas(test.source, kStretchColors);
    // The expected picture sets the target's size, so a row changes the canvas simply by drawing a
    // larger or smaller picture.
    Canvas target =
        canvas(static_cast<int>(test.expected[0].size()), static_cast<int>(test.expected.size()));
    EXPECT_TRUE(gdi().stretch_copy(target.dc, test.destination, source.dc, test.source_rect));
    expect_picture(target, test.expected, kStretchColors);
    // The source must come out of the copy unchanged.
    expect_picture(source, test.source, kStretchColors);
}

// ShrunkUnevenly, traced: the top left pixel takes a, b, b and c, which AND to k; the top right
// takes c over d, also k; the bottom left takes c and d, k again; the bottom right takes a alone.
// ClippedAtTheTopLeft enlarges each source pixel to 2 by 2 from -2, -2, so what lands on the
// canvas is d. In SourceBeyondTheBitmap the columns -1 to 2 are asked for, and only 0 and 1 exist.
// In HugeRectangles a signed 32-bit product of width and coordinate would overflow from coordinate
// 2 on.
INSTANTIATE_TEST_SUITE_P(
    Copies, GraphicsStretchCopy,
    ::testing::Values(
        StretchCase{"Stretched",
                    {"ab", "cd"},
                    {0, 0, 2, 2},
                    {1, 1, 4, 4},
                    {"......", ".aabb.", ".aabb.", ".ccdd.", ".ccdd.", "......"}},
        StretchCase{"Shrunk",
                    {"aabb", "aabb", "ccdd", "ccdd"},
                    {0, 0, 4, 4},
                    {1, 1, 2, 2},
                    {"....", ".ab.", ".cd.", "...."}},
        StretchCase{
            "StretchedUnevenly", {"ab", "cd"}, {0, 0, 2, 2}, {0, 0, 3, 3}, {"aab", "aab", "ccd"}},
        // Three to two: the first destination pixel takes the first two.
        StretchCase{
            "ShrunkUnevenly", {"abc", "bcd", "cda"}, {0, 0, 3, 3}, {0, 0, 2, 2}, {"kk", "ka"}},
        // Four to three: the middle pixel takes the two in the middle.
        StretchCase{"ShrunkByAnd",
                    {"adec", "adec", "adec", "adec"},
                    {0, 0, 4, 4},
                    {0, 0, 3, 2},
                    {"abc", "abc"}},
        StretchCase{"ShrunkAcrossStretchedDown",
                    {"adec", "bbbb"},
                    {0, 0, 4, 2},
                    {0, 0, 3, 4},
                    {"abc", "abc", "bbb", "bbb"}},
        StretchCase{"PartOfTheSource", {"ab", "cd"}, {1, 0, 1, 2}, {0, 0, 2, 2}, {"bb", "dd"}},
        // Rectangles of two thousand million pixels: the nearest pixel is still exact.
        StretchCase{"HugeRectangles",
                    {"ab", "cd"},
                    {0, 0, 2099999999, 2},
                    {0, 0, 2100000000, 2},
                    {"ab..", "cd.."}},
        // Destination pixels whose nearest source pixel lies outside the source stay.
        StretchCase{
            "SourceBeyondTheBitmap", {"ab", "cd"}, {-1, 1, 4, 2}, {0, 0, 4, 2}, {".cd.", "...."}},
        StretchCase{"ClippedAtTheTopLeft",
                    {"ab", "cd"},
                    {0, 0, 2, 2},
                    {-2, -2, 4, 4},
                    {"dd..", "dd..", "....", "...."}},
        StretchCase{"ClippedAtTheBottomRight",
                    {"ab", "cd"},
                    {0, 0, 2, 2},
                    {2, 2, 4, 4},
                    {"....", "....", "..aa", "..aa"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Which source pixels make each destination pixel when the pictures of 32, 48, 64 and
// 100 pixels are stretched or shrunk to 41 (the menu's buttons): the first source pixel of
// every destination pixel, as Wine's StretchBlt pairs them in the default stretch mode.
struct PairingCase {
    // The width of the source picture in pixels. The list beside it has 41 entries, one for each
    // destination pixel from left to right.
    int source;
    std::vector<int> first_sources;
};

class GraphicsPairing : public GraphicsTest, public ::testing::WithParamInterface<PairingCase> {};

// Finds the pairing from outside, by looking at what the copy draws. One row of pixels is enough,
// as the test concerns one direction.
TEST_P(GraphicsPairing, PairsThePixelsAsThePlatformDoes) {
    constexpr int kDestination = 41;
    constexpr Color kWhite{255, 255, 255};
    constexpr Color kBlack{0, 0, 0};
    const PairingCase& test = GetParam();
    // Each source pixel in turn is black on white; the destination pixels it darkens are
    // those that take it.
    std::vector<int> first_sources(kDestination, -1);
    // Kept beside first_sources because a source pixel can count without being the first of any
    // destination pixel. From 48 pixels, destination 2 starts at source 2 and destination 3 at
    // source 4, so source 3 appears only here.
    std::vector<bool> taken(static_cast<std::size_t>(test.source), false);
    // Runs from the last source pixel to the first, so that a later, lower one overwrites the
    // entry and the lowest remains. From 100 pixels, destination 1 is darkened by 4, 3 and 2 in
    // turn and ends at 2.
    for (int s = test.source - 1; s >= 0; --s) {
        Canvas source = canvas(test.source, 1, kWhite);
        // Black ANDed with white is black, so the one black pixel shows even where a destination
        // pixel is made of several source pixels.
        gdi().fill(source.dc, {s, 0, 1, 1}, kBlack);
        Canvas target = canvas(kDestination, 1);
        // The result needs no check here: after a copy that failed the target would keep its
        // ground colour, the entries would stay -1 and the comparison below would fail.
        gdi().stretch_copy(target.dc, {0, 0, kDestination, 1}, source.dc, {0, 0, test.source, 1});
        for (int d = 0; d < kDestination; ++d) {
            if (pixels(target).pixel(d, 0) == kBlack) {
                first_sources[d] = s;
                taken[s] = true;
            }
        }
    }
    EXPECT_EQ(first_sources, test.first_sources);
    // Asked for only when shrinking, where leaving a source pixel out would lose a thin line of
    // the picture.
    if (test.source > kDestination) {
        EXPECT_EQ(std::count(taken.begin(), taken.end(), false), 0) << "every source pixel counts";
    }
}

// The numbers follow from pixel centres. Enlarging from 32, destination 2 has its centre at 2.5 *
// 32 / 41 = 1.95 and takes source 1, as destination 1 does with 1.17. Shrinking from 100, source 2
// has its centre at 2.5 * 41 / 100 = 1.03 and is the first to fall into destination 1; source 1,
// at 0.62, still belongs to destination 0.
INSTANTIATE_TEST_SUITE_P(
    Pictures, GraphicsPairing,
    ::testing::Values(PairingCase{32, {0,  1,  1,  2,  3,  4,  5,  5,  6,  7,  8,  8,  9,  10,
                                       11, 12, 12, 13, 14, 15, 15, 16, 17, 18, 19, 19, 20, 21,
                                       22, 23, 23, 24, 25, 26, 26, 27, 28, 29, 30, 30, 31}},
                      PairingCase{48, {0,  1,  2,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15,
                                       16, 18, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 32,
                                       33, 34, 35, 36, 37, 39, 40, 41, 42, 43, 44, 46, 47}},
                      PairingCase{64, {0,  2,  3,  5,  6,  8,  9,  11, 12, 14, 16, 17, 19, 20,
                                       22, 23, 25, 27, 28, 30, 31, 33, 34, 36, 37, 39, 41, 42,
                                       44, 45, 47, 48, 50, 52, 53, 55, 56, 58, 59, 61, 62}},
                      PairingCase{100, {0,  2,  5,  7,  10, 12, 15, 17, 20, 22, 24, 27, 29, 32,
                                        34, 37, 39, 41, 44, 46, 49, 51, 54, 56, 59, 61, 63, 66,
                                        68, 71, 73, 76, 78, 80, 83, 85, 88, 90, 93, 95, 98}}),
    [](const auto& info) { return "From" + std::to_string(info.param.source); });

// A picture stretched again after its bitmap changed: the copy shows the new pixels, as a
// copy from a bitmap that was never stretched before does, whatever changed them.
struct ChangeCase {
    // The change is a plain function pointer, so its lambdas cannot capture anything. They get the
    // context and the bitmap of the source and use whichever they write through.
    const char* name;
    void (*change)(device::Gdi& gdi, std::uint32_t dc, std::uint32_t bitmap);
};

class GraphicsStretchAfterChange : public GraphicsTest,
                                   public ::testing::WithParamInterface<ChangeCase> {};

// Stretches the source, changes it and stretches it again, then compares with copies from a bitmap
// that has the same pixels but was never stretched. Anything remembered from the first round and
// not dropped at the change shows up as a difference.
TEST_P(GraphicsStretchAfterChange, ShowsTheNewPixels) {
    const Picture source_picture = {"abcd", "bcda", "cdab", "dabc"};
    Canvas source = canvas(source_picture, kStretchColors);
    // Enlarged unevenly, shrunk, and the first again, one after the other.
    const Rect destinations[] = {{0, 0, 6, 5}, {0, 0, 3, 2}, {1, 1, 6, 5}};
    // Copies the whole 4 by 4 source to each destination on a new canvas. The pixels are stored by
    // value, as pixels() returns a reference to the live bitmap.
    auto stretched_from = [&](const Canvas& from) {
        std::vector<device::Bitmap> copies;
        for (Rect destination : destinations) {
            Canvas target = canvas(8, 7);
            EXPECT_TRUE(gdi().stretch_copy(target.dc, destination, from.dc, {0, 0, 4, 4}));
            copies.push_back(pixels(target));
        }
        return copies;
    };
    // Has to run before the change: without earlier copies there would be nothing out of date to
    // find.
    const std::vector<device::Bitmap> before = stretched_from(source);

    GetParam().change(gdi(), source.dc, source.bitmap);

    Canvas fresh = canvas(4, 4);
    // Takes the source's pixels after the change and writes them straight into the bitmap, so the
    // new one has no copies behind it.
    gdi().bitmap(fresh.bitmap)->pixels() = pixels(source);
    const std::vector<device::Bitmap> expected = stretched_from(fresh);
    const std::vector<device::Bitmap> after = stretched_from(source);
    // Keeps the test meaningful: a change that made no difference to the copies would let even
    // outdated ones pass.
    EXPECT_NE(expected, before) << "the change shows in the copies";
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], expected[i]) << "destination " << i;
}

// The first five rows draw through the Gdi's calls; the last three write to the bitmap's pixels
// directly, by set_pixel(), through a row and by assigning a whole bitmap. A new way of writing
// pixels deserves a row here.
INSTANTIATE_TEST_SUITE_P(
    Changes, GraphicsStretchAfterChange,
    ::testing::Values(
        ChangeCase{"Filled",
                   [](device::Gdi& gdi, std::uint32_t dc, std::uint32_t) {
                       gdi.fill(dc, {1, 0, 2, 4}, kRaster[3]);
                   }},
        ChangeCase{"EdgeDrawn",
                   [](device::Gdi& gdi, std::uint32_t dc, std::uint32_t) {
                       gdi.draw_edge(dc, {0, 0, 4, 4}, 5, 0x000F);
                   }},
        ChangeCase{"FocusRectangleInverted",
                   [](device::Gdi& gdi, std::uint32_t dc, std::uint32_t) {
                       gdi.draw_focus_rect(dc, {0, 0, 4, 4});
                   }},
        ChangeCase{"CopiedOntoFromAnother",
                   [](device::Gdi& gdi, std::uint32_t dc, std::uint32_t) {
                       std::uint32_t other = gdi.create_bitmap(
                           device::DecodedDib{device::Bitmap(1, 1, kRaster[1]), 24});
                       std::uint32_t other_dc = gdi.create_memory_dc(0);
                       gdi.select(other_dc, other);
                       // One green pixel is enlarged over rows 1 and 2, so the source of the later
                       // copies is here the destination.
                       gdi.stretch_copy(dc, {0, 1, 4, 2}, other_dc, {0, 0, 1, 1});
                   }},
        // The second copy of the same rectangle at the same size reads what the first wrote.
        ChangeCase{"CopiedOntoItself",
                   [](device::Gdi& gdi, std::uint32_t dc, std::uint32_t) {
                       // Shrinks the bitmap into its own top left quarter, which is part of what
                       // the next call reads.
                       gdi.stretch_copy(dc, {0, 0, 2, 2}, dc, {0, 0, 4, 4});
                       gdi.stretch_copy(dc, {0, 0, 2, 2}, dc, {0, 0, 4, 4});
                   }},
        ChangeCase{"PixelSet",
                   [](device::Gdi& gdi, std::uint32_t, std::uint32_t bitmap) {
                       gdi.bitmap(bitmap)->pixels().set_pixel(2, 2, kRaster[1]);
                   }},
        ChangeCase{"RowWritten",
                   [](device::Gdi& gdi, std::uint32_t, std::uint32_t bitmap) {
                       // The pixel is written through what row() returned, so no call sees the
                       // write itself.
                       gdi.bitmap(bitmap)->pixels().row(3)[1] = kRaster[2];
                   }},
        ChangeCase{"Replaced",
                   [](device::Gdi& gdi, std::uint32_t, std::uint32_t bitmap) {
                       // Same size as before, so a comparison of sizes would not notice the
                       // change.
                       gdi.bitmap(bitmap)->pixels() = device::Bitmap(4, 4, kRaster[2]);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// Fills and text.

TEST_F(GraphicsTest, FillsAndOpaqueTextRectanglesPaintClippedToTheBitmap) {
    constexpr Color kBackground{200, 200, 200};
    constexpr Color kFill{1, 2, 3};
    Canvas c = canvas(6, 5);
    // Set before the text call, which paints its rectangle in the context's background colour. The
    // context is opaque from the start.
    gdi().context(c.dc)->background = kBackground;
    EXPECT_TRUE(gdi().text_out(c.dc, {0, 0}, Rect{1, 1, 3, 2}, u""));
    // This rectangle would reach to column 8 and row 7; on the 6 by 5 canvas only columns 4 and 5
    // of rows 3 and 4 are left of it.
    EXPECT_TRUE(gdi().fill(c.dc, {4, 3, 5, 5}, kFill));
    expect_picture(c, {"......", ".bbb..", ".bbb..", "....ff", "....ff"},
                   {{'.', kGround}, {'b', kBackground}, {'f', kFill}});
}

// Where the text's pixels are: their bounding box, and whether anything else was drawn.
struct Ink {
    Rect box;
    int count = 0;
    bool others = false; // pixels neither of the ground nor of the text
};

Ink ink_of(const device::Bitmap& pixels, Color text, Color ground) {
    // The edges start out reversed, the left and top beyond the bitmap and the right and bottom at
    // -1, so the first text pixel found sets all four.
    int left = pixels.width(), top = pixels.height(), right = -1, bottom = -1;
    Ink ink;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            Color color = pixels.pixel(x, y);
            if (color == text) {
                ++ink.count;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            } else if (color != ground) {
                ink.others = true;
            }
        }
    }
    // Without a text pixel the edges are still reversed, so the box stays at its default and
    // callers look at count first. The right and bottom edges lie one past the last pixel: text
    // from column 3 to 5 gives 3 and 6, a width of 3.
    if (ink.count)
        ink.box = Rect::from_edges(left, top, right + 1, bottom + 1);
    return ink;
}

// The flags are 0x01, 0x04 and 0x20. In Win32, DT_VCENTER takes effect only together with
// DT_SINGLELINE.
constexpr std::uint32_t kCentredLine = 0x25; // DT_CENTER | DT_VCENTER | DT_SINGLELINE
// Several tests look for this colour without setting it, so they rely on a new context drawing its
// text in black.
constexpr Color kText{0, 0, 0};
constexpr Color kPaper{255, 255, 255};

// Liberation Sans: 2048 units to the em, Windows ascent 1854 and descent 434. At 16 px
// the ascent is 14.48 and the descent 3.39, each rounded: not the rasteriser's grid-fitted
// 15 and 4.
TEST(FontMetrics, ComeFromTheFontsDesignUnitsScaledAndRounded) {
    const device::FontFace& face = testing_support::stand_in_font();
    struct Size {
        int pixels, ascent, descent;
    };
    // At 13 px the ascent is 1854 * 13 / 2048 = 11.77 and the descent 2.75, giving 12 and 3; at 32
    // px they are 28.97 and 6.78, giving 29 and 7.
    for (Size size : {Size{16, 14, 3}, Size{13, 12, 3}, Size{32, 29, 7}}) {
        SCOPED_TRACE(std::to_string(size.pixels) + " px");
        device::FontFace::Metrics metrics = face.metrics(size.pixels);
        EXPECT_EQ(metrics.ascent, size.ascent);
        EXPECT_EQ(metrics.descent, size.descent);
        // The height is the sum of the two rounded values. At 16 px that is 14 + 3 = 17, whereas
        // rounding the exact sum of 17.88 would give 18 and move centred text.
        EXPECT_EQ(metrics.height, size.ascent + size.descent);
    }
    // The Win32 rule for the average width of the 52 upper and lower case letters, rounded in
    // whole numbers. A total from 442 to 493 px gives 9.
    EXPECT_EQ((face.metrics(16).letters_width / 26 + 1) / 2, 9) << "the dialog's base unit";
}

// A path that does not exist and a file that holds no font give the same message, each with its
// own path. The second call also has to replace the text the first one left in error.
TEST(FontFile, AFileThatIsNoFontIsRefusedByName) {
    std::string error;
    EXPECT_EQ(device::FontFace::open("/nonexistent/font.ttf", &error), nullptr);
    EXPECT_EQ(error, "/nonexistent/font.ttf: cannot read the font file");
    EXPECT_EQ(device::FontFace::open("/etc/hostname", &error), nullptr);
    EXPECT_EQ(error, "/etc/hostname: cannot read the font file");
}

TEST_F(GraphicsTest, CentredTextSitsInTheMiddleOfItsRectangle) {
    const Rect rect{10, 5, 100, 30};
    Canvas c = canvas(120, 40, kPaper);
    // Without the filled cell behind the text, what is left on the paper is the glyphs alone,
    // which is what ink_of() measures.
    gdi().context(c.dc)->opaque = false;
    EXPECT_GT(gdi().draw_text(c.dc, u"HOH", rect, kCentredLine), 0);
    Ink ink = ink_of(pixels(c), kText, kPaper);
    ASSERT_GT(ink.count, 0);
    // No third colour means the glyphs are drawn without grey edge pixels.
    EXPECT_FALSE(ink.others);
    EXPECT_EQ(ink.box.intersected(rect), ink.box);
    // Compares the gap on the left with the gap on the right. Two pixels are allowed, as the
    // glyphs do not fill their cell evenly and halves are rounded.
    EXPECT_NEAR(ink.box.x - rect.x, rect.right() - ink.box.right(), 2);
    EXPECT_NEAR(ink.box.y - rect.y, rect.bottom() - ink.box.bottom(), 2);
}

// The text is wider than the 30 px rectangle and the canvas has free paper on both sides, so a
// glyph drawn outside would be found.
TEST_F(GraphicsTest, TextIsClippedToItsRectangle) {
    const Rect rect{30, 5, 30, 30};
    Canvas c = canvas(120, 40, kPaper);
    gdi().context(c.dc)->opaque = false;
    gdi().draw_text(c.dc, u"Bildschirm sperren", rect, kCentredLine);
    Ink ink = ink_of(pixels(c), kText, kPaper);
    ASSERT_GT(ink.count, 0);
    EXPECT_EQ(ink.box.intersected(rect), ink.box);
}

// In opaque mode the text's cell takes the background colour, centred as the text is.
TEST_F(GraphicsTest, OpaqueTextFillsItsCellWithTheBackground) {
    constexpr Color kBackground{200, 200, 200};
    const Rect rect{10, 5, 100, 30};
    Canvas c = canvas(120, 40, kPaper);
    device::DeviceContext& context = *gdi().context(c.dc);
    context.background = kBackground;
    EXPECT_EQ(gdi().draw_text(c.dc, u"HOH", rect, kCentredLine), 23)
        << "centred, the offset from the top to the text's bottom: 6 + 17";
    // Here the background is what is searched for, so the glyphs count as other pixels and
    // ink.others says nothing of interest.
    Ink cell = ink_of(pixels(c), kBackground, kPaper);
    ASSERT_GT(cell.count, 0);
    EXPECT_EQ(cell.box.height, 17);
    EXPECT_EQ(cell.box.bottom(), rect.y + 23);
    EXPECT_EQ(cell.box.intersected(rect), cell.box);
    EXPECT_NEAR(cell.box.x - rect.x, rect.right() - cell.box.right(), 1);
    // The 30 px rectangle leaves 13 px around a cell of 17, so one gap is 6 and the other 7.
    EXPECT_NEAR(cell.box.y - rect.y, rect.bottom() - cell.box.bottom(), 1);
    for (int y = cell.box.y; y < cell.box.bottom(); ++y) {
        for (int x = cell.box.x; x < cell.box.right(); ++x) {
            Color color = pixels(c).pixel(x, y);
            // Inside the cell no paper may show through: a pixel is either background or text.
            EXPECT_TRUE(color == kBackground || color == kText) << "at " << x << ", " << y;
        }
    }
    Ink text = ink_of(pixels(c), kText, kPaper);
    EXPECT_GT(text.count, 0);
    EXPECT_EQ(text.box.intersected(cell.box), text.box);
}

// Text drawn again and again in opaque mode, when the pixels kept of it are copied, leaves
// what filling its cell and drawing it over that leaves, in each pair of colours it is drawn
// in and after the colours changed back; the text is wider than its rectangle, and clipped.
TEST_F(GraphicsTest, OpaqueTextDrawnAgainIsItsFilledCellAndItsGlyphs) {
    const Rect rect{7, 3, 100, 30};
    const std::u16string text = u"Bildschirm entspe.";
    struct Colours {
        Color text;
        Color background;
    };
    // The first two pairs share the background and differ in the text colour, the first and third
    // share the text colour and differ in the background. Kept pixels looked up by one of the two
    // alone would come out wrong.
    const Colours colours[] = {
        {kText, {200, 200, 200}}, {{125, 125, 125}, {200, 200, 200}}, {kText, {1, 2, 3}}};
    const device::FontFace& face = testing_support::stand_in_font();
    const device::FontFace::Metrics metrics = face.metrics(device::Gdi::kSystemFontHeight);
    const int width = face.text_width(text, device::Gdi::kSystemFontHeight);
    // Works out the cell independently of the drawing code. The text is wider than the rectangle,
    // so the halved difference is negative and the cell starts to the left of it; with a height of
    // 17 the top is 3 + 13 / 2 = 9.
    const Rect cell{rect.x + (rect.width - width) / 2, rect.y + (rect.height - metrics.height) / 2,
                    width, metrics.height};
    // From the second round on, each pair is drawn again after the other two have been used.
    for (int round = 0; round < 3; ++round) {
        for (const Colours& c : colours) {
            Canvas drawn = canvas(120, 40, kPaper);
            device::DeviceContext& context = *gdi().context(drawn.dc);
            context.text = c.text;
            context.background = c.background;
            const int offset = gdi().draw_text(drawn.dc, text, rect, kCentredLine);

            Canvas expected = canvas(120, 40, kPaper);
            // The cell is filled first and the text drawn over it in transparent mode; the other
            // way round the fill would cover the glyphs.
            gdi().fill(expected.dc, cell.intersected(rect), c.background); // clipped as the text
            gdi().context(expected.dc)->text = c.text;
            gdi().context(expected.dc)->opaque = false;
            EXPECT_EQ(gdi().draw_text(expected.dc, text, rect, kCentredLine), offset);
            // ASSERT stops at the first wrong pixel, which spares up to 4800 messages for one
            // wrong drawing.
            for (int y = 0; y < 40; ++y) {
                for (int x = 0; x < 120; ++x)
                    ASSERT_EQ(pixels(drawn).pixel(x, y), pixels(expected).pixel(x, y))
                        << "at " << x << ", " << y << ", round " << round << ", background "
                        << int(c.background.r);
            }
        }
    }
}

// The objects.

TEST_F(GraphicsTest, SelectingGivesThePreviousObjectAndASelectedBitmapStays) {
    // Counted before the first memory context exists. The two contexts and the picture are gone
    // again at the end, and the two shared objects remain, hence before + 2.
    std::size_t before = device.graphics().live_count();
    std::uint32_t first = gdi().create_memory_dc(0);
    std::uint32_t second = gdi().create_memory_dc(0);
    std::uint32_t picture = gdi().create_bitmap({device::Bitmap(4, 4), 24});
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    ASSERT_NE(picture, 0u);

    // select() returns the bitmap that was selected until now, or nothing if it refuses. The
    // returned handle has to be kept to put the old bitmap back later.
    std::optional<std::uint32_t> stock = gdi().select(first, picture);
    ASSERT_TRUE(stock.has_value());
    EXPECT_NE(*stock, picture);
    EXPECT_FALSE(gdi().select(second, picture).has_value()) << "one context at a time";
    EXPECT_FALSE(gdi().delete_object(picture)) << "still selected";
    // The stock bitmap cannot be deleted, and it is still valid when it is selected again below.
    EXPECT_FALSE(gdi().delete_object(*stock));

    // Putting the stock bitmap back frees the picture, and only then does the second context
    // accept it. The stock bitmap itself is exempt from the rule of one context at a time.
    EXPECT_EQ(gdi().select(first, *stock), picture);
    EXPECT_EQ(gdi().select(second, picture), stock) << "the stock bitmap is in every new context";
    EXPECT_EQ(gdi().select(second, *stock), picture);
    EXPECT_TRUE(gdi().delete_object(picture));
    EXPECT_FALSE(gdi().delete_object(picture));

    EXPECT_TRUE(gdi().delete_dc(first));
    EXPECT_TRUE(gdi().delete_dc(second));
    EXPECT_FALSE(gdi().delete_dc(second));
    // The stock bitmap and the system font came with the first memory context and stay.
    EXPECT_EQ(device.graphics().live_count(), before + 2);
}

TEST_F(GraphicsTest, DeletingTheContextReleasesItsBitmap) {
    // Makes and deletes a context first, so that the stock bitmap and the system font are already
    // there when the objects are counted.
    gdi().delete_dc(gdi().create_memory_dc(0));
    std::size_t before = device.graphics().live_count();
    Canvas c = canvas(2, 2);
    EXPECT_FALSE(gdi().delete_object(c.bitmap));
    EXPECT_FALSE(gdi().delete_object(c.dc)) << "a context is deleted with delete_dc";
    // Deleting the context ends the selection, so the bitmap refused two lines above can be
    // deleted now, but it is not deleted along with the context.
    EXPECT_TRUE(gdi().delete_dc(c.dc));
    EXPECT_EQ(gdi().context(c.dc), nullptr);
    EXPECT_TRUE(gdi().delete_object(c.bitmap));
    EXPECT_EQ(gdi().bitmap(c.bitmap), nullptr);
    EXPECT_EQ(device.graphics().live_count(), before);
}

// Contexts are made again from deleted ones: a new context has none of a deleted one's state.
TEST_F(GraphicsTest, AContextMadeAfterOneIsDeletedStartsAsNew) {
    const std::uint32_t fresh = gdi().create_memory_dc(0);
    // A copy of the state, not a pointer to it, so later contexts can be compared with what a new
    // one looked like.
    const device::DeviceContext as_new = *gdi().context(fresh);
    Canvas used = canvas(2, 2);
    device::DeviceContext* state = gdi().context(used.dc);
    // Changes four fields from what a new context has, so that a value left over from this one
    // would be seen in the next.
    state->background = kRaster[0];
    state->text = kRaster[1];
    state->opaque = false;
    state->font = 0;
    // The context goes first, as its bitmap cannot be deleted while selected.
    ASSERT_TRUE(gdi().delete_dc(used.dc));
    ASSERT_TRUE(gdi().delete_object(used.bitmap));

    const std::uint32_t again = gdi().create_memory_dc(0);
    // Even if the context's storage is used again, its handle must be a new one; otherwise an old
    // handle would suddenly draw on somebody else's context.
    ASSERT_NE(again, used.dc) << "a handle is not given out twice";
    EXPECT_EQ(gdi().context(used.dc), nullptr);
    const device::DeviceContext* made = gdi().context(again);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->window, 0u);
    EXPECT_EQ(made->bitmap, as_new.bitmap) << "the stock bitmap";
    EXPECT_EQ(made->font, as_new.font) << "the system font";
    EXPECT_EQ(made->background, as_new.background);
    EXPECT_EQ(made->text, as_new.text);
    EXPECT_TRUE(made->opaque);
    EXPECT_TRUE(gdi().fill(again, {0, 0, 1, 1}, kPaper)) << "draws on the stock bitmap";
    EXPECT_TRUE(gdi().delete_dc(fresh));
    EXPECT_TRUE(gdi().delete_dc(again));
}

TEST_F(GraphicsTest, DrawingOnAContextThatIsGoneFails) {
    Canvas c = canvas(2, 2);
    // The bitmap outlives its context, so its pixels can still be read at the end to show that
    // none of the refused calls drew on it.
    gdi().delete_dc(c.dc);
    EXPECT_FALSE(gdi().fill(c.dc, {0, 0, 1, 1}, kPaper));
    EXPECT_FALSE(gdi().draw_edge(c.dc, {0, 0, 2, 2}, 5, 15));
    EXPECT_FALSE(gdi().draw_focus_rect(c.dc, {0, 0, 2, 2}));
    // Unlike the other calls, draw_text() returns a height, and 0 is its failure.
    EXPECT_EQ(gdi().draw_text(c.dc, u"A", {0, 0, 2, 2}, kCentredLine), 0);
    EXPECT_EQ(pixels(c).pixel(0, 0), kGround);
}

// The system's pictures.

struct PictureCase {
    // What the decoder must report for one bitmap resource of the system's module; the id is the
    // resource's number.
    const char* name;
    std::uint16_t id;
    int width;
    int height;
    int bits_per_pixel;
};

class GraphicsSystemBitmap : public GraphicsTest,
                             public ::testing::WithParamInterface<PictureCase> {};

TEST_P(GraphicsSystemBitmap, DecodesToItsSizeAndDepthOnASilverGround) {
    const PictureCase& test = GetParam();
    std::optional<device::DecodedDib> dib = device::decode_dib(bitmap_data(test.id));
    // Ends the test for a missing or undecodable picture, as the optional is dereferenced from
    // here on.
    ASSERT_TRUE(dib.has_value());
    EXPECT_EQ(dib->pixels.width(), test.width);
    EXPECT_EQ(dib->pixels.height(), test.height);
    EXPECT_EQ(dib->bits_per_pixel, test.bits_per_pixel);
    constexpr Color kSilver{192, 192, 192};
    // The four corners, for a 100 px picture 0 and 99 in both directions. Reading both ends of the
    // rows also shows that the padding of the stored rows was not taken for pixels.
    for (int y : {0, test.height - 1}) {
        for (int x : {0, test.width - 1})
            EXPECT_EQ(dib->pixels.pixel(x, y), kSilver) << "corner " << x << ", " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, GraphicsSystemBitmap,
                         ::testing::Values(PictureCase{"Power", 140, 100, 100, 4},
                                           PictureCase{"Cancel", 141, 32, 32, 4},
                                           PictureCase{"Bluetooth", 142, 64, 64, 4},
                                           PictureCase{"Locked", 143, 32, 32, 4},
                                           PictureCase{"Unlocked", 144, 32, 32, 4},
                                           PictureCase{"Nav", 145, 48, 48, 24}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphicsTest, ATruncatedCompressedOrMalformedPictureDecodesToNothing) {
    std::span<const std::uint8_t> cancel = bitmap_data(141);
    ASSERT_FALSE(cancel.empty());
    EXPECT_FALSE(device::decode_dib(cancel.first(cancel.size() - 1)).has_value());
    // A Windows bitmap header has 40 bytes, so this cuts it one short; the line before leaves the
    // header whole and takes the last byte of the pixels.
    EXPECT_FALSE(device::decode_dib(cancel.first(39)).has_value());
    // A field of the header, at its offset, set to a value the decoder must refuse.
    struct Malformed {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    // The most negative height has no positive counterpart in 32 bits, so it cannot be negated as
    // a top-down height would be. Four bits name 16 colours, one fewer than 17. With four bytes a
    // colour, 0x40000001 colours take 0x100000004 bytes, which wraps to 4 in 32 bits and would
    // pass a plain size check.
    for (Malformed m : {Malformed{"run-length compression", 16, 2},
                        Malformed{"the most negative height", 8, 0x80000000},
                        Malformed{"more colours than 4-bit indices name", 32, 17},
                        Malformed{"a colour count whose size wraps 32 bits", 32, 0x40000001}}) {
        // Each case starts from an intact copy, so the one field it changes is the sole reason for
        // the refusal.
        std::vector<std::uint8_t> picture(cancel.begin(), cancel.end());
        // Writes the value with its lowest byte first, as the header stores it: 17 becomes 0x11,
        // 0, 0, 0.
        for (int i = 0; i < 4; ++i)
            picture[m.at + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(m.value >> (8 * i));
        EXPECT_FALSE(device::decode_dib(picture).has_value()) << m.what;
    }
}

} // namespace
