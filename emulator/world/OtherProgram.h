#pragma once

#include "Scenario.h"

#include "device/Device.h"

#include <functional>
#include <string>

namespace emulator {

// Another program on the device acting on windows at the times the scenario gives: a
// message sent to a window ([[send]]), a window brought to the front ([[activate]]).
class OtherProgram {
public:
    using Warn = std::function<void(std::string)>;
    // `warn` hears of a window that was not there when it was acted on.
    OtherProgram(device::Device& device, const Scenario& scenario, Warn warn);

private:
    void send(const SentMessage& sent);
    void activate(const Activation& activation);
    device::Window* find(const WindowTarget& target) const;

    device::Device& m_device;
    Warn m_warn;
};

} // namespace emulator
