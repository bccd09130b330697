#pragma once

#include "Geometry.h"
#include "Time.h"

#include <cstdint>
#include <optional>
#include <string>

namespace device {

// The main window a program creates some time after it starts.
struct ProgramWindow {
    std::u16string class_name;
    std::u16string title;
    TimeMs after_start = 0;
    std::optional<Rect> rect; // the whole screen when unset
};

// A program installed at a device path, and how its processes behave.
struct Program {
    std::u16string path;
    std::optional<TimeMs> exits_after; // runs until terminated when unset
    std::uint32_t exit_code = 0;
    bool crashes = false; // ends with an access violation instead of exiting
    bool refuses_termination = false;
    bool cannot_be_opened = false;
    bool fails_to_start = false;
    std::optional<ProgramWindow> window;
};

} // namespace device
