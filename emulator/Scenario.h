#pragma once

#include "device/Event.h"
#include "device/Faults.h"
#include "device/Program.h"
#include "device/Time.h"

#include <cstdint>
#include <string>
#include <vector>

namespace emulator {

// Processes of an installed program that are already running when the device boots.
struct BootProcesses {
    std::u16string path;
    int count = 1;
};

// One key on the keypad: the driver attaches the data word and sets its event.
struct KeyPress {
    device::TimeMs at = 0;
    std::uint32_t data = 0;
    std::optional<device::TimeMs> hold; // a manual-reset event is reset after this
};

struct KeypadSpec {
    bool driver_present = true;
    device::ResetMode reset_mode = device::ResetMode::Manual;
    bool initially_set = false;
    std::vector<KeyPress> presses;
};

// Everything a run needs: the device's programs, the world's behaviour and the faults.
struct Scenario {
    std::string source; // file name, or the built-in default's name
    std::string description;
    device::TimeMs time_limit = 60000;
    std::vector<device::ProgramSpec> programs;
    std::vector<BootProcesses> running;
    KeypadSpec keypad;
    device::Faults faults;
};

} // namespace emulator
