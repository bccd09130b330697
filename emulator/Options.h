#pragma once

#include "TraceFilter.h"

#include <optional>
#include <string>
#include <vector>

namespace emulator {

enum class TraceFormat { JsonLines, Chrome };

struct Options {
    std::optional<std::string> scenario_path;
    std::optional<std::string> trace_path;
    TraceFormat trace_format = TraceFormat::JsonLines;
    std::optional<std::string> screenshot_path;
    std::optional<std::string> frames_path; // a PNG of the screen at each change, into this folder
    std::optional<std::string> font_path;   // the screen's font, instead of the scenario's
    bool layouts = false; // each screenshot's windows beside it, as <name>.layout.json
    bool realtime = false;
    // The device in a window, in real time, with the user's input.
    bool window = false;
    int scale = 0; // 0: 2 where the display is large enough, else 1
    std::optional<std::string> skin_path;
    std::optional<std::string> record_path; // the user's input, as a scenario that replays it
    // Commands from this Unix socket, or "-" for standard input, while the run goes in real time.
    std::optional<std::string> monitor_path;
    bool strict = false; // warnings end the run with the bad-input status
    TraceFilter filter;
};

// What the command line asked for: a run, or text to print (help, version) and how to
// end; a usage error names the problem.
struct ParsedCommandLine {
    std::optional<Options> options;
    std::string text;  // help or version to print on standard output, or the error
    int exit_code = 0; // when there is no run
};

ParsedCommandLine parse_command_line(const std::vector<std::string>& args);

// The emulator's version, as --version prints it after the program's name.
const char* emulator_version();

} // namespace emulator
