// The compiled resources as the binary embeds them: which resources there are, and the content of
// each as the dialog, the buttons and the platform read it. Also the resource file parser's
// handling of malformed files.

#include "device/ResourceFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Checks the bytes between two linker symbols in two layers: device::ResourceFile splits them into
// entries, and Reader, Dib and parse_version_node then decode an entry's data independently of
// that parser. The CompiledResources fixture parses the bytes anew for its tests, and data() hands
// a resource's span to the decoders, whose results are compared with literal tables. Dib's pixel
// accessors index without a bounds check, so a test asserts holds_its_rows() before it touches
// pixels. The ResourceFileParse tests instead build small files from bytes, damage or cut them,
// and check the offset that the parser's error names.
extern "C" const std::uint8_t trelvane_res_begin[];
extern "C" const std::uint8_t trelvane_res_end[];

namespace {

namespace ResourceType = device::ResourceType;

// The language expected in three places: on the compiled entries, in the version block's
// translation pair, and in the headers that entry() writes.
constexpr std::uint16_t German = 0x0407;

// The symbols mark the first byte and one past the last, so their addresses alone give the length;
// the arrays have no bound of their own. The span is a view and copies nothing.
std::span<const std::uint8_t> embedded_res() {
    return {trelvane_res_begin, trelvane_res_end};
}

// Reads little-endian fields in order; a read past the end fails the test and yields zeros.
class Reader {
public:
    // Keeps a view, so the bytes must outlive the reader. A start offset lets parse_version_node
    // open a second reader in the middle of a block while alignment still counts from the start of
    // the span.
    explicit Reader(std::span<const std::uint8_t> bytes, std::size_t offset = 0)
        : m_bytes(bytes), m_offset(offset) {}

    // Counted from the start of the span, not from the offset the reader was opened at. Tests
    // compare it with the size of the data to show that nothing is left over.
    std::size_t offset() const { return m_offset; }

    std::uint16_t u16() {
        if (!take(2))
            return 0;
        // take() has already moved the offset on, so the two bytes lie behind it. Bytes 07 04 give
        // 0x0407.
        return static_cast<std::uint16_t>(m_bytes[m_offset - 2] | m_bytes[m_offset - 1] << 8);
    }

    std::uint32_t u32() {
        // The low half is read in a statement of its own because the operands of | have no fixed
        // order of evaluation; two calls in one expression could swap the halves.
        const std::uint32_t low = u16();
        return low | static_cast<std::uint32_t>(u16()) << 16;
    }

    // Reads up to a zero unit and consumes it. At the end of the data without one, the test fails
    // and the units read so far are returned, so the loop ends on bad input too.
    std::u16string string() {
        std::u16string s;
        while (m_offset < m_bytes.size()) {
            const char16_t c = u16();
            if (c == u'\0')
                return s;
            s.push_back(c);
        }
        ADD_FAILURE() << "string without its terminator";
        return s;
    }

    // A length in UTF-16 units comes first and no terminator follows. An empty string is therefore
    // just the two bytes of its zero length, which is how string tables store unused ids.
    std::u16string counted_string() {
        const std::uint16_t length = u16();
        std::u16string s;
        for (std::uint16_t i = 0; i < length; ++i)
            s.push_back(u16());
        return s;
    }

    // Rounds up to the next multiple of 4 and leaves a multiple as it is: 54 becomes 56, 56 stays.
    // The result may lie past the end of the data; take() allows for that.
    void align_to_dword() { m_offset = (m_offset + 3) / 4 * 4; }

private:
    bool take(std::size_t size) {
        // The first test must come before the subtraction: align_to_dword() can leave the offset
        // past the end, and the unsigned difference would then wrap to a huge number and let the
        // read through.
        if (m_offset > m_bytes.size() || m_bytes.size() - m_offset < size) {
            ADD_FAILURE() << "read of " << size << " bytes past the end at offset " << m_offset;
            // Parks the reader at the end, so later reads fail as well and loops that run while
            // data remains come to a stop.
            m_offset = m_bytes.size();
            return false;
        }
        m_offset += size;
        return true;
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_offset;
};

struct Rgb {
    std::uint8_t r{};
    std::uint8_t g{};
    std::uint8_t b{};

    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, Rgb c) {
    // The channels are widened to int because a stream prints a std::uint8_t as a character. gtest
    // uses this operator to show the two colours when a comparison fails.
    return out << "RGB(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}

constexpr Rgb Silver{192, 192, 192};

// In the order of the bitmaps' colour tables: the position is the 4-bit pixel value, and
// PaletteIndex names some of these positions. Entry 7 is the silver that Silver holds as a colour.
constexpr std::array<Rgb, 16> StandardPalette{{{0, 0, 0},
                                               {128, 0, 0},
                                               {0, 128, 0},
                                               {128, 128, 0},
                                               {0, 0, 128},
                                               {128, 0, 128},
                                               {0, 128, 128},
                                               {192, 192, 192},
                                               {128, 128, 128},
                                               {255, 0, 0},
                                               {0, 255, 0},
                                               {255, 255, 0},
                                               {0, 0, 255},
                                               {255, 0, 255},
                                               {0, 255, 255},
                                               {255, 255, 255}}};

namespace PaletteIndex {
constexpr std::uint8_t Black = 0;
constexpr std::uint8_t Navy = 4;
constexpr std::uint8_t Silver = 7;
constexpr std::uint8_t Grey = 8;
constexpr std::uint8_t Red = 9;
constexpr std::uint8_t Yellow = 11;
constexpr std::uint8_t White = 15;
} // namespace PaletteIndex

// A device-independent bitmap: the 40-byte header, the colour table, the bottom-up colour rows
// and, for an icon image, the AND mask rows after them, counted in the header's height.
class Dib {
public:
    // The header does not say whether a mask is there, so the caller must: Follows for icon
    // images, None for bitmaps.
    enum class Mask { None, Follows };

    explicit Dib(std::span<const std::uint8_t> data, Mask mask = Mask::None)
        : m_data(data), m_mask(mask) {
        // The fields are read in the order they are stored, 40 bytes in all. Data that is too
        // short fails the test and leaves the remaining fields zero, which holds_its_rows() then
        // turns down.
        Reader in(data);
        header_size = in.u32();
        width = static_cast<std::int32_t>(in.u32());
        height = static_cast<std::int32_t>(in.u32());
        planes = in.u16();
        bits_per_pixel = in.u16();
        compression = in.u32();
        image_size = in.u32();
        x_pixels_per_metre = static_cast<std::int32_t>(in.u32());
        y_pixels_per_metre = static_cast<std::int32_t>(in.u32());
        colours_used = in.u32();
        colours_important = in.u32();
    }

    // An icon image's height counts colour and mask rows together: 96 in the header of the
    // 48-pixel icon means 48 rows of picture.
    int rows() const { return m_mask == Mask::Follows ? height / 2 : height; }

    // Whether the header is one of a small picture and the data holds the colour table and the
    // rows it describes.
    bool holds_its_rows() const {
        // The cap keeps a corrupt header from leading to enormous sizes in the arithmetic below.
        constexpr int Largest = 256;
        // The order matters: width and rows are known to be positive before the offsets are worked
        // out, since a negative value cast to std::size_t would become huge. The mask rows come
        // last, so their end is the end of all the data needed.
        return header_size == 40 && width > 0 && width <= Largest && rows() > 0 &&
               rows() <= Largest && colours_used <= Largest &&
               mask_offset() + mask_size() <= m_data.size();
    }

    // A colour table entry is four bytes, stored blue, green, red and an unused one, hence the
    // reversed order. There is no bounds check; i must be below colours_used.
    Rgb palette(std::size_t i) const {
        const std::size_t at = header_size + 4 * i;
        return {m_data[at + 2], m_data[at + 1], m_data[at]};
    }

    // For 4-bit pictures: two pixels share a byte, the left one in the high half. With a byte
    // 0x97, an even x gives 9 and the odd x after it gives 7.
    std::uint8_t index(int x, int y) const {
        const std::uint8_t byte = m_data[row_offset(y) + std::size_t(x) / 2];
        return x % 2 == 0 ? byte >> 4 : byte & 0x0F;
    }

    // Takes y from the top of the picture. A depth other than 4 is read as 24 bits, three bytes
    // per pixel in blue, green, red order without a colour table.
    Rgb pixel(int x, int y) const {
        if (bits_per_pixel == 4)
            return palette(index(x, y));
        const std::size_t at = row_offset(y) + 3 * std::size_t(x);
        return {m_data[at + 2], m_data[at + 1], m_data[at]};
    }

    // Reads the AND mask, one bit per pixel with the leftmost in the top bit: x = 10 is bit 0x20
    // of the row's second byte. A set bit means the background shows through. Valid only for a Dib
    // made with Mask::Follows.
    bool transparent(int x, int y) const {
        const std::size_t at =
            mask_offset() + row_size(1) * std::size_t(rows() - 1 - y) + std::size_t(x) / 8;
        return (m_data[at] & (0x80 >> (x % 8))) != 0;
    }

    std::uint32_t header_size{};
    std::int32_t width{};
    std::int32_t height{};
    std::uint16_t planes{};
    std::uint16_t bits_per_pixel{};
    std::uint32_t compression{};
    std::uint32_t image_size{};
    std::int32_t x_pixels_per_metre{};
    std::int32_t y_pixels_per_metre{};
    std::uint32_t colours_used{};
    std::uint32_t colours_important{};

private:
    // Rows are padded to whole 32-bit units. 48 pixels at 24 bits are 1152 bits, 36 units, 144
    // bytes; the same width at 1 bit needs 2 units, 8 bytes, though 6 would hold the bits.
    std::size_t row_size(int bits) const { return (std::size_t(width) * bits + 31) / 32 * 4; }
    std::size_t colour_rows_offset() const { return header_size + 4 * std::size_t(colours_used); }
    std::size_t row_offset(int y) const {
        // Rows are stored from the bottom up, so y = 0 is the last row stored and the bottom row
        // sits right after the colour table.
        return colour_rows_offset() + row_size(bits_per_pixel) * std::size_t(rows() - 1 - y);
    }
    std::size_t mask_offset() const {
        return colour_rows_offset() + row_size(bits_per_pixel) * std::size_t(rows());
    }
    std::size_t mask_size() const {
        return m_mask == Mask::Follows ? row_size(1) * std::size_t(rows()) : 0;
    }

    std::span<const std::uint8_t> m_data;
    Mask m_mask;
};

// Parses the embedded bytes before each test. A fatal failure in SetUp() keeps the test body from
// running, so the bodies may dereference m_file unchecked.
class CompiledResources : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        m_file = device::ResourceFile::parse(embedded_res(), &error);
        ASSERT_TRUE(m_file) << error;
    }

    std::span<const std::uint8_t> data(std::uint16_t type, std::uint16_t id) const {
        // A missing resource is a non-fatal failure, as gtest's ASSERT macros cannot be used in a
        // function that returns a value. The caller gets an empty span, and reading it with Reader
        // gives further failures and zeros, not a crash.
        const device::ResourceEntry* entry = m_file->find(type, id);
        EXPECT_NE(entry, nullptr) << "type " << type << ", id " << id;
        return entry ? entry->data : std::span<const std::uint8_t>{};
    }

    std::optional<device::ResourceFile> m_file;
};

struct ExpectedResource {
    const char* what;
    std::uint16_t type;
    std::uint16_t id;
    std::size_t size;
};

// The sizes follow from the formats. Bitmap 140 is a 40-byte header, 16 colours of 4 bytes and 100
// rows of 52 bytes: 40 + 64 + 5200 = 5304. Icon image 1 has 48 rows of 144 bytes and 48 mask rows
// of 8: 40 + 6912 + 384 = 7336. A picture with new dimensions or depth needs a new size here as
// well as in its own test.
constexpr ExpectedResource SystemResources[]{
    {"dialog IDD_LAUNCHER_DIALOG", ResourceType::Dialog, 102, 316},
    {"bitmap IDB_POWER", ResourceType::Bitmap, 140, 5304},
    {"bitmap IDB_CANCEL", ResourceType::Bitmap, 141, 616},
    {"bitmap IDB_BLUETOOTH", ResourceType::Bitmap, 142, 2152},
    {"bitmap IDB_LOCKED", ResourceType::Bitmap, 143, 616},
    {"bitmap IDB_UNLOCKED", ResourceType::Bitmap, 144, 616},
    {"bitmap IDB_NAV", ResourceType::Bitmap, 145, 6952},
    {"icon group IDR_MAINFRAME", ResourceType::GroupIcon, 128, 34},
    {"icon image 1", ResourceType::Icon, 1, 7336},
    {"icon image 2", ResourceType::Icon, 2, 872},
    {"string table block 9", ResourceType::String, 9, 54},
    {"version block", ResourceType::Version, 1, 844},
};

TEST_F(CompiledResources, HoldEachResourceOnceInGermanWithItsSize) {
    for (const ExpectedResource& expected : SystemResources) {
        SCOPED_TRACE(expected.what);
        // The ordinals are optional values, and an empty one never equals a number, so entries
        // named by a string do not match.
        const auto same = [&](const device::ResourceEntry& e) {
            return e.type.ordinal == expected.type && e.name.ordinal == expected.id;
        };
        // Counting catches a duplicate, which a lookup with find() alone would not reveal.
        EXPECT_EQ(std::count_if(m_file->entries().begin(), m_file->entries().end(), same), 1);
        const device::ResourceEntry* entry = m_file->find(expected.type, expected.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->language, German);
        EXPECT_EQ(entry->data.size(), expected.size);
    }
}

// The reverse of the previous test: it goes from the file to the table, so a resource that was
// added without being listed fails here. Types outside the set are passed over.
TEST_F(CompiledResources, HoldNoOtherResourcesOfTheseKinds) {
    const std::set<std::uint16_t> kinds{ResourceType::Bitmap,    ResourceType::Icon,
                                        ResourceType::Dialog,    ResourceType::String,
                                        ResourceType::GroupIcon, ResourceType::Version};
    for (const device::ResourceEntry& entry : m_file->entries()) {
        // The ordinal may be dereferenced only after is_ordinal() has held; the order of the two
        // conditions ensures it.
        if (!entry.type.is_ordinal() || !kinds.contains(*entry.type.ordinal))
            continue;
        const bool listed = std::any_of(
            std::begin(SystemResources), std::end(SystemResources), [&](const auto& expected) {
                return entry.type.ordinal == expected.type && entry.name.ordinal == expected.id;
            });
        EXPECT_TRUE(listed) << "type " << *entry.type.ordinal << ", name "
                            << (entry.name.is_ordinal() ? std::to_string(*entry.name.ordinal)
                                                        : "a string");
    }
}

struct ExpectedBitmap {
    std::uint16_t id;
    int size;
    int bits_per_pixel;
    // Compared as a whole set, so a colour that is missing fails just as an extra one does.
    std::set<std::uint8_t> inks; // palette indices in use, for the 4-bit ones
};

TEST_F(CompiledResources, BitmapsArePlainDibsOnSilver) {
    const ExpectedBitmap bitmaps[]{
        {140, 100, 4, {PaletteIndex::Red, PaletteIndex::Silver, PaletteIndex::Grey}},
        {141, 32, 4, {PaletteIndex::Silver, PaletteIndex::Red, PaletteIndex::Black}},
        {142,
         64,
         4,
         {PaletteIndex::Silver, PaletteIndex::Navy, PaletteIndex::White, PaletteIndex::Grey}},
        {143, 32, 4, {PaletteIndex::Silver, PaletteIndex::Red, PaletteIndex::Yellow}},
        {144, 32, 4, {PaletteIndex::Silver, PaletteIndex::Navy, PaletteIndex::Yellow}},
        {145, 48, 24, {}},
    };
    for (const ExpectedBitmap& expected : bitmaps) {
        SCOPED_TRACE("bitmap " + std::to_string(expected.id));
        const Dib dib(data(ResourceType::Bitmap, expected.id));
        const bool paletted = expected.bits_per_pixel == 4;
        // The expected row length is worked out here, apart from Dib's own row_size(), to check
        // image_size: 100 pixels at 4 bits are 400 bits, 13 units of 32, 52 bytes.
        const std::uint32_t row = (expected.size * expected.bits_per_pixel + 31) / 32 * 4;
        EXPECT_EQ(dib.header_size, 40u);
        EXPECT_EQ(dib.width, expected.size);
        EXPECT_EQ(dib.height, expected.size) << "bottom-up rows";
        EXPECT_EQ(dib.planes, 1);
        EXPECT_EQ(dib.bits_per_pixel, expected.bits_per_pixel);
        EXPECT_EQ(dib.compression, 0u) << "BI_RGB";
        EXPECT_EQ(dib.image_size, row * expected.size);
        EXPECT_EQ(dib.x_pixels_per_metre, 0);
        EXPECT_EQ(dib.y_pixels_per_metre, 0);
        EXPECT_EQ(dib.colours_used, paletted ? 16u : 0u);
        EXPECT_EQ(dib.colours_important, paletted ? 16u : 0u);
        // Fatal on purpose: the pixel reads below index the data directly and rely on the header
        // being plausible.
        ASSERT_TRUE(dib.holds_its_rows());

        // The corners must be silver in the 24-bit picture too; pixel() hides the difference in
        // depth.
        const int last = expected.size - 1;
        const std::pair<int, int> corners[]{{0, 0}, {last, 0}, {0, last}, {last, last}};
        for (const auto& [x, y] : corners)
            EXPECT_EQ(dib.pixel(x, y), Silver) << "corner " << x << ", " << y;
        // A 24-bit picture has no colour table, so there are neither palette entries nor indices
        // to look at.
        if (!paletted)
            continue;
        for (std::size_t i = 0; i < StandardPalette.size(); ++i)
            EXPECT_EQ(dib.palette(i), StandardPalette[i]) << "palette entry " << i;
        // Gathers the index of each pixel rather than looking at the palette, which lists all 16
        // colours whether or not the picture uses them.
        std::set<std::uint8_t> inks;
        for (int y = 0; y < expected.size; ++y) {
            for (int x = 0; x < expected.size; ++x)
                inks.insert(dib.index(x, y));
        }
        EXPECT_EQ(inks, expected.inks);
    }
}

// Below the shackle, in the body and its keyhole, the two states differ only in the body's colour.
TEST_F(CompiledResources, PadlocksShareBodyAndKeyhole) {
    const Dib locked(data(ResourceType::Bitmap, 143));
    const Dib unlocked(data(ResourceType::Bitmap, 144));
    ASSERT_TRUE(locked.holds_its_rows());
    ASSERT_TRUE(unlocked.holds_its_rows());
    // Rows count from the top, so 16 to 31 are the lower half of the 32-pixel picture.
    for (int y = 16; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const std::uint8_t a = locked.index(x, y);
            const std::uint8_t b = unlocked.index(x, y);
            // Equal pixels are not enough: if both pictures had red or navy at a place, the body
            // would not have changed colour there, and that has to fail.
            const bool same_keyhole_or_ground =
                a == b && a != PaletteIndex::Red && a != PaletteIndex::Navy;
            const bool red_and_navy_body = a == PaletteIndex::Red && b == PaletteIndex::Navy;
            EXPECT_TRUE(same_keyhole_or_ground || red_and_navy_body)
                << "pixel " << x << ", " << y << ": " << int{a} << " and " << int{b};
        }
    }
}

struct ExpectedIconImage {
    int size;
    std::uint32_t image_bytes;
    std::uint16_t id;
    // Count of set mask bits over the whole image; any change to the emblem's outline is likely to
    // alter it.
    int transparent_pixels;
};

TEST_F(CompiledResources, IconGroupOffersTheLargeAndTheSmallEmblem) {
    const ExpectedIconImage images[]{{48, 7336, 1, 627}, {16, 872, 2, 50}};
    // One reader runs through the 6-byte header and then, in the loop, through the 14-byte
    // entries, so the order of images[] must be that of the group and no field may be skipped. 6 +
    // 2 * 14 gives the 34 bytes listed for the group.
    Reader group(data(ResourceType::GroupIcon, 128));
    EXPECT_EQ(group.u16(), 0) << "reserved";
    EXPECT_EQ(group.u16(), 1) << "icon";
    EXPECT_EQ(group.u16(), 2) << "entries";
    for (const ExpectedIconImage& expected : images) {
        SCOPED_TRACE("icon image " + std::to_string(expected.id));
        // Width and height are single bytes read as one little-endian value, which puts the width
        // in the low byte: 48 by 48 reads as 0x3030.
        const std::uint16_t size_and_colours = group.u16();
        EXPECT_EQ(size_and_colours & 0xFF, expected.size) << "width";
        EXPECT_EQ(size_and_colours >> 8, expected.size) << "height";
        EXPECT_EQ(group.u16(), 0) << "colour count and reserved";
        EXPECT_EQ(group.u16(), 1) << "planes";
        EXPECT_EQ(group.u16(), 24) << "bits per pixel";
        EXPECT_EQ(group.u32(), expected.image_bytes);
        EXPECT_EQ(group.u16(), expected.id);

        // The group entry refers to the image by id, and the picture itself is a separate resource
        // of type Icon.
        const Dib image(data(ResourceType::Icon, expected.id), Dib::Mask::Follows);
        EXPECT_EQ(image.header_size, 40u);
        EXPECT_EQ(image.width, expected.size);
        EXPECT_EQ(image.height, 2 * expected.size) << "colour and mask rows";
        EXPECT_EQ(image.planes, 1);
        EXPECT_EQ(image.bits_per_pixel, 24);
        EXPECT_EQ(image.compression, 0u);
        EXPECT_EQ(image.colours_used, 0u);
        ASSERT_TRUE(image.holds_its_rows());
        int transparent = 0;
        for (int y = 0; y < expected.size; ++y) {
            for (int x = 0; x < expected.size; ++x)
                transparent += image.transparent(x, y);
        }
        EXPECT_EQ(transparent, expected.transparent_pixels);
        // The centre must be opaque and the corners clear, which would show a mask read inverted
        // even if the count happened to agree.
        const int middle = expected.size / 2;
        const int last = expected.size - 1;
        EXPECT_FALSE(image.transparent(middle, middle));
        const std::pair<int, int> corners[]{{0, 0}, {last, 0}, {0, last}, {last, last}};
        for (const auto& [x, y] : corners)
            EXPECT_TRUE(image.transparent(x, y)) << "corner " << x << ", " << y;
    }
}

struct ExpectedControl {
    std::uint16_t id;
    std::u16string text;
    std::int16_t x, y, cx, cy;
    std::uint32_t style;
};

TEST_F(CompiledResources, DialogTemplateLaysOutTheFiveButtons) {
    // In the order of the template, not of the position on the dialog: the control at the top,
    // 1003, comes fourth. The reader takes them one after another, so the order is part of what is
    // checked.
    const ExpectedControl controls[]{
        {1000, u"Abbrechen", 9, 132, 106, 21, 0x5001400B},
        {1001, u"Pelorini Starten", 9, 38, 106, 21, 0x5001000B},
        {1002, u"Bluetooth", 9, 69, 106, 21, 0x5801000B},
        {1003, u"Bildschirm sperren", 9, 7, 106, 21, 0x5001000B},
        {1004, u"Ausschalten", 9, 100, 106, 21, 0x5001000B},
    };
    const std::span<const std::uint8_t> dialog = data(ResourceType::Dialog, 102);
    Reader in(dialog);
    EXPECT_EQ(in.u32(), 0x90080240u) << "style";
    EXPECT_EQ(in.u32(), 0x80060000u) << "extended style";
    // The count stands before the position fields, and the loop below relies on it being equal to
    // the length of controls[].
    EXPECT_EQ(in.u16(), std::size(controls));
    EXPECT_EQ(in.u16(), 0) << "x";
    EXPECT_EQ(in.u16(), 0) << "y";
    EXPECT_EQ(in.u16(), 125) << "width";
    EXPECT_EQ(in.u16(), 159) << "height";
    EXPECT_EQ(in.u16(), 0) << "no menu";
    EXPECT_EQ(in.u16(), 0) << "the default dialog class";
    EXPECT_EQ(in.string(), u"") << "caption";
    EXPECT_EQ(in.u16(), 12) << "point size";
    EXPECT_EQ(in.string(), u"MS Sans Serif");
    for (const ExpectedControl& expected : controls) {
        SCOPED_TRACE("control " + std::to_string(expected.id));
        // Each control starts at a multiple of 4 from the start of the template. The header ends
        // at 18 + 4 + 2 + 2 + 28 = 54 bytes, so the first control is at 56. Without this step the
        // padding would be read as part of the style.
        in.align_to_dword();
        EXPECT_EQ(in.u32(), expected.style);
        EXPECT_EQ(in.u32(), 0u) << "extended style";
        EXPECT_EQ(static_cast<std::int16_t>(in.u16()), expected.x);
        EXPECT_EQ(static_cast<std::int16_t>(in.u16()), expected.y);
        EXPECT_EQ(static_cast<std::int16_t>(in.u16()), expected.cx);
        EXPECT_EQ(static_cast<std::int16_t>(in.u16()), expected.cy);
        EXPECT_EQ(in.u16(), expected.id);
        // 0xFFFF in place of a class name says that a 16-bit atom follows instead of a string.
        EXPECT_EQ(in.u16(), 0xFFFF) << "class given as an atom";
        EXPECT_EQ(in.u16(), 0x0080) << "the button class";
        EXPECT_EQ(in.string(), expected.text);
        EXPECT_EQ(in.u16(), 0) << "creation data";
    }
    // The last control ends exactly at the end, so there is no sixth one and no trailing data: it
    // starts at 268 and takes 48 bytes, which makes 316.
    EXPECT_EQ(in.offset(), dialog.size());
}

// One node of a version block: a key, a text or binary value and child nodes.
struct VersionNode {
    std::u16string key;
    std::uint16_t type{}; // 1 for text
    std::span<const std::uint8_t> value;
    std::vector<VersionNode> children;

    // For text values only. Reads up to the terminator; a value without one, an empty value
    // included, fails the test.
    std::u16string text() const {
        Reader in(value);
        return in.string();
    }
};

// Parses the node at the reader's position and, through recursion, its children, then leaves the
// reader at the node's end. The block passed down is always the whole one, never a part, because
// padding is counted from its start. The caller skips the padding between siblings.
VersionNode parse_version_node(std::span<const std::uint8_t> block, Reader& in) {
    const std::size_t start = in.offset();
    const std::uint16_t length = in.u16();
    const std::uint16_t value_length = in.u16();
    VersionNode node;
    // A node of length 0 would leave the reader where it was, and the loop over the children would
    // never end. Moving to the end of the block stops the loops of the callers as well.
    if (length == 0) {
        ADD_FAILURE() << "node of length 0 at offset " << start;
        in = Reader(block, block.size());
        return node;
    }
    node.type = in.u16();
    node.key = in.string();
    in.align_to_dword();
    // The stored length counts UTF-16 units for text but bytes for binary values: 8 means 16 bytes
    // with type 1 and 8 bytes otherwise.
    const std::size_t value_size = node.type == 1 ? 2u * value_length : value_length;
    // The node's length covers its header, value and children. It is clamped to the block so that
    // a length that is too large cannot lead the parser past the data.
    const std::size_t end = std::min(start + length, block.size());
    if (in.offset() + value_size > end) {
        ADD_FAILURE() << "value runs past its node at offset " << start;
        return node;
    }
    node.value = block.subspan(in.offset(), value_size);
    // The children begin at the next multiple of 4 after the value. If that is already at or past
    // the node's end, the loop does not run and the node has no children.
    Reader children(block, in.offset() + value_size);
    children.align_to_dword();
    while (children.offset() < end) {
        node.children.push_back(parse_version_node(block, children));
        children.align_to_dword();
    }
    in = Reader(block, end);
    return node;
}

TEST_F(CompiledResources, VersionBlockReportsVersionAndFileNames) {
    const std::span<const std::uint8_t> block = data(ResourceType::Version, 1);
    Reader in(block);
    const VersionNode root = parse_version_node(block, in);
    EXPECT_EQ(root.key, u"VS_VERSION_INFO");
    // Must hold before the fixed fields are read: 13 values of 4 bytes.
    ASSERT_EQ(root.value.size(), 52u);

    Reader fixed(root.value);
    EXPECT_EQ(fixed.u32(), 0xFEEF04BDu) << "signature";
    EXPECT_EQ(fixed.u32(), 0x00010000u) << "structure version";
    EXPECT_EQ(fixed.u32(), 0x00010000u) << "file version, high";
    EXPECT_EQ(fixed.u32(), 0x00000001u) << "file version, low";
    EXPECT_EQ(fixed.u32(), 0x00010000u) << "product version, high";
    EXPECT_EQ(fixed.u32(), 0x00000001u) << "product version, low";
    EXPECT_EQ(fixed.u32(), 0x3Fu) << "flags mask";
    EXPECT_EQ(fixed.u32(), 0u) << "flags";
    EXPECT_EQ(fixed.u32(), 4u) << "operating system";
    EXPECT_EQ(fixed.u32(), 1u) << "file type";
    EXPECT_EQ(fixed.u32(), 0u) << "file subtype";
    EXPECT_EQ(fixed.u32(), 0u) << "file date, high";
    EXPECT_EQ(fixed.u32(), 0u) << "file date, low";

    // Fatal, as are the other size checks on children in this test, because the elements are
    // indexed right after.
    ASSERT_EQ(root.children.size(), 2u);
    const VersionNode& string_info = root.children[0];
    const VersionNode& var_info = root.children[1];
    EXPECT_EQ(string_info.key, u"StringFileInfo");
    ASSERT_EQ(string_info.children.size(), 1u);
    const VersionNode& table = string_info.children[0];
    // The key spells language and code page in hexadecimal: 0407 is German, and 04e4 is 1252. The
    // Translation value checked at the end holds the same pair as numbers, and the two must agree.
    EXPECT_EQ(table.key, u"040704e4");
    const std::pair<std::u16string, std::u16string> strings[]{
        {u"CompanyName", u"TODO: <Firmenname>"},
        {u"FileDescription", u"TODO: <Dateibeschreibung>"},
        {u"FileVersion", u"1.0.0.1"},
        {u"InternalName", u"Trelvane.exe"},
        {u"LegalCopyright", u"TODO: (c) <Jahreszahl> <Firmenname>. Alle Rechte vorbehalten."},
        {u"OriginalFilename", u"Trelvane.exe"},
        {u"ProductName", u"TODO: <Produktname>"},
        {u"ProductVersion", u"1.0.0.1"},
    };
    ASSERT_EQ(table.children.size(), std::size(strings));
    // Compared by position, so the order of the strings counts as well as their content.
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(table.children[i].key, strings[i].first);
        EXPECT_EQ(table.children[i].type, 1) << "text";
        EXPECT_EQ(table.children[i].text(), strings[i].second);
    }

    EXPECT_EQ(var_info.key, u"VarFileInfo");
    ASSERT_EQ(var_info.children.size(), 1u);
    const VersionNode& translation = var_info.children[0];
    EXPECT_EQ(translation.key, u"Translation");
    Reader pair(translation.value);
    EXPECT_EQ(translation.value.size(), 4u);
    EXPECT_EQ(pair.u16(), German);
    EXPECT_EQ(pair.u16(), 1252) << "code page";
}

TEST_F(CompiledResources, StringTableBlock9HoldsOnlyString129) {
    const std::span<const std::uint8_t> block = data(ResourceType::String, 9);
    Reader in(block);
    // A block holds 16 consecutive strings, and block n starts at id (n - 1) * 16, so block 9
    // covers 128 to 143. Unused ids still take their 2-byte length: 16 * 2 + 11 * 2 for
    // "Ausschalten" is the 54 bytes listed above.
    for (int id = 128; id < 144; ++id)
        EXPECT_EQ(in.counted_string(), id == 129 ? u"Ausschalten" : u"") << "string " << id;
    EXPECT_EQ(in.offset(), block.size());
}

// Building blocks of hand-made resource files.

void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    // Low byte first, as Reader::u16() reads it; the cast drops the high byte.
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put_u16(out, static_cast<std::uint16_t>(value));
    put_u16(out, static_cast<std::uint16_t>(value >> 16));
}

// An ordinal is written as the marker 0xFFFF and the number, 4 bytes in all; a name as its units
// and a zero. The marker is how a parser tells the two apart.
void put_id(std::vector<std::uint8_t>& out, const device::ResourceId& id) {
    if (id.is_ordinal()) {
        put_u16(out, 0xFFFF);
        put_u16(out, *id.ordinal);
        return;
    }
    for (const char16_t c : id.name)
        put_u16(out, c);
    put_u16(out, 0);
}

// One entry with its header and data, padded to a multiple of 4 bytes unless it is the last.
std::vector<std::uint8_t> entry(const device::ResourceId& type, const device::ResourceId& name,
                                std::vector<std::uint8_t> data, bool padded = true) {
    // Type and name are put together first because the header size, which is written before them,
    // depends on their length.
    std::vector<std::uint8_t> names;
    put_id(names, type);
    put_id(names, name);
    // The names start 8 bytes into the header, after the two sizes, and the fixed fields after
    // them must be aligned. Two ordinals take 8 bytes and need no padding; "PICTURE" and "AB" take
    // 16 + 6 = 22, so 2 bytes are added.
    while ((names.size() + 8) % 4 != 0)
        names.push_back(0);
    std::vector<std::uint8_t> out;
    // The size without the padding added at the end, so a reader has to round up by itself to find
    // the next entry.
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    // The header size counts its own two size fields, the padded names and the 16 bytes of fixed
    // fields: 32 for an entry with two ordinals.
    put_u32(out, static_cast<std::uint32_t>(8 + names.size() + 16));
    out.insert(out.end(), names.begin(), names.end());
    put_u32(out, 0);      // data version
    put_u16(out, 0x1030); // memory flags
    put_u16(out, German);
    put_u32(out, 0); // version
    put_u32(out, 0); // characteristics
    out.insert(out.end(), data.begin(), data.end());
    while (padded && out.size() % 4 != 0)
        out.push_back(0);
    return out;
}

// The empty entry that opens a resource file: type and name are ordinal 0 and there is no data, 32
// bytes in all. The parser demands it but does not list it among its entries.
std::vector<std::uint8_t> leading_entry() {
    return entry({0, {}}, {0, {}}, {});
}

std::vector<std::uint8_t> joined(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST(ResourceFileParse, ReadsNamedEntriesAndAnUnpaddedLastEntry) {
    const device::ResourceId type{std::nullopt, u"PICTURE"};
    const device::ResourceId name{std::nullopt, u"AB"};
    const std::vector<std::uint8_t> bytes =
        joined({leading_entry(), entry({ResourceType::Bitmap, {}}, {7, {}}, {1, 2, 3}),
                entry(type, name, {4, 5, 6, 7, 8}, false)});
    std::string error;
    const auto file = device::ResourceFile::parse(bytes, &error);
    ASSERT_TRUE(file) << error;
    // Three entries were written and two are listed, as the leading one is left out.
    ASSERT_EQ(file->entries().size(), 2u);
    const device::ResourceEntry& named = file->entries()[1];
    EXPECT_EQ(named.type, type);
    EXPECT_EQ(named.name, name);
    EXPECT_EQ(named.language, German);
    EXPECT_EQ(named.memory_flags, 0x1030);
    // Copied into a vector for the comparison because std::span has no operator==.
    EXPECT_EQ(std::vector<std::uint8_t>(named.data.begin(), named.data.end()),
              (std::vector<std::uint8_t>{4, 5, 6, 7, 8}));
    ASSERT_NE(file->find(ResourceType::Bitmap, 7), nullptr);
    // Three bytes, not four: the padding does not belong to the data.
    EXPECT_EQ(file->find(ResourceType::Bitmap, 7)->data.size(), 3u);
    EXPECT_EQ(file->find(ResourceType::Bitmap, 8), nullptr);
}

// Overwrites four bytes, low byte first, to damage one header field. Works on its own copy, so the
// good file can serve several cases; at + 3 must lie inside the bytes.
std::vector<std::uint8_t> with_u32(std::vector<std::uint8_t> bytes, std::size_t at,
                                   std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}

std::vector<std::uint8_t> truncated(std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

struct MalformedFile {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error_prefix;
};

TEST(ResourceFileParse, RejectsMalformedFilesWithTheOffsetOfTheFault) {
    const std::vector<std::uint8_t> bitmap = entry({ResourceType::Bitmap, {}}, {140, {}}, {1, 2});
    // The offsets in the cases depend on this layout: the second entry starts at 32, with its data
    // size there and its header size at 36, its names at 40 and its fixed fields at 48. The whole
    // is 68 bytes long.
    const std::vector<std::uint8_t> good = joined({leading_entry(), bitmap});
    // Two offsets need working out. A header size of 16 ends the header at 32 + 16 = 48, just
    // where the fixed fields should begin. A header of 14 bytes holds "NAM" from offset 8 and ends
    // at 14, before the terminator.
    const MalformedFile cases[]{
        {"empty", {}, "offset 0: "},
        {"leading entry cut inside its header", truncated(leading_entry(), 20), "offset 4: "},
        {"second header cut inside its size fields", truncated(good, 32 + 5), "offset 32: "},
        {"data size past the end", with_u32(good, 32, 100), "offset 32: "},
        {"header size past the end", with_u32(good, 36, 1000), "offset 36: "},
        {"header too small for its fixed fields", with_u32(good, 36, 16), "offset 48: "},
        {"type string without its terminator",
         with_u32(entry({std::nullopt, u"NAME"}, {1, {}}, {}), 4, 14), "offset 14: "},
        {"no leading empty entry", bitmap, "offset 0: "},
    };
    for (const MalformedFile& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(device::ResourceFile::parse(c.bytes, &error));
        // Only the offset is fixed by the test; the wording after it may change freely.
        EXPECT_TRUE(error.starts_with(c.error_prefix)) << error;
    }
}

// Cut anywhere, the compiled file either parses to the entries before the cut or is rejected.
TEST(ResourceFileParse, EveryPrefixOfTheCompiledFileParsesOrFails) {
    const std::span<const std::uint8_t> whole = embedded_res();
    std::string error;
    // The complete parse is the reference that the entries of a shorter file are compared with.
    const auto full = device::ResourceFile::parse(whole, &error);
    ASSERT_TRUE(full) << error;
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // A copy of exactly that size, so that any read past its end is a read out of bounds.
        const std::vector<std::uint8_t> prefix(whole.begin(), whole.begin() + size);
        // The same string serves all rounds, so a message from an earlier size must not be taken
        // for one from this.
        error.clear();
        const auto file = device::ResourceFile::parse(prefix, &error);
        // Both outcomes are allowed, as a cut between two entries leaves a well-formed shorter
        // file. A rejection must still name an offset.
        if (!file) {
            EXPECT_TRUE(error.starts_with("offset ")) << "size " << size << ": " << error;
            continue;
        }
        // Fatal because the loop below uses the same index in both lists. A cut file may not yield
        // more entries than the whole one.
        ASSERT_LE(file->entries().size(), full->entries().size());
        for (std::size_t i = 0; i < file->entries().size(); ++i) {
            const device::ResourceEntry& entry = file->entries()[i];
            EXPECT_EQ(entry.type, full->entries()[i].type) << "size " << size;
            EXPECT_EQ(entry.data.size(), full->entries()[i].data.size()) << "size " << size;
        }
    }
}

} // namespace
