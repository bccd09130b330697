// Scenario files as a user might write them, or mistype them: every text either parses or is
// refused with a message that names the file and the place.
#include "emulator/scenario/ScenarioParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::string_view kSourceName = "fuzz.toml";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    emulator::ScenarioError error;
    auto scenario = emulator::parse_scenario(text, std::string(kSourceName), &error);
    if (!scenario && !error.message.starts_with(std::string(kSourceName) + ":"))
        std::abort();
    return 0;
}
