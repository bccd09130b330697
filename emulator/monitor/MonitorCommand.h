// The monitor's commands, one a line, as a user types them.
#pragma once

#include "DeviceKeys.h"

#include "device/Geometry.h"
#include "device/Time.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace emulator::monitor {

// press CODE [MS]: a keypad code, held MS.
struct Press {
    std::uint32_t code = 0;
    device::TimeMs hold = 100;
};
// key NAME: a key of the device's keyboard, as [[key]] names it.
struct Key {
    const NamedKey* key = nullptr;
};
// tap X Y: the finger at a point of the screen.
struct TapPoint {
    device::Point point;
};
// tap control ID: the finger on the centre of the system's control with that id.
struct TapControl {
    std::uint32_t id = 0;
};
// screenshot FILE
struct Screenshot {
    std::string file;
};
struct Pause {};
struct Resume {};
struct State {};
struct Help {};
struct Quit {};

using Command =
    std::variant<Press, Key, TapPoint, TapControl, Screenshot, Pause, Resume, State, Help, Quit>;

// The command a line gives, or what is wrong with it, as the answer's text after "error: ".
std::variant<Command, std::string> parse_command(std::string_view line);

// Every command with its arguments, as help lists them.
std::string_view command_summary();

} // namespace emulator::monitor
