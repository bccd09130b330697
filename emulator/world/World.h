#pragma once

#include "KeypadDriver.h"
#include "OtherProgram.h"
#include "PowerOffHandler.h"
#include "Scenario.h"
#include "UserHand.h"

#include "device/Device.h"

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
    // Beside each screenshot, where the system's windows are on it.
    void write_layouts() { m_write_layouts = true; }
    // Installs the programs, starts what runs at boot and schedules the world's actions.
    void start();

    device::Device& device() { return *m_device; }
    const Scenario& scenario() const { return m_scenario; }
    // The keypad driver, unless the scenario has none, and the user's hand; once started.
    KeypadDriver* keypad() { return m_keypad ? &*m_keypad : nullptr; }
    UserHand& user() { return *m_user; }

    // The screenshots the scenario asked for: the files written, and what went wrong.
    const std::vector<std::string>& screenshots_written() const { return m_written; }
    const std::vector<std::string>& screenshot_errors() const { return m_errors; }
    // Writes the screen as it is now.
    bool take_screenshot(const std::string& file);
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
    std::vector<std::string> m_written;
    std::vector<std::string> m_errors;
    std::vector<std::string> m_warnings;
    bool m_write_layouts = false;
};

} // namespace emulator
