// Scenarios run end to end: the system on a fresh device in virtual time, with the world the
// scenario describes around it. Nothing is written: the screen is composed where the scenario
// asks for a screenshot, and the trace goes to no sink.
#include "emulator/scenario/ScenarioParser.h"
#include "emulator/session/Session.h"
#include "emulator/world/FontFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Long enough for the dialog to come up after the boot wait and the examples' menu key, short
// enough that one input costs milliseconds: device time is virtual, its cost is what happens.
constexpr device::TimeMs kTimeLimitCap = 10000;

// The default font, opened once: without it the text of the screen is not drawn.
const device::FontFace* font() {
    static std::string error;
    static const std::unique_ptr<device::FontFace> face = emulator::open_font(std::nullopt, &error);
    return face.get();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    emulator::ScenarioError error;
    auto scenario = emulator::parse_scenario(text, "fuzz.toml", &error);
    if (!scenario)
        return 0;
    scenario->time_limit = std::min(scenario->time_limit, kTimeLimitCap);
    std::vector<emulator::Screenshot> screenshots = std::move(scenario->screenshots);
    scenario->screenshots.clear();

    emulator::Session session(*scenario, device::ClockMode::Virtual, font());
    for (const emulator::Screenshot& screenshot : screenshots)
        session.device().clock().schedule_at(screenshot.at, [&session] { (void)session.screen(); });
    session.run();
    return 0;
}
