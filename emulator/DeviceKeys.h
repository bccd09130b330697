// The keyboard keys a scenario and the user can press, by name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace emulator {

// A key as the platform's virtual-key code and the PC keyboard's scan code; the cursor keys
// are extended keys there.
struct NamedKey {
    const char* name;
    std::uint32_t virtual_key;
    std::uint32_t scan_code;
    bool extended = false;
};

inline constexpr NamedKey kDeviceKeys[] = {{"escape", 0x1B, 0x01},      {"enter", 0x0D, 0x1C},
                                           {"tab", 0x09, 0x0F},         {"space", 0x20, 0x39},
                                           {"left", 0x25, 0x4B, true},  {"up", 0x26, 0x48, true},
                                           {"right", 0x27, 0x4D, true}, {"down", 0x28, 0x50, true}};

inline const NamedKey* find_device_key(std::string_view name) {
    for (const NamedKey& key : kDeviceKeys)
        if (name == key.name)
            return &key;
    return nullptr;
}

inline const NamedKey* find_device_key(std::uint32_t virtual_key) {
    for (const NamedKey& key : kDeviceKeys)
        if (virtual_key == key.virtual_key)
            return &key;
    return nullptr;
}

} // namespace emulator
