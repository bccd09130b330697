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

Value::Members::~Members() = default;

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

Value Value::string(std::string text) {
    Value v;
    v.m_s.type = ValueType::String;
    v.members().text = std::move(text);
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
