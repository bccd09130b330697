// The keyboard keys a scenario and the user can press, by name.
#pragma once

#include "windowing/WindowMessages.h"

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

inline constexpr NamedKey kDeviceKeys[] = {{"escape", windowing::VirtualKey::Escape, 0x01},
                                           {"enter", windowing::VirtualKey::Return, 0x1C},
                                           {"tab", windowing::VirtualKey::Tab, 0x0F},
                                           {"space", windowing::VirtualKey::Space, 0x39},
                                           {"left", windowing::VirtualKey::Left, 0x4B, true},
                                           {"up", windowing::VirtualKey::Up, 0x48, true},
                                           {"right", windowing::VirtualKey::Right, 0x4D, true},
                                           {"down", windowing::VirtualKey::Down, 0x50, true}};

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
