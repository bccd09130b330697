// A value of a trace entry as the file holds it: JSON's values, and labels that stand for
// a handle or a process id once they have been renamed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace differential {

struct Member;

struct Value {
    enum class Type { Null, Boolean, Integer, Unsigned, Real, String, Object, Array, Label };

    Type type = Type::Null;
    bool boolean = false;
    std::int64_t integer = 0; // also the value of Unsigned, as its bits
    double real = 0;
    std::string text;            // String, Label
    std::vector<Member> members; // an object's, in the file's order
    std::vector<Value> items;

    static Value object();
    static Value label(std::string text);

    bool is_integer() const { return type == Type::Integer || type == Type::Unsigned; }
    const Value* member(std::string_view name) const;
    Value* member(std::string_view name);
    bool operator==(const Value& other) const;
};

// A named member of an object. Its own type rather than a pair: a pair that holds a Value
// cannot be used before Value is complete.
struct Member {
    std::string name;
    Value value;

    bool operator==(const Member& other) const = default;
};

inline Value Value::object() {
    Value value;
    value.type = Type::Object;
    return value;
}

inline Value Value::label(std::string text) {
    Value value;
    value.type = Type::Label;
    value.text = std::move(text);
    return value;
}

// A handle as the trace writes it: {"handle":N,"kind":"window"}.
bool is_handle(const Value& value);

// The value as one line of text for a reader: strings quoted, handles and ids by their
// labels, structures as Type{field: value, ...}, symbols by name, NULL for null.
std::string render(const Value& value);

// An unambiguous text of the value, equal for equal values.
void append_canonical(std::string& text, const Value& value);

} // namespace differential
