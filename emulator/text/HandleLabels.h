// What the handles of a run name, for the timeline: "button 1003", "event \"...\"",
// "Aerivo.exe pid 4198".
#pragma once

#include "device/Device.h"

#include <map>
#include <string>
#include <utility>

namespace emulator {

class HandleLabels {
public:
    explicit HandleLabels(device::Device& device) : m_device(device) {}

    // The label of what the handle names now, or of what it named when last seen (a
    // handle being closed), or an empty string when that is not known.
    std::string label(const trace::Value& handle);

private:
    std::string look_up(trace::HandleKind kind, std::uint32_t value) const;

    // Bounded: cleared when full, as labels are only a courtesy.
    static constexpr std::size_t kMaxRemembered = 4096;

    device::Device& m_device;
    std::map<std::pair<trace::HandleKind, std::uint32_t>, std::string> m_seen;
};

} // namespace emulator
