#pragma once

#include <optional>
#include <string>
#include <vector>

namespace emulator {

struct Options {
    std::optional<std::string> scenario_path;
    std::optional<std::string> trace_path;
    std::optional<std::string> screenshot_path;
    bool realtime = false;
    bool help = false;
    bool version = false;
};

struct OptionsError {
    std::string message;
};

std::optional<Options> parse_options(const std::vector<std::string>& args, OptionsError* error);
std::string usage_text();

} // namespace emulator
