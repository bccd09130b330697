#include "trace/TraceValue.h"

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

Value::Members& Value::members() {
    if (!m_members)
        m_members = std::make_unique<Members>();
    return *m_members;
}

const std::string& Value::text() const {
    static const std::string kNone;
    return m_members ? m_members->text : kNone;
}

const std::vector<Field>& Value::fields() const {
    static const std::vector<Field> kNone;
    return m_members ? m_members->fields : kNone;
}

const std::vector<Value>& Value::items() const {
    static const std::vector<Value> kNone;
    return m_members ? m_members->items : kNone;
}

Value Value::message(std::uint32_t id, std::uint32_t window, std::uint64_t wparam,
                     std::int64_t lparam) {
    Value v;
    v.m_s.type = ValueType::Message;
    v.m_s.bits.message = {id, window, wparam, lparam};
    return v;
}

Value Value::integer(std::int64_t value) {
    Value v;
    v.m_s.type = ValueType::Integer;
    v.m_s.bits.integer = value;
    return v;
}

Value Value::number(std::uint64_t value, Base base) {
    Value v;
    v.m_s.type = ValueType::Unsigned;
    v.m_s.base = base;
    v.m_s.bits.number = value;
    return v;
}

Value Value::boolean(bool value) {
    Value v;
    v.m_s.type = ValueType::Boolean;
    v.m_s.bits.number = value ? 1 : 0;
    return v;
}

Value Value::string(std::string text) {
    Value v;
    v.m_s.type = ValueType::String;
    v.members().text = std::move(text);
    return v;
}

Value Value::handle(std::uint32_t value, HandleKind kind) {
    Value v;
    v.m_s.type = ValueType::Handle;
    v.m_s.kind = kind;
    v.m_s.bits.number = value;
    return v;
}

Value Value::rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    Value v;
    v.m_s.type = ValueType::Rect;
    v.m_s.bits.edges[0] = left;
    v.m_s.bits.edges[1] = top;
    v.m_s.bits.edges[2] = right;
    v.m_s.bits.edges[3] = bottom;
    return v;
}

Value Value::colour(std::uint32_t colorref) {
    Value v;
    v.m_s.type = ValueType::Colour;
    v.m_s.bits.number = colorref;
    return v;
}

Value Value::symbol(const char* name, std::int64_t value) {
    Value v;
    v.m_s.type = ValueType::Symbol;
    v.m_s.name = name;
    v.m_s.bits.integer = value;
    return v;
}

Value Value::pointer(bool present) {
    Value v;
    v.m_s.type = ValueType::Pointer;
    v.m_s.bits.number = present ? 1 : 0;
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

const Value* Value::field(std::string_view name) const {
    for (const Field& f : fields()) {
        if (name == f.name)
            return &f.value;
    }
    return nullptr;
}

} // namespace trace
