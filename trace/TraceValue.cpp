/*
 * Builds and reads the traced values that hold text, fields or items. Short text is kept inside
 * the value itself; longer text, fields and items go into a Members object that is allocated on
 * first need. Readers check whether that object exists, and give something empty when the value
 * has no such content.
 */
#include "trace/TraceValue.h"

#include <algorithm>
#include <cstring>

namespace trace {

const char* handle_kind_name(HandleKind kind) {
    switch (kind) {
    case HandleKind::Unknown:
        return "unknown";
    case HandleKind::Invalid:
        return "invalid";
    case HandleKind::Window:
        return "window";
    case HandleKind::Process:
        return "process";
    case HandleKind::Thread:
        return "thread";
    case HandleKind::Event:
        return "event";
    case HandleKind::Snapshot:
        return "snapshot";
    case HandleKind::Module:
        return "module";
    case HandleKind::DeviceContext:
        return "dc";
    case HandleKind::Bitmap:
        return "bitmap";
    case HandleKind::Font:
        return "font";
    case HandleKind::Icon:
        return "icon";
    case HandleKind::GraphicsObject:
        return "gdi object";
    }
    return "unknown";
}

Value::Members::~Members() = default;

Value::Members& Value::members() {
    if (!m_members)
        m_members = std::make_unique<Members>();
    return *m_members;
}

std::string_view Value::text() const {
    // Text in Members comes first, as a long string keeps nothing in the value itself. For a
    // structure or list this text is empty.
    if (m_members)
        return m_members->text;
    if (m_s.type != ValueType::String)
        return {};
    // The character after the short text's space holds its length, so no zero byte is needed.
    // Reading it as unsigned keeps a length above 127 from turning negative.
    return {m_s.bits.chars, static_cast<unsigned char>(m_s.bits.chars[kShortText])};
}

const std::vector<Field>& Value::fields() const {
    // One shared empty list, so that a reference can be returned for a value without members.
    static const std::vector<Field> kNone;
    return m_members ? m_members->fields : kNone;
}

const std::vector<Value>& Value::items() const {
    static const std::vector<Value> kNone;
    return m_members ? m_members->items : kNone;
}

// Most texts of a run are short, and are kept without an allocation of their own.
Value Value::string(std::string text) {
    Value v;
    v.m_s.type = ValueType::String;
    if (text.size() <= kShortText) {
        std::copy(text.begin(), text.end(), v.m_s.bits.chars);
        // For "abc" this stores 3. kShortText must fit in one byte, and the array needs one
        // character more than kShortText.
        v.m_s.bits.chars[kShortText] = static_cast<char>(text.size());
    } else {
        v.members().text = std::move(text);
    }
    return v;
}

Value Value::structure(const char* type, std::vector<Field> fields) {
    Value v;
    v.m_s.type = ValueType::Structure;
    v.m_s.name = type;
    v.members().fields = std::move(fields);
    return v;
}

Value Value::list(std::vector<Value> items) {
    Value v;
    v.m_s.type = ValueType::List;
    v.members().items = std::move(items);
    return v;
}

// The first field of that name, or null; a value without fields gives null too. The pointer leads
// into this value's own list.
const Value* Value::field(std::string_view name) const {
    for (const Field& f : fields()) {
        if (name == f.name)
            return &f.value;
    }
    return nullptr;
}

} // namespace trace
