/*
 * Reads a JSON layout into plain structs, checking types and ranges on the way so that the
 * comparisons can do arithmetic on the boxes without further tests. parse_layout checks the outer
 * shape and names each window by its position, and LayoutReader reads the members of one window.
 * The first fault ends the reading with an exception, so no partial layout is returned.
 */
#include "Layout.h"

#include "PixelInputError.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <fstream>
#include <limits>
#include <sstream>

namespace pixels {

namespace {

// Keeps a reference to the source name, so it must not outlive that string.
class LayoutReader {
public:
    explicit LayoutReader(const std::string& source) : m_source(source) {}

    // `where` and `problem` are joined as they stand, so each problem begins with its own space or
    // colon: "window 2, control 3" and ": \"id\" must be..." make one sentence.
    [[noreturn]] void fail(const std::string& where, const std::string& problem) const {
        throw PixelInputError(m_source + ": " + where + problem);
    }

    LayoutWindow window(const rapidjson::Value& value, const std::string& where) const {
        if (!value.IsObject())
            fail(where, " must be an object");
        LayoutWindow window;
        window.class_name = string(value, "class", where);
        window.text = string(value, "text", where);
        const rapidjson::Value& id = member(value, "id", where);
        // IsUint refuses negative numbers, fractions and values above 32 bits, so GetUint below
        // cannot lose anything.
        if (!id.IsUint())
            fail(where, ": \"id\" must be a whole number from 0");
        window.id = id.GetUint();
        window.window = box(value, "window", where);
        window.client = box(value, "client", where);
        window.enabled = boolean(value, "enabled", where);
        window.focused = boolean(value, "focused", where);
        return window;
    }

private:
    // The reference leads into the parsed document and is good only while that document lives.
    const rapidjson::Value& member(const rapidjson::Value& object, const char* key,
                                   const std::string& where) const {
        auto found = object.FindMember(key);
        if (found == object.MemberEnd())
            fail(where, std::string(" has no \"") + key + "\"");
        return found->value;
    }

    std::string string(const rapidjson::Value& object, const char* key,
                       const std::string& where) const {
        const rapidjson::Value& value = member(object, key, where);
        if (!value.IsString())
            fail(where, std::string(": \"") + key + "\" must be a string");
        // Passing the length keeps text that holds a NUL character whole.
        return {value.GetString(), value.GetStringLength()};
    }

    bool boolean(const rapidjson::Value& object, const char* key, const std::string& where) const {
        const rapidjson::Value& value = member(object, key, where);
        if (!value.IsBool())
            fail(where, std::string(": \"") + key + "\" must be true or false");
        return value.GetBool();
    }

    Box box(const rapidjson::Value& object, const char* key, const std::string& where) const {
        // Far beyond any screen, and small enough that no sum of two overflows.
        constexpr int kLimit = 1 << 20;
        const rapidjson::Value& value = member(object, key, where);
        // Ends in fail and so does not come back, which the code below relies on: the elements are
        // read only once the array is known to have four.
        auto bad = [&] {
            fail(where, std::string(": \"") + key +
                            "\" must be [left, top, right, bottom], whole numbers within " +
                            std::to_string(kLimit) + ", right >= left and bottom >= top");
        };
        if (!value.IsArray() || value.Size() != 4)
            bad();
        int side[4];
        for (rapidjson::SizeType i = 0; i < 4; ++i) {
            // The type test must come first, since GetInt may be called only on a value that fits
            // an int.
            if (!value[i].IsInt() || value[i].GetInt() < -kLimit || value[i].GetInt() > kLimit)
                bad();
            side[i] = value[i].GetInt();
        }
        // Equal sides pass, so an empty box such as [10,10,10,10] is accepted; negative widths and
        // heights are not.
        if (side[2] < side[0] || side[3] < side[1])
            bad();
        return {side[0], side[1], side[2], side[3]};
    }

    const std::string& m_source;
};

} // namespace

std::string box_text(const Box& box) {
    return "[" + std::to_string(box.left) + "," + std::to_string(box.top) + "," +
           std::to_string(box.right) + "," + std::to_string(box.bottom) + "]";
}

std::vector<TopLevelLayout> parse_layout(std::string_view json, const std::string& source) {
    rapidjson::Document document;
    // The length is given because a string_view need not end in a NUL.
    document.Parse(json.data(), json.size());
    if (document.HasParseError())
        throw PixelInputError(source + ": not JSON (at byte " +
                              std::to_string(document.GetErrorOffset()) + ": " +
                              rapidjson::GetParseError_En(document.GetParseError()) + ")");
    LayoutReader reader(source);
    // Size() and the index below may be used only on an array. An empty array passes and gives an
    // empty layout.
    if (!document.IsArray())
        reader.fail("the layout", " must be an array of windows");
    std::vector<TopLevelLayout> layout;
    for (rapidjson::SizeType i = 0; i < document.Size(); ++i) {
        // Messages count from 1, so the first element is "window 1".
        std::string where = "window " + std::to_string(i + 1);
        const rapidjson::Value& top = document[i];
        // The order matters: HasMember needs an object, and the [] lookup needs the member to
        // exist.
        if (!top.IsObject() || !top.HasMember("dialog") || !top.HasMember("controls") ||
            !top["controls"].IsArray())
            reader.fail(where, " must be {\"dialog\": ..., \"controls\": [...]}");
        TopLevelLayout entry;
        entry.dialog = reader.window(top["dialog"], where);
        const rapidjson::Value& controls = top["controls"];
        for (rapidjson::SizeType c = 0; c < controls.Size(); ++c)
            entry.controls.push_back(
                reader.window(controls[c], where + ", control " + std::to_string(c + 1)));
        layout.push_back(std::move(entry));
    }
    return layout;
}

std::vector<TopLevelLayout> read_layout_file(const std::string& path) {
    // Binary mode keeps the byte offset in a parse error true to the file.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw PixelInputError(path + ": cannot open the layout");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw PixelInputError(path + ": reading failed");
    return parse_layout(text.str(), path);
}

} // namespace pixels
