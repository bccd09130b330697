/*
 * Looks up, compares and prints trace values. render makes text for people, in which some shapes
 * of object are shortened and lose detail; append_canonical makes text for comparing, in which
 * types are marked and strings carry their length. Both walk the value recursively, append to one
 * string and share append_number. The recursion goes as deep as the value is nested, which the
 * trace reader limits.
 */
#include "TraceValue.h"

#include <cstdio>

namespace differential {

// A linear search that returns the first match, or nullptr when there is none. The pointer leads
// into members and is lost when that vector changes.
const Value* Value::member(std::string_view name) const {
    for (const auto& [key, value] : members) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

Value* Value::member(std::string_view name) {
    for (auto& [key, value] : members) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

// Looks only at the field the type uses. Members count in their order, so {"a":1,"b":2} differs
// from {"b":2,"a":1}, and the integer 1 differs from the real 1.0.
bool Value::operator==(const Value& other) const {
    if (type != other.type)
        return false;
    switch (type) {
    case Type::Null:
        return true;
    case Type::Boolean:
        return boolean == other.boolean;
    case Type::Integer:
    case Type::Unsigned:
        return integer == other.integer;
    case Type::Real:
        return real == other.real;
    case Type::String:
    case Type::Label:
        return text == other.text;
    case Type::Object:
        return members == other.members;
    case Type::Array:
        return items == other.items;
    }
    return false;
}

// Exactly two members are required, so a structure that has these two fields and a third is not
// taken for a handle.
bool is_handle(const Value& value) {
    if (value.type != Value::Type::Object || value.members.size() != 2)
        return false;
    const Value* handle = value.member("handle");
    const Value* kind = value.member("kind");
    return handle && handle->is_integer() && kind && kind->type == Value::Type::String;
}

namespace {

void append_quoted(std::string& text, const std::string& string) {
    text += '"';
    for (char c : string) {
        // Where char is signed, bytes from 0x80 on are negative and would pass the test for
        // control characters below. As unsigned they are copied unchanged, which keeps UTF-8 text
        // readable.
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\r') {
            text += "\\r";
        } else if (c == '\t') {
            text += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            text += escape;
        } else {
            text += c;
        }
    }
    text += '"';
}

// Expects one of the three number types. Unsigned is stored as bits, so -1 in integer prints as
// 18446744073709551615.
void append_number(std::string& text, const Value& value) {
    if (value.type == Value::Type::Unsigned)
        text += std::to_string(static_cast<std::uint64_t>(value.integer));
    else if (value.type == Value::Type::Integer)
        text += std::to_string(value.integer);
    else {
        char digits[32];
        // 17 significant digits keep different doubles apart; 0.1 prints as 0.10000000000000001.
        // The longest result has 24 characters, so the buffer holds it.
        std::snprintf(digits, sizeof digits, "%.17g", value.real);
        text += digits;
    }
}

void append_rendered(std::string& text, const Value& value) {
    switch (value.type) {
    case Value::Type::Null:
        text += "NULL";
        return;
    case Value::Type::Boolean:
        text += value.boolean ? "true" : "false";
        return;
    case Value::Type::Integer:
    case Value::Type::Unsigned:
    case Value::Type::Real:
        append_number(text, value);
        return;
    case Value::Type::String:
        append_quoted(text, value.text);
        return;
    case Value::Type::Label:
        text += value.text;
        return;
    case Value::Type::Array:
        text += '[';
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            if (i)
                text += ", ";
            append_rendered(text, value.items[i]);
        }
        text += ']';
        return;
    case Value::Type::Object:
        break;
    }
    // {"handle":5,"kind":"window"} becomes window 5.
    if (is_handle(value)) {
        text += value.member("kind")->text;
        text += ' ';
        append_number(text, *value.member("handle"));
        return;
    }
    const Value* pointer = value.member("pointer");
    if (value.members.size() == 1 && pointer && pointer->type == Value::Type::Boolean) {
        text += "(pointer)";
        return;
    }
    // The number behind the symbol is left out here, while append_canonical keeps it.
    const Value* symbol = value.member("symbol");
    if (value.members.size() == 2 && symbol && symbol->type == Value::Type::String &&
        value.member("value")) {
        text += symbol->text;
        return;
    }
    const Value* structure = value.member("struct");
    bool named = structure && structure->type == Value::Type::String;
    if (named)
        text += structure->text;
    text += '{';
    bool first = true;
    for (const auto& [key, member] : value.members) {
        // structure points into value.members, so comparing addresses skips just the member
        // already written in front: {"struct":"RECT","left":0} becomes RECT{left: 0}. A struct
        // member that is not a string is listed like the others.
        if (named && &member == structure)
            continue;
        if (!first)
            text += ", ";
        first = false;
        text += key;
        text += ": ";
        append_rendered(text, member);
    }
    text += '}';
}

} // namespace

std::string render(const Value& value) {
    std::string text;
    append_rendered(text, value);
    return text;
}

// The lengths, in bytes, mark where each string ends: ["ab","c"] gives [S2:abS1:c] and ["a","bc"]
// gives [S1:aS2:bc], which would be the same without them.
void append_canonical(std::string& text, const Value& value) {
    auto append_text = [&text](const std::string& string) {
        text += std::to_string(string.size());
        text += ':';
        text += string;
    };
    switch (value.type) {
    case Value::Type::Null:
        text += 'N';
        return;
    case Value::Type::Boolean:
        text += value.boolean ? 'T' : 'F';
        return;
    case Value::Type::Integer:
    case Value::Type::Unsigned:
    case Value::Type::Real:
        // Integer and Unsigned can share a letter because the reader uses Unsigned only above the
        // signed range, so their digits never coincide. The real 1.0 gives R1; and stays apart
        // from I1; for the integer.
        text += value.type == Value::Type::Real ? 'R' : 'I';
        append_number(text, value);
        text += ';';
        return;
    case Value::Type::String:
        text += 'S';
        append_text(value.text);
        return;
    case Value::Type::Label:
        text += 'L';
        append_text(value.text);
        return;
    case Value::Type::Object:
        text += '{';
        for (const auto& [key, member] : value.members) {
            append_text(key);
            append_canonical(text, member);
        }
        text += '}';
        return;
    case Value::Type::Array:
        text += '[';
        for (const Value& item : value.items)
            append_canonical(text, item);
        text += ']';
        return;
    }
}

} // namespace differential
