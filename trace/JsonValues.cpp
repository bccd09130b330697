/*
 * Writes traced values as JSON through a streaming writer. write_value picks the JSON form from
 * the value's type and calls itself for the members of structures, messages and lists, while
 * write_fields wraps a run of fields in an object of its own. Each function writes one whole JSON
 * value, so the caller must have written the key or opened the array it belongs to. Traced text
 * goes through write_string, but field and symbol names are written as they stand and must already
 * be valid UTF-8.
 */
#include "trace/JsonValues.h"

#include "trace/Utf8.h"

#include "trace/MessageNames.h"

namespace trace {

using trace::Value;
using trace::ValueType;

void write_string(JsonWriter& json, std::string_view text) {
    // Well-formed text is written straight from the view; only other text pays for a repaired
    // copy. The length is passed each time, so a zero byte inside the text does not cut it short.
    if (is_well_formed_utf8(text)) {
        json.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
        return;
    }
    std::string valid = well_formed_utf8(text);
    json.String(valid.data(), static_cast<rapidjson::SizeType>(valid.size()));
}

void write_fields(JsonWriter& json, std::span<const trace::Field> fields) {
    json.StartObject();
    for (const trace::Field& field : fields) {
        json.Key(field.name);
        write_value(json, field.value);
    }
    json.EndObject();
}

void write_value(JsonWriter& json, const Value& value) {
    switch (value.type()) {
    case ValueType::None:
        json.Null();
        break;
    case ValueType::Integer:
        json.Int64(value.as_integer());
        break;
    case ValueType::Unsigned:
        json.Uint64(value.as_unsigned());
        break;
    case ValueType::Boolean:
        json.Bool(value.as_boolean());
        break;
    case ValueType::String:
        write_string(json, value.text());
        break;
    case ValueType::Handle:
        json.StartObject();
        json.Key("handle");
        json.Uint(value.as_handle());
        json.Key("kind");
        json.String(trace::handle_kind_name(value.handle_kind()));
        json.EndObject();
        break;
    case ValueType::Rect:
        json.StartObject();
        json.Key("left");
        json.Int(value.left());
        json.Key("top");
        json.Int(value.top());
        json.Key("right");
        json.Int(value.right());
        json.Key("bottom");
        json.Int(value.bottom());
        json.EndObject();
        break;
    case ValueType::Colour:
        json.StartObject();
        json.Key("r");
        // Red is the lowest byte: 0x00FF8040 gives r 64, g 128 and b 255.
        json.Uint(value.as_colour() & 0xFF);
        json.Key("g");
        json.Uint((value.as_colour() >> 8) & 0xFF);
        json.Key("b");
        json.Uint((value.as_colour() >> 16) & 0xFF);
        json.EndObject();
        break;
    case ValueType::Symbol:
        json.StartObject();
        json.Key("symbol");
        json.String(value.name());
        json.Key("value");
        json.Int64(value.as_integer());
        json.EndObject();
        break;
    case ValueType::Pointer:
        // Only whether the pointer was set is told, not its address: null, or an object with
        // "pointer" true.
        if (value.is_present()) {
            json.StartObject();
            json.Key("pointer");
            json.Bool(true);
            json.EndObject();
        } else {
            json.Null();
        }
        break;
    case ValueType::Structure:
        json.StartObject();
        json.Key("struct");
        json.String(value.name() ? value.name() : "");
        // The fields stand beside "struct" in the same object, not in an object of their own, so
        // none may itself be called "struct".
        for (const trace::Field& field : value.fields()) {
            json.Key(field.name);
            write_value(json, field.value);
        }
        json.EndObject();
        break;
    case ValueType::Message:
        json.StartObject();
        json.Key("struct");
        json.String("MSG");
        // The message is decoded here, when it is written, and message_fields does not follow its
        // pointers.
        for (const trace::Field& field : message_fields(value.as_message())) {
            json.Key(field.name);
            write_value(json, field.value);
        }
        json.EndObject();
        break;
    case ValueType::List:
        json.StartArray();
        for (const Value& item : value.items())
            write_value(json, item);
        json.EndArray();
        break;
    }
}

} // namespace trace
