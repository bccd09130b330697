#include "ExitStatus.h"
#include "Options.h"
#include "OutputStream.h"
#include "ScenarioRun.h"
#include "TestCommand.h"

#include <csignal>
#include <iostream>

using namespace emulator;

int main(int argc, char** argv) {
    // A closed pipe, or a file beyond the file size limit, is seen as a failed write, not by
    // the signal: a trace file is reported, standard output's reader gone ends the run quietly.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "test")
        return run_test_command(std::vector<std::string>(args.begin() + 1, args.end()));
    ParsedCommandLine command_line = parse_command_line(args);
    if (!command_line.options) {
        if (command_line.exit_code != 0) {
            std::cerr << "trelvane-emu: " << command_line.text << "\n"
                      << "Try 'trelvane-emu --help'.\n";
            return command_line.exit_code;
        }
        OutputStream out;
        out.write(command_line.text);
        if (out.close())
            return 0;
        if (out.reader_gone())
            return exit_status::kReaderGone;
        std::cerr << "trelvane-emu: " << out.name() << ": writing failed: " << out.error() << "\n";
        return 1;
    }
    return run_scenario(*command_line.options);
}
