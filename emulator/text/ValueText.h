// Typed trace values as the timeline and the tests read them.
#pragma once

#include "trace/Trace.h"

#include <functional>
#include <span>
#include <string>

namespace emulator {

// Gives what a handle names ("button 1003", "event \"...\""), or an empty string.
using HandleLabeller = std::function<std::string(const trace::Value& handle)>;

class ValueText {
public:
    ValueText() = default;
    explicit ValueText(HandleLabeller labeller) : m_labeller(std::move(labeller)) {}

    void append(std::string& out, const trace::Value& value) const;
    std::string text(const trace::Value& value) const;
    // The arguments, comma-separated.
    void append_fields(std::string& out, std::span<const trace::Field> fields,
                       bool with_names) const;
    // The result, the last error and what came back through the parameters, as in
    // "FALSE (error 18)" or "TRUE (lppe={...})".
    void append_result(std::string& out, const trace::TraceEntry& entry) const;

private:
    void append_structure(std::string& out, const trace::Value& value) const;
    void append_handle(std::string& out, const trace::Value& value) const;

    HandleLabeller m_labeller;
};

void append_number(std::string& out, std::uint64_t value);
void append_signed(std::string& out, std::int64_t value);
void append_hex(std::string& out, std::uint64_t value, int digits);

} // namespace emulator
