/*
 * Runs run_pixel_diff end to end: pictures and layouts are built in memory, written to a temporary
 * directory and compared, then the exit status and the report are checked. The device side is a
 * whole screen with the dialog somewhere on it, while Wine's picture normally starts at the
 * window's own corner, so the layouts are needed to line the two up. A test first builds the Wine
 * side, then alters pictures, layouts or options, and then calls run(), which leaves the report in
 * out and err. The fixture's members outlive a run() within one test, so a loop over cases must
 * set again whatever the previous case changed. The counts, rectangles and colours in the expected
 * reports follow from the drawing constants; changing one means working those out again.
 */
#include "PixelDiff.h"

#include "files/PngWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using namespace files;
using namespace pixels;
namespace fs = std::filesystem;

// These values show up in expected reports: black text on kFace gives "largest channel delta 200",
// and kFrame is the "#808080" of the border line.
constexpr Rgb kBackground{220, 220, 220};
constexpr Rgb kFace{200, 200, 200};
constexpr Rgb kLight{255, 255, 255};
constexpr Rgb kShadow{64, 64, 64};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kFrame{128, 128, 128};

// The dialog's client area: 30x20, with one focused button, 22x12 at (4, 4), drawn as the
// system's button draws itself.
constexpr int kClientWidth = 30;
// 30 x 20 is the 600 pixels of the expected summary "0 of 600 pixels differ".
constexpr int kClientHeight = 20;
constexpr int kButtonX = 4, kButtonY = 4, kButtonWidth = 22, kButtonHeight = 12;
// A pixel of the button's text, in client coordinates: right of the picture (x 6..13).
constexpr int kTextX = 16, kTextY = 9;

// (left, top) is the client origin inside the picture, not on the screen, and the picture must be
// large enough to hold the client area from there. button_shift moves the button with its text and
// leaves the background in place, so the layout has to be given the same shift to describe what
// was drawn.
void draw_client(Picture& picture, int left, int top, int button_shift = 0) {
    for (int y = 0; y < kClientHeight; ++y) {
        for (int x = 0; x < kClientWidth; ++x)
            picture.set(left + x, top + y, kBackground);
    }
    int bx = left + kButtonX + button_shift;
    int by = top + kButtonY;
    for (int y = 0; y < kButtonHeight; ++y) {
        for (int x = 0; x < kButtonWidth; ++x) {
            // The border is 2 px wide. Light wins where light and shadow sides meet, because the
            // colour choice below tests x < 2 || y < 2 first: the corner (0, 11) is light, (21,
            // 11) is shadow.
            bool edge = x < 2 || y < 2 || x >= kButtonWidth - 2 || y >= kButtonHeight - 2;
            bool picture_square = x >= 2 && x < 2 + 8 && y >= 2 && y < 2 + 8;
            // A one-pixel outline 3 px inside the button: x from 3 to 18, y from 3 to 8. The range
            // tests in the second half keep its four lines from running on to the button's border.
            bool focus = (x == 3 || x == kButtonWidth - 4 || y == 3 || y == kButtonHeight - 4) &&
                         x >= 3 && x <= kButtonWidth - 4 && y >= 3 && y <= kButtonHeight - 4;
            // The order decides overlaps: border, then focus dots, then the picture square, then
            // the face. The focus outline is dotted, black only where x + y is odd, so inside the
            // square (4, 3) is black while (3, 3) stays blue.
            Rgb colour = edge                   ? (x < 2 || y < 2 ? kLight : kShadow)
                         : focus && (x + y) % 2 ? kBlack
                         : picture_square       ? kBlue
                                                : kFace;
            picture.set(bx + x, by + y, colour);
        }
    }
    // Two neighbouring black pixels, (16, 9) and (17, 9) without a shift, are the whole text.
    // Drawn last, they lie on plain face colour, clear of the picture square and the focus
    // outline.
    picture.set(left + kTextX + button_shift, top + kTextY, kBlack);
    picture.set(left + kTextX + 1 + button_shift, top + kTextY, kBlack);
}

// Right and bottom are exclusive, as in the report: the single pixel (18, 10) is [18,10,19,11].
std::string rect(int l, int t, int r, int b) {
    return "[" + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," +
           std::to_string(b) + "]";
}

// The strings go in unescaped, so cls and text must hold no quotes or backslashes. window and
// client are expected to be finished JSON arrays, as rect() makes them.
std::string window_json(const std::string& cls, const std::string& text, unsigned id,
                        const std::string& window, const std::string& client, bool focused) {
    return "{\"class\":\"" + cls + "\",\"text\":\"" + text + "\",\"id\":" + std::to_string(id) +
           ",\"window\":" + window + ",\"client\":" + client +
           ",\"enabled\":true,\"focused\":" + (focused ? "true" : "false") + "}";
}

// A dialog whose client area is at (left, top) on the screen, framed by `frame` px.
std::string layout_json(int left, int top, int frame, int button_shift = 0,
                        unsigned button_id = 1000) {
    std::string client = rect(left, top, left + kClientWidth, top + kClientHeight);
    // The frame grows the window outwards and leaves the client rectangle alone: with a 1 px frame
    // at (100, 50) the window is [99,49,131,71] and the client area stays [100,50,130,70].
    std::string window =
        rect(left - frame, top - frame, left + kClientWidth + frame, top + kClientHeight + frame);
    int bx = left + kButtonX + button_shift;
    int by = top + kButtonY;
    std::string button = rect(bx, by, bx + kButtonWidth, by + kButtonHeight);
    // The button has no frame of its own, so its window and client rectangles are the same.
    return "[{\"dialog\":" + window_json("Dialog", "", 0, window, client, false) +
           ",\"controls\":[" + window_json("Button", "Abbrechen", button_id, button, button, true) +
           "]}]\n";
}

enum class Format { Png, Bmp24BottomUp, Bmp32TopDown };

// Builds an uncompressed BMP in memory, so that tests can cut it short or patch its header before
// it is written. bits is 24 or 32; the pixel loop has no form for other depths.
std::string bmp_bytes(const Picture& picture, int bits, bool top_down) {
    // BMP rows are padded to a multiple of 4 bytes: 30 pixels at 24 bits are 90 bytes, stored as
    // 92. At 32 bits the 120 bytes need no padding.
    int stride = (picture.width * bits / 8 + 3) & ~3;
    std::string data;
    auto u16 = [&](int v) {
        data += static_cast<char>(v & 255);
        data += static_cast<char>((v >> 8) & 255);
    };
    // Takes a 64-bit value and keeps its low 32 bits, low byte first, so a negative height comes
    // out in two's complement: -20 is written as EC FF FF FF.
    auto u32 = [&](std::int64_t v) {
        u16(static_cast<int>(v & 0xFFFF));
        u16(static_cast<int>((v >> 16) & 0xFFFF));
    };
    data += "BM";
    u32(54 + stride * picture.height);
    u32(0);
    // The pixels start after a 14-byte file header and a 40-byte info header.
    u32(54);
    u32(40);
    u32(picture.width);
    // The sign of the height gives the row order: negative means that the first row stored is the
    // top one. It must agree with the choice of y in the loop below, or the picture would be read
    // upside down.
    u32(top_down ? -picture.height : picture.height);
    u16(1);
    u16(bits);
    u32(0);
    u32(stride * picture.height);
    u32(0), u32(0), u32(0), u32(0);
    for (int row = 0; row < picture.height; ++row) {
        int y = top_down ? row : picture.height - 1 - row;
        std::string line;
        for (int x = 0; x < picture.width; ++x) {
            Rgb c = picture.at(x, y);
            // BMP stores blue before green before red; a 32-bit pixel gets a fourth byte, left at
            // zero.
            line += static_cast<char>(c.b);
            line += static_cast<char>(c.g);
            line += static_cast<char>(c.r);
            if (bits == 32)
                line += '\0';
        }
        line.resize(static_cast<std::size_t>(stride), '\0');
        data += line;
    }
    return data;
}

// The stream is a temporary that closes at the end of the statement, so the file is complete
// before anything reads it.
void write_bmp(const std::string& path, const Picture& picture, int bits, bool top_down) {
    std::ofstream(path, std::ios::binary) << bmp_bytes(picture, bits, top_down);
}

// Holds both sides of a comparison in memory until run() writes them out. SetUp gives a ready
// device side; the Wine side is empty until a test calls wine_with_frame or fills it itself.
class PixelDiffTest : public testing::Test {
protected:
    void SetUp() override {
        // Named after the test, so tests with different names do not share files.
        m_dir = fs::temp_directory_path() /
                ("pixeldiff-" +
                 std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left; a stale diff.png would break the
        // test that expects none.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // The device: the whole 40x30 screen, the dialog's client area at (2, 3), no frame.
        device = Picture(40, 30, kBlack);
        draw_client(device, 2, 3);
        device_layout = layout_json(2, 3, 0);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Wine's capture of a dialog whose client area is at (100, 50) on its screen.
    void wine_with_frame(int frame, int button_shift = 0) {
        // The picture covers the window alone, so the client area is at (frame, frame) in it
        // although the layout puts it at (100, 50). On the device's side layout and picture
        // coordinates are the same.
        wine = Picture(kClientWidth + 2 * frame, kClientHeight + 2 * frame, kFrame);
        draw_client(wine, frame, frame, button_shift);
        wine_layout = layout_json(100, 50, frame, button_shift);
    }

    std::string file(const std::string& name, const std::string& content) {
        std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Writes the members to files, runs the comparison and returns its exit status. It sets the
    // picture and layout paths itself, but leaves options.known and options.diff_image as the test
    // set them. out and err are replaced on each call.
    int run(Format format = Format::Bmp24BottomUp) {
        options.device_picture = (m_dir / "device.png").string();
        write_png_file(options.device_picture, device);
        options.device_layout = file("device.layout.json", device_layout);
        switch (format) {
        case Format::Png:
            options.wine_picture = (m_dir / "wine.png").string();
            write_png_file(options.wine_picture, wine);
            break;
        case Format::Bmp24BottomUp:
        case Format::Bmp32TopDown:
            options.wine_picture = (m_dir / "wine.bmp").string();
            write_bmp(options.wine_picture, wine, format == Format::Bmp24BottomUp ? 24 : 32,
                      format == Format::Bmp32TopDown);
            break;
        }
        // Must come after the switch: with the default format it overwrites the good wine.bmp just
        // written, and it points the options at the replaced bytes whatever the format was.
        if (wine_picture_override)
            options.wine_picture = file("wine.bmp", *wine_picture_override);
        options.wine_layout = file("wine.layout.json", wine_layout);
        std::ostringstream out_stream, err_stream;
        int status = run_pixel_diff(options, out_stream, err_stream);
        out = out_stream.str();
        err = err_stream.str();
        return status;
    }

    // The report's lines of regions, without the summary.
    std::vector<std::string> region_lines() const {
        // A line counts as summary if it contains "regions compared". That also drops "no regions
        // compared", which is why the test for missing windows checks out itself.
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            if (line.find("regions compared") == std::string::npos)
                lines.push_back(line);
        }
        return lines;
    }

    fs::path m_dir;
    Picture device, wine;
    std::string device_layout, wine_layout;
    // When set, these raw bytes are written in place of the drawn Wine picture; it stays set for
    // later runs until it is assigned again.
    std::optional<std::string> wine_picture_override;
    PixelDiffOptions options;
    std::string out, err;
};

TEST_F(PixelDiffTest, TheSameDialogAgreesInEveryPictureFormat) {
    wine_with_frame(0);
    // One drawing, three encodings: any slip in row order, padding or channel order would show up
    // as differing pixels.
    for (Format format : {Format::Png, Format::Bmp24BottomUp, Format::Bmp32TopDown}) {
        EXPECT_EQ(run(format), kExitSame) << out << err;
        EXPECT_TRUE(region_lines().empty()) << out;
        EXPECT_NE(out.find("0 of 600 pixels differ"), std::string::npos) << out;
    }
}

TEST_F(PixelDiffTest, AChangedTextPixelIsThatButtonsTextOnly) {
    wine_with_frame(0);
    // A third black pixel, diagonally next to the drawn text, on Wine alone. The report counts 1
    // of 3 because two text pixels are shared and one is new.
    wine.set(kTextX + 2, kTextY + 1, kBlack);
    EXPECT_EQ(run(), kExitDiffer);
    EXPECT_EQ(region_lines(), std::vector<std::string>{"text, control 1000 \"Abbrechen\": 1 of 3 "
                                                       "pixels differ, largest channel delta 200, "
                                                       "within [18,10,19,11]"});
}

// Wine's 1-px frame around the same client area: the dialog is aligned on the client
// origin, so nothing but the frame differs, and the frame has nothing to be compared with.
TEST_F(PixelDiffTest, WinesFrameIsTheBorderAlone) {
    wine_with_frame(1);
    options.diff_image = (m_dir / "diff.png").string();
    EXPECT_EQ(run(), kExitDiffer);
    ASSERT_EQ(region_lines().size(), 1u) << out;
    // The window is 32 x 22 = 704 pixels, and without the 600 of the client area 104 remain.
    // Positions are counted from the client origin, hence the -1 at the left and top.
    EXPECT_EQ(region_lines()[0],
              "border: 104 of 104 pixels differ (104 with nothing at their place on the other "
              "side), within [-1,-1,31,21]; the frame is 0,0,0,0 px on the device, 1,1,1,1 px on "
              "Wine (left, top, right, bottom); Wine's frame: #808080 x104");
    Picture image = read_picture_file(options.diff_image);
    // Three panels of 32 px with two gaps of 4 px make 104 px; the third panel, checked below,
    // starts at x = 72.
    EXPECT_EQ(image.width, 3 * 32 + 8);
    EXPECT_EQ(image.height, 22);
    EXPECT_EQ(image.at(2 * (32 + 4), 0), (Rgb{255, 0, 0})); // the frame's corner, in red
}

TEST_F(PixelDiffTest, AMovedButtonIsAGeometryDifferenceAndThePixelsStillCompare) {
    // Shifts both the drawn button and its rectangle in Wine's layout by 1 px, so the move is seen
    // in the layout as well as in the pixels.
    wine_with_frame(0, 1);
    EXPECT_EQ(run(), kExitDiffer);
    std::vector<std::string> lines = region_lines();
    ASSERT_FALSE(lines.empty());
    // The geometry line comes first, with rectangles relative to the client origin, so the
    // different screen positions of the two dialogs do not count as a move.
    EXPECT_EQ(lines[0], "geometry, control 1000 \"Abbrechen\": at [4,4,26,16] on the device, "
                        "[5,4,27,16] on Wine");
    EXPECT_GT(lines.size(), 1u) << out;
    EXPECT_NE(out.find("edge, control 1000"), std::string::npos) << out;
}

TEST_F(PixelDiffTest, KnownRegionsDoNotFail) {
    // With a 1 px frame the border is the only difference. A rule for the whole region excuses it;
    // one narrowed to control 1000 does not, as the frame belongs to the dialog, and neither does
    // one for the text.
    struct Case {
        const char* rules;
        int expected;
    } cases[] = {
        {"[[known]]\nid = \"frame\"\nregion = \"border\"\nreason = \"Wine frames it\"\n"
         "source = \"s\"\n",
         kExitSame},
        {"[[known]]\nid = \"frame\"\nregion = \"border\"\ncontrol = 1000\nreason = \"r\"\n"
         "source = \"s\"\n",
         kExitDiffer},
        {"[[known]]\nid = \"text\"\nregion = \"text\"\nreason = \"r\"\nsource = \"s\"\n",
         kExitDiffer},
    };
    wine_with_frame(1);
    for (const Case& c : cases) {
        options.known = file("known.toml", c.rules);
        EXPECT_EQ(run(), c.expected) << c.rules << out << err;
        // The second rule has the id "frame" too, so this also checks that a rule which does not
        // match leaves no mark in the report.
        EXPECT_EQ(out.find("[known: frame]") != std::string::npos, c.expected == kExitSame) << out;
    }
}

// A wider dialog for the text: 60x28, one button 52x20 at (4, 4) with a label in a 3x5 font,
// right of the picture square (x 6..21).
constexpr int kWideWidth = 60, kWideHeight = 28, kWideButtonWidth = 52, kWideButtonHeight = 20;
// The label covers x 26..40 and y 10..14. That leaves room to move it by the few pixels the cases
// ask for while it stays on plain face colour, off the square and the focus outline.
constexpr int kLabelX = 26, kLabelY = 10;

// Rows from top to bottom, '#' for ink. L has 7 ink pixels, O 12, C 9 and K 9, so "LOCK" has the
// 37 that the report is expected to name. A letter not listed makes at() throw.
const std::map<char, std::array<const char*, 5>> kGlyphs = {
    {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'O', {"###", "#.#", "#.#", "#.#", "###"}},
    {'C', {"###", "#..", "#..", "#..", "###"}},
    {'K', {"#.#", "##.", "#..", "##.", "#.#"}},
};

// The defaults are the device's label; a case names only what Wine draws differently.
struct Label {
    std::string text = "LOCK";
    Rgb colour = kBlack;
    int dx = 0, dy = 0;  // where it stands, from the device's place
    int drift_from = -1; // the glyphs from this one stand a pixel further right
    bool anti_aliased = false;
};

// Like draw_client, but for the wide dialog and with a real label, drawn last so that its ink lies
// over the finished button.
void draw_wide(Picture& picture, int left, int top, const Label& label) {
    for (int y = 0; y < kWideHeight; ++y) {
        for (int x = 0; x < kWideWidth; ++x)
            picture.set(left + x, top + y, kBackground);
    }
    int bx = left + kButtonX, by = top + kButtonY;
    for (int y = 0; y < kWideButtonHeight; ++y) {
        for (int x = 0; x < kWideButtonWidth; ++x) {
            bool edge = x < 2 || y < 2 || x >= kWideButtonWidth - 2 || y >= kWideButtonHeight - 2;
            // The square is as high as the button inside its border: 16 x 16, from 2 to 17 both
            // ways.
            bool square =
                x >= 2 && x < kWideButtonHeight - 2 && y >= 2 && y < kWideButtonHeight - 2;
            bool focus =
                (x == 3 || x == kWideButtonWidth - 4 || y == 3 || y == kWideButtonHeight - 4) &&
                x >= 3 && x <= kWideButtonWidth - 4 && y >= 3 && y <= kWideButtonHeight - 4;
            Rgb colour = edge                   ? (x < 2 || y < 2 ? kLight : kShadow)
                         : focus && (x + y) % 2 ? kBlack
                         : square               ? kBlue
                                                : kFace;
            picture.set(bx + x, by + y, colour);
        }
    }
    for (std::size_t i = 0; i < label.text.size(); ++i) {
        // Glyphs are 3 px wide and set 4 px apart. With drift_from = 2, L and O keep their places
        // while C and K stand 1 px further right, so no single shift fits the whole label.
        int gx = left + kLabelX + label.dx + 4 * static_cast<int>(i) +
                 (label.drift_from >= 0 && static_cast<int>(i) >= label.drift_from ? 1 : 0);
        int gy = top + kLabelY + label.dy;
        const auto& rows = kGlyphs.at(label.text[i]);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 3; ++x) {
                if (rows[static_cast<std::size_t>(y)][x] != '#')
                    continue;
                picture.set(gx + x, gy + y, label.colour);
                // The grey goes only on bare face colour, so it never covers ink already drawn.
                // Inside a run of ink the next pixel paints over it, which leaves grey only at the
                // right end of a run.
                if (label.anti_aliased && picture.at(gx + x + 1, gy + y) == kFace)
                    picture.set(gx + x + 1, gy + y, Rgb{150, 150, 150});
            }
        }
    }
}

std::string wide_layout_json(int left, int top) {
    std::string client = rect(left, top, left + kWideWidth, top + kWideHeight);
    int bx = left + kButtonX, by = top + kButtonY;
    std::string button = rect(bx, by, bx + kWideButtonWidth, by + kWideButtonHeight);
    // The layout says "Sperren" while the picture says "LOCK": the report takes the control's name
    // from the layout, and the label itself is judged by its pixels.
    return "[{\"dialog\":" + window_json("Dialog", "", 0, client, client, false) +
           ",\"controls\":[" + window_json("Button", "Sperren", 1003, button, button, true) +
           "]}]\n";
}

const char* const kAlignedText = "[[aligned]]\nid = \"text-placement\"\nreason = \"r\"\n"
                                 "source = \"s\"\nregion = \"text\"\nshift = 2\n";

class TextTest : public PixelDiffTest {
protected:
    // Replaces the small device dialog from SetUp, draws the standard label there and wine_label
    // on Wine's side, and installs the alignment rule. Call it before run(); a test that wants no
    // rule clears options.known in between.
    void compare(const Label& wine_label) {
        device = Picture(70, 40, kBlack);
        draw_wide(device, 2, 3, Label{});
        device_layout = wide_layout_json(2, 3);
        wine = Picture(kWideWidth, kWideHeight, kFrame);
        draw_wide(wine, 0, 0, wine_label);
        wine_layout = wide_layout_json(100, 50);
        options.known = file("known.toml", kAlignedText);
    }
};

// Once aligned within the placement difference, the same label agrees wherever each side
// puts it; another label, another colour or no label at all is found.
TEST_F(TextTest, TheTextIsComparedByItsInkOnceAligned) {
    // The accepted cases stay within the rule's 2 px, with the last glyphs at most 1 px off.
    // "LOOK" has the same length as "LOCK", but its second O adds a right-hand column that C
    // lacks; 3 px down is beyond the allowed shift.
    struct Case {
        const char* what;
        Label wine;
        int expected;
        const char* note; // in the report, when it differs
    } cases[] = {
        {"the same place", {}, kExitSame, ""},
        {"1 px to the right", {.dx = 1}, kExitSame, ""},
        {"2 px left, 1 px down", {.dx = -2, .dy = 1}, kExitSame, ""},
        {"2 px up, the last glyphs 1 px further", {.dy = -2, .drift_from = 2}, kExitSame, ""},
        {"anti-aliased edges", {.anti_aliased = true}, kExitSame, ""},
        {"another label", {.text = "LOOK"}, kExitDiffer, "have no ink near them"},
        {"another colour",
         {.colour = {128, 128, 128}},
         kExitDiffer,
         "the text is #000000 on the device, #808080 on Wine"},
        {"no label", {.text = ""}, kExitDiffer, "37 ink pixels (of 37 on the device, 0 on Wine)"},
        {"3 px down", {.dy = 3}, kExitDiffer, "have no ink near them"},
    };
    for (const Case& c : cases) {
        compare(c.wine);
        EXPECT_EQ(run(), c.expected) << c.what << "\n" << out << err;
        // When the sides agree there is no region line to look at, so the note is left empty.
        if (c.expected == kExitSame)
            continue;
        std::vector<std::string> lines = region_lines();
        ASSERT_EQ(lines.size(), 1u) << c.what << "\n" << out;
        // rfind with position 0 matches only at the start of the line.
        EXPECT_EQ(lines[0].rfind("text, control 1003 \"Sperren\": ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.note), std::string::npos) << c.what << "\n" << lines[0];
    }
    // out still holds the report of the last case, one that differs: the summary names the rule
    // even when the text fails under it.
    EXPECT_NE(out.find("the text compared by its ink, aligned within 2 px [text-placement]"),
              std::string::npos)
        << out;
}

// Without the rule the text is compared pixel by pixel: a pixel apart is a difference.
TEST_F(TextTest, WithoutTheRuleAPixelApartDiffers) {
    compare({.dx = 1});
    // An empty path means that no rules are loaded, so the label that passes above with the same 1
    // px shift must now be reported.
    options.known.clear();
    EXPECT_EQ(run(), kExitDiffer);
    ASSERT_EQ(region_lines().size(), 1u) << out;
    EXPECT_EQ(region_lines()[0].rfind("text, control 1003", 0), 0u) << out;
}

// Where the system shows no window the picture holds only the world's: neither side showing
// one agrees, one side alone showing one is a difference; nothing is aligned or compared.
TEST_F(PixelDiffTest, APictureWithoutTheSystemsWindowOnASide) {
    struct Case {
        const char* what;
        bool device_shows, wine_shows;
        int expected;
        const char* line;
    } cases[] = {
        {"neither", false, false, kExitSame,
         "no window of the system on either side: nothing of the system's to compare (the rest "
         "of the picture is the world's); no regions compared"},
        {"the device alone", true, false, kExitDiffer,
         "windows: the system shows 1 window on the device (the front one of class \"Dialog\"), "
         "none on Wine; no regions compared"},
        {"Wine alone", false, true, kExitDiffer,
         "windows: the system shows 1 window on Wine (the front one of class \"Dialog\"), none "
         "on the device; no regions compared"},
    };
    for (const Case& c : cases) {
        wine_with_frame(0);
        // wine_with_frame does not touch the device side, so its layout is set again for each
        // case; the empty list "[]" stands for no window.
        device_layout = c.device_shows ? layout_json(2, 3, 0) : "[]";
        if (!c.wine_shows) {
            wine = Picture(40, 30, kFrame); // the whole screen, as World takes it then
            wine_layout = "[]";
        }
        options.diff_image = (m_dir / "diff.png").string();
        EXPECT_EQ(run(), c.expected) << c.what << "\n" << out << err;
        // The whole output is compared: one line and nothing else, so no region or geometry line
        // may slip in.
        EXPECT_EQ(out, std::string(c.line) + "\n") << c.what;
        // A path for the diff image was given, yet no image may be written when there is nothing
        // to align.
        EXPECT_FALSE(fs::exists(options.diff_image)) << c.what;
    }
}

TEST_F(PixelDiffTest, BadInputIsNamedAndExits2) {
    // Each case spoils one input and leaves the others good; an empty string or nullopt means
    // "keep the good one". The numbers in the messages for the rules are line and column: 3:10 is
    // the opening quote of the value in the third line.
    struct Case {
        const char* what;
        std::optional<std::string> wine_picture;
        std::string wine_layout;
        std::string known;
        const char* expected; // after the file's name
    } cases[] = {
        {"a cut BMP", bmp_bytes(Picture(30, 20), 24, false).substr(0, 100), "", "",
         "the BMP is cut short"},
        {"not a picture", "GIF89a", "", "", "neither a PNG nor a BMP"},
        {"not JSON", std::nullopt, "[{\"dialog\":", "", "not JSON"},
        {"a rectangle upside down", std::nullopt,
         "[{\"dialog\":" + window_json("D", "", 0, rect(0, 0, 30, 20), rect(0, 20, 30, 0), false) +
             ",\"controls\":[]}]",
         "", "\"client\" must be [left, top, right, bottom]"},
        {"a region unknown", std::nullopt, "",
         "[[known]]\nid = \"x\"\nregion = \"frame\"\nreason = \"r\"\nsource = \"s\"\n",
         "3:10: \"region\" must be one of"},
        {"no source", std::nullopt, "",
         "[[known]]\nid = \"x\"\nregion = \"text\"\nreason = \"r\"\n",
         "1:1: a [[known]] entry needs \"source\""},
        {"an aligned region other than the text", std::nullopt, "",
         "[[aligned]]\nid = \"x\"\nreason = \"r\"\nsource = \"s\"\nregion = \"edge\"\nshift = 2\n",
         "5:10: an [[aligned]] entry is for the region \"text\" only"},
        {"a shift too large", std::nullopt, "",
         "[[aligned]]\nid = \"x\"\nreason = \"r\"\nsource = \"s\"\nregion = \"text\"\nshift = 9\n",
         "6:9: \"shift\" must be a number of pixels from 0 to 4"},
    };
    for (const Case& c : cases) {
        wine_with_frame(0);
        // Assigned in every round, nullopt included, so that the broken picture of an earlier case
        // does not carry over; the layout and the rules are reset for the same reason.
        wine_picture_override = c.wine_picture;
        if (!c.wine_layout.empty())
            wine_layout = c.wine_layout;
        options.known = c.known.empty() ? "" : file("known.toml", c.known);
        EXPECT_EQ(run(), kExitBadInput) << c.what << out;
        // Read after run(), because run() sets the picture and layout paths. It picks the one file
        // that the case spoiled, and the message must start from that name.
        std::string named = c.wine_picture           ? options.wine_picture
                            : !c.wine_layout.empty() ? options.wine_layout
                                                     : options.known;
        EXPECT_NE(err.find(named + ":"), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.what << ": " << err;
    }
}

TEST_F(PixelDiffTest, AnEightBitBmpIsRefused) {
    wine_with_frame(0);
    std::string bytes = bmp_bytes(wine, 24, false);
    // Byte 28 is the low byte of the bits-per-pixel field: 14 bytes of file header, then 4 each
    // for size, width and height and 2 for planes. The high byte is already 0, so the field now
    // reads 8.
    bytes[28] = 8;
    wine_picture_override = bytes;
    EXPECT_EQ(run(), kExitBadInput);
    EXPECT_NE(err.find("wine.bmp: the BMP has 8 bits per pixel"), std::string::npos) << err;
}

} // namespace
