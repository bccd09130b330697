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
// few literals, so the places the names last seen stand at are kept in front of the map: a
// name found there at the same place, of the same length, is found without hashing it. The
// text is compared as well unless the name is a literal, since the place of an entry's own
// copy of a name may hold another name since; a literal's place holds the same text for good.
template <typename Known> class NameTable {
public:
    // What is known of the name; `make` makes it when the name first comes.
    template <typename Make> Known& find_or_add(std::string_view name, bool literal, Make&& make) {
        Slot& slot = m_front[slot_of(name.data())];
        if (slot.place == name.data() && slot.entry && slot.entry->first.size() == name.size() &&
            (literal || slot.entry->first == name)) [[likely]]
            return slot.entry->second;
        auto found = m_map.find(name);
        if (found == m_map.end())
            found = m_map.emplace(std::string(name), make()).first;
        slot = {name.data(), &*found};
        return found->second;
    }

    // The map itself, for filling it before the run.
    NameMap<Known>& map() { return m_map; }
    const NameMap<Known>& map() const { return m_map; }

private:
    static constexpr std::size_t kSlots = 64;
    static std::size_t slot_of(const char* place) {
        auto bits = reinterpret_cast<std::uintptr_t>(place);
        return static_cast<std::size_t>((bits ^ (bits >> 7) ^ (bits >> 13)) % kSlots);
    }

    struct Slot {
        const char* place = nullptr;
        std::pair<const std::string, Known>* entry = nullptr;
    };
    // Nodes of the map keep their place as it grows, so the slots stay good.
    NameMap<Known> m_map;
    std::array<Slot, kSlots> m_front{};
};

} // namespace emulator
