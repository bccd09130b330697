// Tables from names to what is known of them, looked up by a view of the name, so that
// looking up the name of a trace entry copies nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace emulator {

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};

template <typename Known>
using NameMap = std::unordered_map<std::string, Known, NameHash, std::equal_to<>>;

// A name map for what every trace entry looks up. The names of entries are mostly the same
// few literals, so the places the names last seen stand at are kept in front of the map, two
// for each set of places that share a set (so that two names of one tick that fall into the
// same set do not push each other out): a name found there at the same place, of the same
// length, is found without hashing it. The text is compared as well unless the name is a
// literal, since the place of an entry's own copy of a name may hold another name since; a
// literal's place holds the same text for good.
template <typename Known> class NameTable {
public:
    // What is known of the name; `make` makes it when the name first comes.
    template <typename Make> Known& find_or_add(std::string_view name, bool literal, Make&& make) {
        Set& set = m_front[set_of(name.data())];
        for (const Slot& slot : set.ways) {
            if (slot.place == name.data() && slot.entry &&
                slot.entry->first.size() == name.size() && (literal || slot.entry->first == name))
                [[likely]]
                return slot.entry->second;
        }
        return find_or_add_in_map(set, name, make);
    }

    // The map itself, for filling it before the run.
    NameMap<Known>& map() { return m_map; }
    const NameMap<Known>& map() const { return m_map; }

private:
    static constexpr std::size_t kSets = 64;
    static std::size_t set_of(const char* place) {
        auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(place));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 58); // of 64 sets
    }
    static_assert(kSets == 64);

    struct Slot {
        const char* place = nullptr;
        std::pair<const std::string, Known>* entry = nullptr;
    };
    struct Set {
        std::array<Slot, 2> ways; // the name found last first
    };
    // Kept apart from the look-up in front, which every entry makes, so that it stays small.
    template <typename Make>
    [[gnu::noinline]] Known& find_or_add_in_map(Set& set, std::string_view name, Make& make) {
        auto found = m_map.find(name);
        if (found == m_map.end())
            found = m_map.emplace(std::string(name), make()).first;
        set.ways[1] = set.ways[0];
        set.ways[0] = {name.data(), &*found};
        return found->second;
    }
    // Nodes of the map keep their place as it grows, so the slots stay good.
    NameMap<Known> m_map;
    std::array<Set, kSets> m_front{};
};

} // namespace emulator
