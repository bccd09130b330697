// The entries of one trace, reassembled from its records, in the order they began.
#pragma once

#include "TraceValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace differential {

struct Entry {
    std::uint64_t id = 0;
    std::optional<std::uint64_t> parent;
    std::string kind; // "call", "message" or "output"
    std::string name;
    std::uint64_t time_ms = 0;
    std::uint64_t end_ms = 0;
    Value args = Value::object();
    std::optional<Value> result;
    bool returned = true;
    std::optional<Value> error;
    Value out = Value::object();
    int depth = 0; // 0 for an entry that began with nothing open
};

struct Trace {
    std::string path;
    std::vector<Entry> entries;
};

// The name the output gives each side.
inline const char* side_name(int side) {
    return side == 0 ? "device" : "wine";
}

} // namespace differential
