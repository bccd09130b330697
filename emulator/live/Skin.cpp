#include "Skin.h"

#include "ScenarioReader.h"
#include "TomlInputGuard.h"

#include "Picture.h"
#include "PixelInputError.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace emulator {

namespace {

constexpr int kStripHeight = 96;
constexpr int kMostButtons = 64;

// [x, y, width, height] on the face.
device::Rect read_rect(Reader& reader, const toml::table& table, const std::string& key,
                       const Skin& skin) {
    const toml::node* node = reader.any(key);
    if (!node)
        reader.fail_at(table.source(), "a [[button]] needs " + key);
    const toml::array* array = node->as_array();
    std::vector<int> n;
    if (array && array->size() == 4) {
        for (const toml::node& item : *array)
            if (item.is_integer() && item.as_integer()->get() >= 0 &&
                item.as_integer()->get() <= 8192)
                n.push_back(static_cast<int>(item.as_integer()->get()));
    }
    if (n.size() != 4 || n[2] == 0 || n[3] == 0 || n[0] + n[2] > skin.width ||
        n[1] + n[3] > skin.height)
        reader.fail_at(node->source(), "\"" + key + "\" must be [x, y, width, height] inside the " +
                                           std::to_string(skin.width) + " x " +
                                           std::to_string(skin.height) + " picture");
    return {n[0], n[1], n[2], n[3]};
}

SkinButton read_button(const toml::table& table, const std::string& source, const Skin& skin) {
    Reader reader(table, "[[button]]", source);
    SkinButton button;
    button.rect = read_rect(reader, table, "rect", skin);
    button.label = reader.string("label").value_or("");
    auto code = reader.integer("keypad", 0, 0xFFFFFFFFLL);
    std::set<std::string> names;
    for (const NamedKey& key : kDeviceKeys)
        names.insert(key.name);
    auto key = reader.choice("key", names);
    if (code.has_value() == key.has_value())
        reader.fail_at(table.source(), "a [[button]] needs one of keypad (a code) and key");
    if (code)
        button.action = static_cast<std::uint32_t>(*code);
    else
        button.action = find_device_key(*key);
    reader.reject_unknown_keys();
    return button;
}

} // namespace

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
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = path + ": cannot open the skin file";
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (auto fault = find_text_toml_mishandles(text.str())) {
        *error = path + ':' + std::to_string(fault->line) + ':' + std::to_string(fault->column) +
                 ": " + fault->what;
        return std::nullopt;
    }
    try {
        toml::table root = toml::parse(text.str(), path);
        Reader reader(root, "the skin", path);
        Skin skin;
        std::string image = reader.required_string("image");
        std::filesystem::path image_path = std::filesystem::path(path).parent_path() / image;
        pixels::Picture picture;
        try {
            picture = pixels::read_picture_file(image_path.string());
        } catch (const pixels::PixelInputError& failure) {
            reader.fail_at(root.get("image")->source(), failure.what());
        }
        skin.width = picture.width;
        skin.height = picture.height;
        skin.front = device::Bitmap(picture.width, picture.height);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                pixels::Rgb rgb = picture.at(x, y);
                skin.front->set_pixel(x, y, {rgb.r, rgb.g, rgb.b});
            }
        const device::Rect& screen = device::WindowSystem::kScreen;
        const toml::node* at = reader.any("screen");
        const toml::array* corner = at ? at->as_array() : nullptr;
        if (!corner || corner->size() != 2 || !corner->get(0)->is_integer() ||
            !corner->get(1)->is_integer() || corner->get(0)->as_integer()->get() < 0 ||
            corner->get(1)->as_integer()->get() < 0 ||
            corner->get(0)->as_integer()->get() + screen.width > skin.width ||
            corner->get(1)->as_integer()->get() + screen.height > skin.height)
            reader.fail_at(at ? at->source() : root.source(),
                           "\"screen\" must be [x, y], where the 320 x 480 screen's top left "
                           "corner stands in the " +
                               std::to_string(skin.width) + " x " + std::to_string(skin.height) +
                               " picture");
        skin.screen = {static_cast<int>(corner->get(0)->as_integer()->get()),
                       static_cast<int>(corner->get(1)->as_integer()->get())};
        if (reader.has("events"))
            skin.events = read_rect(reader, root, "events", skin);
        for (const toml::table* table : reader.tables("button", kMostButtons, "button"))
            skin.buttons.push_back(read_button(*table, path, skin));
        reader.reject_unknown_keys();
        return skin;
    } catch (const toml::parse_error& failure) {
        std::ostringstream out;
        out << path << ':' << failure.source().begin.line << ':' << failure.source().begin.column
            << ": " << failure.description();
        *error = out.str();
    } catch (const ScenarioFailure& failure) {
        *error = failure.message;
    }
    return std::nullopt;
}

} // namespace emulator
