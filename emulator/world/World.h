#pragma once

#include "KeypadDriver.h"
#include "OtherProgram.h"
#include "PowerOffHandler.h"
#include "Scenario.h"
#include "UserHand.h"

#include "device/Device.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace emulator {

// The device as a scenario sets it up, with the world outside the system around it.
class World {
public:
    // A device that nothing has happened on yet, so that the trace's sinks can be
    // attached before the world starts. `face` draws the screen's text and outlives the world.
    World(const Scenario& scenario, device::ClockMode mode, const device::FontFace* face);
    // What takes the scenario's screenshots, at their times; true when one was written.
    void take_screenshots_with(std::function<bool(const std::string& file)> take) {
        m_take_screenshot = std::move(take);
    }
    // Installs the programs, starts what runs at boot and schedules the world's actions.
    void start();

    device::Device& device() { return *m_device; }
    const Scenario& scenario() const { return m_scenario; }
    // The keypad driver, unless the scenario has none, and the user's hand; once started.
    KeypadDriver* keypad() { return m_keypad ? &*m_keypad : nullptr; }
    UserHand& user() { return *m_user; }

    // The run has ended: what the scenario asked for later than that is warned of.
    void finish();
    // What is probably a mistake of the scenario but not an error, in the order it came.
    const std::vector<std::string>& warnings() const { return m_warnings; }

private:
    Scenario m_scenario;
    std::unique_ptr<device::Device> m_device;
    std::optional<KeypadDriver> m_keypad;
    std::optional<PowerOffHandler> m_power_off;
    std::optional<UserHand> m_user;
    std::optional<OtherProgram> m_other_program;
    std::function<bool(const std::string&)> m_take_screenshot;
    std::vector<std::string> m_warnings;
};

} // namespace emulator
