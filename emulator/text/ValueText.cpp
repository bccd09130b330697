/*
 * Turns typed trace values into text, appending to a string the caller owns. The type of a value
 * picks its form in ValueText::append, which calls itself for what lies inside structures,
 * messages and lists, so a nested value reads as it would alone. Handles go to the labeller first,
 * if one was given, and fall back to hexadecimal. The text of fields and of a call's result is
 * built on the same path, and the three free number functions at the top do the digits.
 */
#include "ValueText.h"

#include "trace/MessageNames.h"

#include <charconv>
#include <cstring>

namespace emulator {

using trace::Value;
using trace::ValueType;

void append_number(std::string& out, std::uint64_t value) {
    // The largest 64-bit value has 20 decimal digits, so to_chars cannot run out of room here. It
    // writes no terminating zero, which is why the text is appended as a range up to result.ptr.
    char text[24];
    auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

void append_signed(std::string& out, std::int64_t value) {
    char text[24];
    auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

// `digits` is the least width, not a limit: 0x1A3 gives 0x000001A3 with 8 and 0x1A3 with 2. It
// must not exceed 20, the size of the buffer that the padding zeros also go into.
void append_hex(std::string& out, std::uint64_t value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char text[20];
    int length = 0;
    // The digits come out lowest first and are read back from the end below. The body runs once
    // before the test, so a zero still gets a digit when `digits` is 0.
    do {
        text[length++] = kDigits[value & 0xF];
        value >>= 4;
    } while (value || length < digits);
    out += "0x";
    while (length)
        out += text[--length];
}

std::string ValueText::text(const Value& value) const {
    std::string out;
    append(out, value);
    return out;
}

void ValueText::append_handle(std::string& out, const Value& value) const {
    // The kind decides here before the number is looked at, so an invalid handle is never given to
    // the labeller, and neither is a null one.
    if (value.handle_kind() == trace::HandleKind::Invalid) {
        out += "INVALID_HANDLE_VALUE";
        return;
    }
    if (value.as_handle() == 0) {
        out += "NULL";
        return;
    }
    // A default-made ValueText has no labeller, and calling an empty std::function would throw. An
    // empty label means that the handle has no name to show, and its number is printed instead.
    if (m_labeller) {
        std::string label = m_labeller(value);
        if (!label.empty()) {
            out += label;
            return;
        }
    }
    append_hex(out, value.as_handle(), 8);
}

// A window of the world is told by its class and owner; a message by its name and
// parameters; any other structure by its named fields.
void ValueText::append_structure(std::string& out, const Value& value) const {
    // strcmp needs a real string, so a structure without a name is compared as "" and printed by
    // its fields.
    const char* type = value.name() ? value.name() : "";
    if (std::strcmp(type, "window") == 0) {
        const Value* handle = value.field("hWnd");
        const Value* system = value.field("system");
        const Value* enabled = value.field("enabled");
        const Value* class_name = value.field("class");
        const Value* process = value.field("process");
        out += class_name ? class_name->text() : "?";
        // Only a system window shows its handle. A disabled window of class Button owned by a.exe
        // reads "Button (a.exe, disabled)"; a missing class and a missing or empty owner each read
        // "?".
        if (system && system->as_boolean() && handle) {
            out += ' ';
            append_hex(out, handle->as_handle(), 8);
        }
        out += " (";
        out += process && !process->text().empty() ? process->text() : "?";
        if (enabled && !enabled->as_boolean())
            out += ", disabled";
        out += ')';
        return;
    }
    out += '{';
    append_fields(out, value.fields(), true);
    out += '}';
}

void ValueText::append(std::string& out, const Value& value) const {
    switch (value.type()) {
    case ValueType::None:
        break;
    case ValueType::Integer:
        append_signed(out, value.as_integer());
        break;
    case ValueType::Unsigned:
        switch (value.base()) {
        case trace::Base::Decimal:
            append_number(out, value.as_unsigned());
            break;
        case trace::Base::Hex8:
            append_hex(out, value.as_unsigned(), 8);
            break;
        case trace::Base::Hex2:
            append_hex(out, value.as_unsigned(), 2);
            break;
        }
        break;
    case ValueType::Boolean:
        out += value.as_boolean() ? "TRUE" : "FALSE";
        break;
    case ValueType::String:
        out += '"';
        out += value.text();
        out += '"';
        break;
    case ValueType::Handle:
        append_handle(out, value);
        break;
    case ValueType::Rect:
        out += '{';
        append_signed(out, value.left());
        out += ", ";
        append_signed(out, value.top());
        out += ", ";
        append_signed(out, value.right());
        out += ", ";
        append_signed(out, value.bottom());
        out += '}';
        break;
    case ValueType::Colour:
        out += "RGB(";
        // Red is the lowest byte: 0x00FF8000 reads RGB(0, 128, 255).
        append_number(out, value.as_colour() & 0xFF);
        out += ", ";
        append_number(out, (value.as_colour() >> 8) & 0xFF);
        out += ", ";
        append_number(out, (value.as_colour() >> 16) & 0xFF);
        out += ')';
        break;
    case ValueType::Symbol:
        out += value.name();
        break;
    case ValueType::Pointer:
        out += value.is_present() ? "&" : "NULL";
        break;
    case ValueType::Structure:
        append_structure(out, value);
        break;
    case ValueType::Message: {
        std::vector<trace::Field> fields = trace::message_fields(value.as_message());
        // The first field heads the text and must exist, since front() on an empty vector is
        // undefined. The others follow in brackets without their names, hence the start at 1 and
        // the comma from 2 on.
        append(out, fields.front().value);
        out += '(';
        for (std::size_t i = 1; i < fields.size(); ++i) {
            if (i > 1)
                out += ", ";
            append(out, fields[i].value);
        }
        out += ')';
        break;
    }
    case ValueType::List:
        for (std::size_t i = 0; i < value.items().size(); ++i) {
            if (i)
                out += ", ";
            append(out, value.items()[i]);
        }
        break;
    }
}

void ValueText::append_fields(std::string& out, std::span<const trace::Field> fields,
                              bool with_names) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            out += ", ";
        if (with_names) {
            out += fields[i].name;
            out += '=';
        }
        append(out, fields[i].value);
    }
}

void ValueText::append_result(std::string& out, const trace::TraceEntry& entry) const {
    append(out, entry.result);
    // What counts is whether an error was recorded, not its value, so a recorded 0 still prints.
    // With both parts the text reads like "FALSE (error 18; count=0)".
    if (!entry.error && entry.out.empty())
        return;
    out += " (";
    if (entry.error) {
        out += "error ";
        append_number(out, *entry.error);
        if (!entry.out.empty())
            out += "; ";
    }
    append_fields(out, entry.out, true);
    out += ')';
}

} // namespace emulator
