#include "Options.h"

namespace emulator {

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
        } else if (arg == "--trace" || arg.rfind("--trace=", 0) == 0) {
            std::string value;
            if (arg == "--trace") {
                if (i + 1 >= args.size()) {
                    *error = {"--trace needs a file name"};
                    return std::nullopt;
                }
                value = args[++i];
            } else {
                value = arg.substr(8);
            }
            if (value.empty()) {
                *error = {"--trace needs a file name"};
                return std::nullopt;
            }
            options.trace_path = value;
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
           "  --realtime     run against the wall clock instead of virtual time\n"
           "  -h, --help     show this help and exit\n"
           "  --version      show the version and exit\n"
           "\n"
           "Exit status: 0 when the run completed, 1 when the trace could not be written,\n"
           "2 on bad usage or a bad scenario file.\n";
}

} // namespace emulator
