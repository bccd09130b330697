#pragma once

#include "Expectation.h"

#include "device/Event.h"
#include "device/Faults.h"
#include "device/Geometry.h"
#include "device/Program.h"
#include "device/ResourceChanges.h"
#include "device/Time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace emulator {

// Processes of an installed program that are already running when the device boots.
struct BootProcesses {
    std::u16string path;
    int count = 1;
};

// One key on the keypad: the driver attaches the data word and sets its event, or pulses
// it: whoever waits on it then is released and the event is left reset.
struct KeyPress {
    static constexpr device::TimeMs kDefaultHold = 100;

    device::TimeMs at = 0;
    std::uint32_t data = 0;
    std::optional<device::TimeMs> hold; // a manual-reset event is reset after this; never if unset
    bool pulse = false;                 // never with `hold`
};

// The driver changes the event's data word and leaves the event as it is.
struct KeypadDataChange {
    device::TimeMs at = 0;
    std::uint32_t data = 0;
};

struct KeypadSetup {
    bool driver_present = true;
    device::ResetMode reset_mode = device::ResetMode::Manual;
    bool initially_set = false;
    std::vector<KeyPress> presses;
    std::vector<KeypadDataChange> data_changes;
};

// A tap of the user's finger: down at `at`, up `hold` later, at a screen position or on
// a control of the system's window found by id or by text when the tap comes.
struct Tap {
    device::TimeMs at = 0;
    device::TimeMs hold = 100;
    std::optional<device::Point> point;
    std::optional<std::uint32_t> control_id;
    std::optional<std::u16string> control_text;
};

// A key on a keyboard, pressed at `at` and released `hold` later.
struct KeyStroke {
    device::TimeMs at = 0;
    device::TimeMs hold = 50;
    std::uint32_t virtual_key = 0;
    std::uint32_t scan_code = 0;
    bool extended = false; // a key of the PC keyboard's cursor block
    bool shift = false;
};

// The user presses the OK button in the caption of the window in front.
struct CaptionOkPress {
    device::TimeMs at = 0;
};

// Every running process of a program ends at a given time.
struct ProgramExit {
    device::TimeMs at = 0;
    std::u16string path;
    std::uint32_t exit_code = 0;
    bool crash = false;
};

// Which window another program acts on: a top-level window by its class (the system's
// dialog is "Dialog"), or a control of the system's dialog by its id.
struct WindowTarget {
    std::optional<std::u16string> window_class;
    std::optional<std::uint32_t> control_id;
};

// A message another program sends to a window, at a given time.
struct SentMessage {
    device::TimeMs at = 0;
    WindowTarget target;
    std::uint32_t message = 0;
    std::uint64_t wparam = 0;
    std::int64_t lparam = 0;
};

// Another program brings a top-level window to the front and activates it.
struct Activation {
    device::TimeMs at = 0;
    std::u16string window_class;
};

// A picture of the screen written to a PNG file at a given time.
struct Screenshot {
    device::TimeMs at = 0;
    std::string file;
};

// What a scenario may ask for, so that a run costs in proportion to the story it tells and
// not to a number written in it.
struct ScenarioLimits {
    static constexpr std::size_t kPrograms = 256; // [[program]] entries
    static constexpr int kProcessesAtBoot = 64;   // the counts of [[running]], together
    // [[keypad.press]], [[keypad.data]], [[tap]], [[key]], [[caption_ok]], [[exit]]
    static constexpr std::size_t kEntriesOfAKind = 100000;
    static constexpr std::size_t kScreenshots = 1000; // [[screenshot]] entries
    static constexpr std::size_t kCallFaults = 256;   // [[faults.call]] entries
    // A program's window is at most as large as the screen (320 x 480).
};

// Everything a run needs: the device's programs, the world's behaviour and the faults.
struct Scenario {
    std::string source; // file name, or the built-in default's name
    std::string description;
    device::TimeMs time_limit = 60000;
    // The screen's font file, relative to the scenario file's folder unless absolute.
    std::optional<std::string> font;
    std::vector<device::Program> programs;
    std::vector<BootProcesses> running;
    KeypadSetup keypad;
    bool power_off_handler = true;
    std::vector<Tap> taps;
    std::vector<KeyStroke> keys;
    std::vector<CaptionOkPress> caption_ok_presses;
    std::vector<ProgramExit> exits;
    std::vector<SentMessage> sends;
    std::vector<Activation> activations;
    std::vector<Screenshot> screenshots;
    device::Faults faults;
    // The system's own resources as the scenario changes them: replaced from files read when
    // the scenario loads, or removed.
    device::ResourceChanges resources;
    std::vector<Expectation> expectations;
    // What reads but is probably a mistake, each "file:line:column: what"; a run warns of it.
    std::vector<std::string> warnings;
};

} // namespace emulator
