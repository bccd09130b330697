#include "Options.h"

namespace emulator {

namespace {

// "--name FILE" or "--name=FILE": the file, an empty string after an error, or nothing
// when the argument is another one.
std::optional<std::string> file_option(const std::vector<std::string>& args, std::size_t* i,
                                       const std::string& name, OptionsError* error) {
    const std::string& arg = args[*i];
    std::string value;
    if (arg == name) {
        if (*i + 1 < args.size())
            value = args[++*i];
    } else if (arg.rfind(name + "=", 0) == 0) {
        value = arg.substr(name.size() + 1);
    } else {
        return std::nullopt;
    }
    if (value.empty())
        *error = {name + " needs a file name"};
    return value;
}

} // namespace

std::optional<Options> parse_options(const std::vector<std::string>& args, OptionsError* error) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--realtime") {
            options.realtime = true;
        } else if (auto value = file_option(args, &i, "--trace", error)) {
            if (value->empty())
                return std::nullopt;
            options.trace_path = *value;
        } else if (auto value = file_option(args, &i, "--screenshot", error)) {
            if (value->empty())
                return std::nullopt;
            options.screenshot_path = *value;
        } else if (arg.size() > 1 && arg[0] == '-') {
            *error = {"unknown option " + arg};
            return std::nullopt;
        } else if (options.scenario_path) {
            *error = {"only one scenario file can be run at a time (got " + *options.scenario_path +
                      " and " + arg + ")"};
            return std::nullopt;
        } else {
            options.scenario_path = arg;
        }
    }
    return options;
}

std::string usage_text() {
    return "Usage: trelvane-emu [OPTIONS] [SCENARIO]\n"
           "\n"
           "Runs the Trelvane start-up supervisor on an emulated handheld and prints the\n"
           "timeline of the run: every platform call with its arguments and result, the\n"
           "supervisor's standard output and what the world around it did.\n"
           "Without SCENARIO the built-in default scenario runs.\n"
           "\n"
           "Options:\n"
           "  --trace FILE   also write the trace to FILE as JSON Lines\n"
           "  --screenshot FILE\n"
           "                 write the screen at the end of the run to FILE as PNG\n"
           "  --realtime     run against the wall clock instead of virtual time\n"
           "  -h, --help     show this help and exit\n"
           "  --version      show the version and exit\n"
           "\n"
           "Exit status: 0 when the run completed, 1 when the trace or a screenshot could\n"
           "not be written or the device's font cannot be read, 2 on bad usage or a bad\n"
           "scenario file.\n";
}

} // namespace emulator
