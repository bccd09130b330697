// A map from names to what is known of them, looked up by a view of the name, so that
// looking up the name of a trace entry copies nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace emulator {

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};

template <typename Known>
using NameMap = std::unordered_map<std::string, Known, NameHash, std::equal_to<>>;

} // namespace emulator
