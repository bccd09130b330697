/*
 * Builds the face that the window draws and the mouse presses, either from fixed measures or from
 * a TOML skin file. Loading goes from the bounded file text through a check for text the parser
 * mishandles to the parsed table, then to the picture, and last to the rectangles. The picture
 * comes before them because its size becomes the face's size, which each rectangle is checked
 * against. Faults found on the way are thrown through the Reader and turned into the error text in
 * one place, so the helpers have no failure value to return.
 */
#include "Skin.h"

#include "InputFile.h"
#include "ScenarioReader.h"
#include "files/TomlErrorText.h"
#include "files/TomlInputGuard.h"

#include "files/FileError.h"
#include "files/Picture.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace emulator {

namespace {

// The strip's rows add up to this: 8 above the buttons, 28 of buttons, 6 between, 50 of events and
// 4 below.
constexpr int kStripHeight = 96;
// The limit handed to the Reader for the [[button]] tables of one skin.
constexpr int kMostButtons = 64;
// 1 MiB, for the TOML text alone; the picture has its own limit.
constexpr std::uintmax_t kMostSkinFileBytes = 1u << 20;
// A picture of kMostSkinSide x kMostSkinSide in 32-bit BMP, with room for a PNG's extra chunks.
constexpr std::uintmax_t kMostPictureFileBytes = 80u << 20;

// Reads four bytes with the highest first, as PNG stores its numbers. It checks no bounds: the
// caller makes sure that `at + 4` is within the string.
std::uint32_t big_endian_at(const std::string& bytes, std::size_t at) {
    // The step through unsigned char matters where char is signed: 0x89 would otherwise widen to
    // 0xFFFFFF89 and spoil the higher bytes.
    auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    // The bytes 00 00 10 00 give 0x1000, which is 4096.
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// Reads four bytes with the lowest first, as BMP stores its numbers, and keeps the sign: FF FF FF
// FF gives -1. The result is widened to 64 bits so that even the lowest 32-bit value can be
// negated. The caller checks the bounds here too.
std::int64_t little_endian_at(const std::string& bytes, std::size_t at) {
    auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return static_cast<std::int32_t>(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
}

// The picture's size as its header gives it, so that a huge one is refused before it is
// decoded; null when the header is not one of a PNG or a BMP (the decoder says what it is).
std::optional<std::pair<std::int64_t, std::int64_t>> picture_size(const std::string& bytes) {
    static const char png_signature[] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};
    // A PNG opens with 8 bytes of signature, 4 of chunk length and the 4 letters IHDR, then the
    // width at 16 and the height at 20, so 24 bytes are enough. The length is tested first, which
    // keeps the reads after it inside the string.
    if (bytes.size() >= 24 && std::memcmp(bytes.data(), png_signature, 8) == 0 &&
        bytes.compare(12, 4, "IHDR") == 0)
        return std::pair<std::int64_t, std::int64_t>(big_endian_at(bytes, 16),
                                                     big_endian_at(bytes, 20));
    // The width stands at 18 and the height at 22, so 26 bytes are needed. A BMP whose rows run
    // from the top down has a negative height; -480 counts as 480 here.
    if (bytes.size() >= 26 && bytes[0] == 'B' && bytes[1] == 'M') {
        std::int64_t height = little_endian_at(bytes, 22);
        return std::pair<std::int64_t, std::int64_t>(little_endian_at(bytes, 18),
                                                     height < 0 ? -height : height);
    }
    return std::nullopt;
}

// Gets the picture in three steps, each stopping the load at the `image` key's place in the skin
// file: read the file up to its size limit, check the size its header gives, decode it.
files::Picture read_front(Reader& reader, const toml::node& image,
                          const std::filesystem::path& path) {
    std::string error;
    std::optional<std::string> bytes =
        read_input_file(path.string(), kMostPictureFileBytes, "skin picture", &error);
    if (!bytes)
        reader.fail_at(image.source(), error);
    // A side of 4096 passes and 4097 is refused. With no size found the bytes go on to the
    // decoder, which reports what is wrong with them.
    if (auto size = picture_size(*bytes);
        size && (size->first > kMostSkinSide || size->second > kMostSkinSide))
        reader.fail_at(image.source(),
                       path.string() + ": the picture is " + std::to_string(size->first) + " x " +
                           std::to_string(size->second) + " pixels; a skin's picture may be " +
                           "at most " + std::to_string(kMostSkinSide) + " x " +
                           std::to_string(kMostSkinSide));
    // The first two bytes choose the decoder, not the file's extension. Whatever does not start
    // with BM goes to the PNG decoder.
    bool bmp = bytes->size() >= 2 && (*bytes)[0] == 'B' && (*bytes)[1] == 'M';
    std::vector<std::uint8_t> data(bytes->begin(), bytes->end());
    // Lets go of the first copy before decoding, so that a large file is not held twice beside its
    // pixels. `bmp` has to be worked out before this.
    bytes.reset();
    try {
        if (bmp)
            return files::read_bmp(data, path.string());
        return files::read_png(data, path.string());
    } catch (const files::FileError& failure) {
        reader.fail_at(image.source(), failure.what());
    }
}

// [x, y, width, height] on the face.
device::Rect read_rect(Reader& reader, const toml::table& table, const std::string& key,
                       const Skin& skin) {
    const toml::node* node = reader.any(key);
    if (!node)
        reader.fail_at(table.source(), "a [[button]] needs " + key);
    const toml::array* array = node->as_array();
    std::vector<int> n;
    // An item of the wrong type or out of range is left out, so each such fault shows below as a
    // count other than 4.
    if (array && array->size() == 4) {
        for (const toml::node& item : *array)
            if (item.is_integer() && item.as_integer()->get() >= 0 &&
                item.as_integer()->get() <= 8192)
                n.push_back(static_cast<int>(item.as_integer()->get()));
    }
    // The count is tested first, so the indexing never passes the end. No number is above 8192, so
    // a sum is at most 16384 and cannot overflow. On a face 400 wide, x 380 with width 20 just
    // fits and width 21 is refused; an empty rectangle is refused as well.
    if (n.size() != 4 || n[2] == 0 || n[3] == 0 || n[0] + n[2] > skin.width ||
        n[1] + n[3] > skin.height)
        reader.fail_at(node->source(), "\"" + key + "\" must be [x, y, width, height] inside the " +
                                           std::to_string(skin.width) + " x " +
                                           std::to_string(skin.height) + " picture");
    return {n[0], n[1], n[2], n[3]};
}

// Reads one [[button]], whose rectangle must lie on the face, so `skin` needs its width and height
// by now.
SkinButton read_button(const toml::table& table, const std::string& source, const Skin& skin) {
    Reader reader(table, "[[button]]", source);
    SkinButton button;
    button.rect = read_rect(reader, table, "rect", skin);
    button.label = reader.string("label").value_or("");
    auto code = reader.integer("keypad", 0, 0xFFFFFFFFLL);
    // The allowed names come from the table that find_device_key looks in, so the two cannot
    // disagree about which keys there are.
    std::set<std::string> names;
    for (const NamedKey& key : kDeviceKeys)
        names.insert(key.name);
    auto key = reader.choice("key", names);
    // Equal means that both were given or neither was; a button has exactly one action.
    if (code.has_value() == key.has_value())
        reader.fail_at(table.source(), "a [[button]] needs one of keypad (a code) and key");
    if (code)
        button.action = static_cast<std::uint32_t>(*code);
    else
        button.action = find_device_key(*key);
    // Comes last, once each key that a button may have has been asked for.
    reader.reject_unknown_keys();
    return button;
}

} // namespace

// With the 320 x 480 screen the face is 320 x 576. The buttons start at y 488 and cover x 8 to 156
// and 164 to 312, leaving 8 pixels at each side and between them. The events area is 304 x 50 at y
// 522 and ends 4 pixels above the face's bottom. `front` stays empty, which means a plain face.
Skin default_skin() {
    const device::Rect& screen = device::WindowSystem::kScreen;
    Skin skin;
    skin.width = screen.width;
    skin.height = screen.height + kStripHeight;
    skin.screen = {0, 0};
    int top = screen.height + 8;
    skin.buttons.push_back({{8, top, 148, 28}, "Menu (F1)", kMenuCode});
    skin.buttons.push_back({{164, top, 148, 28}, "Back (F2)", kBackCode});
    skin.events = device::Rect{8, top + 34, screen.width - 16, kStripHeight - 8 - 34 - 4};
    return skin;
}

std::optional<Skin> load_skin(const std::string& path, std::string* error) {
    std::optional<std::string> text = read_input_file(path, kMostSkinFileBytes, "skin file", error);
    if (!text)
        return std::nullopt;
    // Has to run before the parse, since it looks for text that the parser itself would not handle
    // properly.
    if (auto fault = files::find_text_toml_mishandles(*text)) {
        *error = path + ':' + std::to_string(fault->line) + ':' + std::to_string(fault->column) +
                 ": " + fault->what;
        return std::nullopt;
    }
    try {
        toml::table root = toml::parse(*text, path);
        Reader reader(root, "the skin", path);
        Skin skin;
        std::string image = reader.required_string("image");
        // The picture's path is taken from the skin file's folder, not the working directory; an
        // absolute path replaces the folder. Dereferencing `root.get` relies on required_string
        // having found the key.
        files::Picture picture = read_front(reader, *root.get("image"),
                                            std::filesystem::path(path).parent_path() / image);
        // Set before the screen, events and buttons are read: their checks use these two.
        skin.width = picture.width;
        skin.height = picture.height;
        skin.front = device::Bitmap(picture.width, picture.height);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                // Only red, green and blue are carried over to the front.
                files::Rgb rgb = picture.at(x, y);
                skin.front->set_pixel(x, y, {rgb.r, rgb.g, rgb.b});
            }
        const device::Rect& screen = device::WindowSystem::kScreen;
        const toml::node* at = reader.any("screen");
        const toml::array* corner = at ? at->as_array() : nullptr;
        // Compared with the room left, not added to: a corner near the integers' end must not
        // come round to a small number.
        auto inside = [&](std::size_t i, int room) {
            // On a picture 400 wide the room is 80, so x 80 passes and 81 does not. A picture
            // smaller than the screen makes the room negative, and then no corner passes.
            const toml::node* n = corner->get(i);
            return n->is_integer() && n->as_integer()->get() >= 0 && n->as_integer()->get() <= room;
        };
        // The order guards `inside`, which uses `corner` and its items without a test of its own.
        if (!corner || corner->size() != 2 || !inside(0, skin.width - screen.width) ||
            !inside(1, skin.height - screen.height))
            reader.fail_at(at ? at->source() : root.source(),
                           "\"screen\" must be [x, y], where the 320 x 480 screen's top left "
                           "corner stands in the " +
                               std::to_string(skin.width) + " x " + std::to_string(skin.height) +
                               " picture");
        skin.screen = {static_cast<int>(corner->get(0)->as_integer()->get()),
                       static_cast<int>(corner->get(1)->as_integer()->get())};
        // Without this key `events` stays null, and the face has no place for the events.
        if (reader.has("events"))
            skin.events = read_rect(reader, root, "events", skin);
        for (const toml::table* table : reader.tables("button", kMostButtons, "button"))
            skin.buttons.push_back(read_button(*table, path, skin));
        reader.reject_unknown_keys();
        return skin;
    } catch (const toml::parse_error& failure) {
        // A syntax error carries its own position, so the FILE:LINE:COLUMN prefix is put together
        // here; a ScenarioFailure's message is used as it is.
        std::ostringstream out;
        out << path << ':' << failure.source().begin.line << ':' << failure.source().begin.column
            << ": " << files::toml_error_text(failure.description());
        *error = out.str();
    } catch (const ScenarioFailure& failure) {
        *error = failure.message;
    }
    return std::nullopt;
}

// A side equal to the limit passes: the default face at scale 8 is 576 x 8 = 4608 high. Scale 0
// makes both products 0, so it gets null for every face.
std::optional<std::string> window_too_large(const Skin& skin, int scale) {
    if (skin.width * scale <= kMostWindowSide && skin.height * scale <= kMostWindowSide)
        return std::nullopt;
    return "--scale " + std::to_string(scale) + " would show the " + std::to_string(skin.width) +
           " x " + std::to_string(skin.height) + " face in a window of " +
           std::to_string(skin.width * scale) + " x " + std::to_string(skin.height * scale) +
           " pixels; a window may be at most " + std::to_string(kMostWindowSide) + " x " +
           std::to_string(kMostWindowSide);
}

} // namespace emulator
