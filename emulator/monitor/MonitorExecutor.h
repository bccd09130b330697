// Runs the monitor's commands on the device at the desk, on the device's thread, between
// its events: input goes the way the window's does, on the device's clock, and is recorded.
#pragma once

#include "LiveDesk.h"
#include "MonitorCommand.h"
#include "ValueText.h"

#include <string>

namespace emulator::monitor {

class Executor {
public:
    // `values` names the handles as the timeline does.
    Executor(LiveDesk& desk, const ValueText& values) : m_desk(desk), m_values(values) {}

    // The one answer line to a command line: "ok ..." or "error: ...".
    std::string run(const std::string& line);

private:
    std::string operator()(const Press& press);
    std::string operator()(const Key& key);
    std::string operator()(const TapPoint& tap);
    std::string operator()(const TapControl& tap);
    std::string operator()(const Screenshot& shot);
    std::string operator()(const Pause&);
    std::string operator()(const Resume&);
    std::string operator()(const State&);
    std::string operator()(const Help&);
    std::string operator()(const Quit&);

    // The device time the user sees: the wall clock's, or the pause's.
    device::TimeMs shown_time();
    std::string at_now();

    LiveDesk& m_desk;
    const ValueText& m_values;
};

} // namespace emulator::monitor
