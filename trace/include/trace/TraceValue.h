#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace trace {

enum class ValueType : std::uint8_t {
    None,      // nothing: a call that returns no value
    Integer,   // signed
    Unsigned,  // with the base it is shown in
    Boolean,   // the platform's BOOL
    String,    // UTF-8
    Handle,    // with the kind of object it names
    Rect,      // edges: left, top, right, bottom
    Colour,    // a COLORREF
    Symbol,    // a named constant (SW_HIDE, WAIT_TIMEOUT, ...) with its value
    Pointer,   // an address the trace does not follow: only whether it is NULL
    Structure, // named fields
    List,      // values in order
    Message,   // a window message as it stands in a MSG: id, window, wParam, lParam
};

enum class Base : std::uint8_t { Decimal, Hex8, Hex2 };

// What a handle value names, as far as the caller's type or the object tables tell.
enum class HandleKind : std::uint8_t {
    Unknown,
    Invalid, // INVALID_HANDLE_VALUE
    Window,
    Process,
    Thread,
    Event,
    Snapshot,
    Module,
    DeviceContext,
    Bitmap,
    Font,
    Icon,
    GraphicsObject,
};

const char* handle_kind_name(HandleKind kind);

struct Field;

// A window message as a value; readers decode its parameters.
struct MessageBits {
    std::uint32_t id;
    std::uint32_t window;
    std::uint64_t wparam;
    std::int64_t lparam;
};

// One typed value of the trace: an argument, a result, a field of a structure or a fact
// of a world event. Scalars live in the value itself, so that recording them allocates
// nothing; text and members are held apart.
class Value {
public:
    Value() = default;
    Value(const Value& other);
    Value& operator=(const Value& other);
    Value(Value&& other) noexcept : m_members(std::move(other.m_members)) {
        copy_scalars(m_s, other.m_s);
    }
    Value& operator=(Value&& other) noexcept {
        copy_scalars(m_s, other.m_s);
        m_members = std::move(other.m_members);
        return *this;
    }
    ~Value() = default;

    static Value integer(std::int64_t value);
    static Value number(std::uint64_t value, Base base = Base::Decimal);
    static Value boolean(bool value);
    static Value string(std::string text);
    static Value handle(std::uint32_t value, HandleKind kind);
    static Value rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    static Value colour(std::uint32_t colorref);
    // `name` is a literal that outlives the trace.
    static Value symbol(const char* name, std::int64_t value);
    static Value pointer(bool present);
    static Value structure(const char* type, std::vector<Field> fields);
    static Value list(std::vector<Value> items);
    static Value message(std::uint32_t id, std::uint32_t window, std::uint64_t wparam,
                         std::int64_t lparam);

    // Back to none, in place: cheaper than assigning a fresh value.
    void reset() {
        m_s.type = ValueType::None;
        if (m_members) [[unlikely]]
            m_members.reset();
    }

    ValueType type() const { return m_s.type; }
    Base base() const { return m_s.base; }
    HandleKind handle_kind() const { return m_s.kind; }
    bool is_none() const { return m_s.type == ValueType::None; }

    std::int64_t as_integer() const { return m_s.bits.integer; }
    std::uint64_t as_unsigned() const { return m_s.bits.number; }
    bool as_boolean() const { return m_s.bits.number != 0; }
    std::uint32_t as_handle() const { return static_cast<std::uint32_t>(m_s.bits.number); }
    std::uint32_t as_colour() const { return static_cast<std::uint32_t>(m_s.bits.number); }
    bool is_present() const { return m_s.bits.number != 0; }
    std::int32_t left() const { return m_s.bits.edges[0]; }
    std::int32_t top() const { return m_s.bits.edges[1]; }
    std::int32_t right() const { return m_s.bits.edges[2]; }
    std::int32_t bottom() const { return m_s.bits.edges[3]; }
    const MessageBits& as_message() const { return m_s.bits.message; }
    std::string_view text() const;
    // The symbol's or the structure's name.
    const char* name() const { return m_s.name; }
    const std::vector<Field>& fields() const;
    const std::vector<Value>& items() const;
    // A field of a structure, or nullptr.
    const Value* field(std::string_view name) const;

private:
    struct Members;
    Members& members();

    union Bits {
        std::int64_t integer;
        std::uint64_t number;
        std::int32_t edges[4];
        MessageBits message;
        std::uint64_t words[3];
        // A short text: its bytes, then its length in the last byte.
        char chars[24];
    };
    static constexpr std::size_t kShortText = sizeof(Bits::chars) - 1;
    // Everything but the members.
    struct Scalars {
        ValueType type = ValueType::None;
        Base base = Base::Decimal;
        HandleKind kind = HandleKind::Unknown;
        Bits bits{};
        const char* name = nullptr;
    } m_s;
    // A value is mostly made just before it is copied into its entry: copied a field at a
    // time, each load is served by the store that made it, where one wide load over several
    // narrower stores would wait for all of them to reach the cache.
    static void copy_scalars(Scalars& to, const Scalars& from) {
        to.type = from.type;
        to.base = from.base;
        to.kind = from.kind;
        for (int i = 0; i < 3; ++i) {
            std::uint64_t word = from.bits.words[i];
            asm("" : "+r"(word)); // keeps the words apart: joined, they would be one wide load
            to.bits.words[i] = word;
        }
        to.name = from.name;
    }
    std::unique_ptr<Members> m_members; // a long text, a structure's fields, a list's items
};

// A named value: a parameter, a field or a fact. `name` is a literal.
struct Field {
    const char* name;
    Value value;
};

struct Value::Members {
    Members() = default;
    Members(const Members&) = default;
    // Out of line, so that freeing the members stays small enough to be inlined where a value
    // ends, which is mostly a test that there are none.
    ~Members();

    std::string text;
    std::vector<Field> fields;
    std::vector<Value> items;
};

inline Value::Value(const Value& other)
    : m_members(other.m_members ? std::make_unique<Members>(*other.m_members) : nullptr) {
    copy_scalars(m_s, other.m_s);
}

// Most values are scalars: copying one is copying its scalars. A copy of the members is made
// before the old ones go, so that assigning a value to itself keeps it.
inline Value& Value::operator=(const Value& other) {
    copy_scalars(m_s, other.m_s);
    if (other.m_members) [[unlikely]]
        m_members = std::make_unique<Members>(*other.m_members);
    else if (m_members) [[unlikely]]
        m_members.reset();
    return *this;
}

inline Value Value::message(std::uint32_t id, std::uint32_t window, std::uint64_t wparam,
                            std::int64_t lparam) {
    Value v;
    v.m_s.type = ValueType::Message;
    v.m_s.bits.message = {id, window, wparam, lparam};
    return v;
}

inline Value Value::integer(std::int64_t value) {
    Value v;
    v.m_s.type = ValueType::Integer;
    v.m_s.bits.integer = value;
    return v;
}

inline Value Value::number(std::uint64_t value, Base base) {
    Value v;
    v.m_s.type = ValueType::Unsigned;
    v.m_s.base = base;
    v.m_s.bits.number = value;
    return v;
}

inline Value Value::boolean(bool value) {
    Value v;
    v.m_s.type = ValueType::Boolean;
    v.m_s.bits.number = value ? 1 : 0;
    return v;
}

inline Value Value::handle(std::uint32_t value, HandleKind kind) {
    Value v;
    v.m_s.type = ValueType::Handle;
    v.m_s.kind = kind;
    v.m_s.bits.number = value;
    return v;
}

inline Value Value::rect(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom) {
    Value v;
    v.m_s.type = ValueType::Rect;
    v.m_s.bits.edges[0] = left;
    v.m_s.bits.edges[1] = top;
    v.m_s.bits.edges[2] = right;
    v.m_s.bits.edges[3] = bottom;
    return v;
}

inline Value Value::colour(std::uint32_t colorref) {
    Value v;
    v.m_s.type = ValueType::Colour;
    v.m_s.bits.number = colorref;
    return v;
}

inline Value Value::symbol(const char* name, std::int64_t value) {
    Value v;
    v.m_s.type = ValueType::Symbol;
    v.m_s.name = name;
    v.m_s.bits.integer = value;
    return v;
}

inline Value Value::pointer(bool present) {
    Value v;
    v.m_s.type = ValueType::Pointer;
    v.m_s.bits.number = present ? 1 : 0;
    return v;
}

} // namespace trace
