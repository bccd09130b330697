/*
 * Turns the argument list into the Options of a run, or into a text and an exit status when there
 * is nothing to run. CLI11 does the first pass: it converts values, checks ranges and enforces the
 * options that need one another. Rules it is not given, such as "either of two options", empty
 * names and the order of two times, are checked by hand afterwards, and the first one broken ends
 * the parse. The options member of the result is filled only at the very end, so its presence
 * tells a caller that every check passed.
 */
#include "Options.h"
#include "ExitStatus.h"
#include "ScenarioParser.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#ifndef TRELVANE_VERSION
// A build that defines no version still compiles, and --version then prints "trelvane-emu
// unknown".
#define TRELVANE_VERSION "unknown"
#endif

namespace emulator {

namespace {

constexpr int kExitBadUsage = exit_status::kBadInput;

const char* const kDescription =
    "Runs the Trelvane start-up supervisor on an emulated handheld and prints the\n"
    "timeline of the run: every platform call with its arguments and result, the\n"
    "messages the supervisor's windows handle, its standard output and what the world\n"
    "around it did. Without SCENARIO the built-in default scenario runs. The scenario's\n"
    "[[expect]] entries are checked against the run.\n"
    "'trelvane-emu test PATH...' runs folders of scenarios as tests (see its --help).";

const char* const kFooter =
    "Exit status: 0 when the run completed and met its expectations, 1 when an\n"
    "output (the timeline, the trace, a screenshot, the frames, the recording) cannot\n"
    "be written, which for a file is found before the run, or the device's font\n"
    "cannot be read, 2 on bad usage or a bad scenario file, 3 when an expectation\n"
    "was not met, 141 (quietly) when standard output's reader went away, as for\n"
    "'trelvane-emu | head'.";

// Cuts the text at its commas and drops empty pieces, so "call,,world," gives "call" and "world",
// and an empty text gives an empty list. Spaces are kept: "call, world" yields " world", which
// then matches no kind's name.
std::vector<std::string> split_list(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Equality is let in so that the last piece needs no special case. For "a,b" the second round
    // finds no comma, takes 3 as the end, pushes "b" and moves start to 4, which ends the loop.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        if (comma > start)
            parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

// Compares with the names the trace itself uses for its kinds, letter for letter; null means that
// none matched, which the caller reports as bad usage.
std::optional<trace::TraceKind> kind_named(const std::string& name) {
    for (auto kind : {trace::TraceKind::Call, trace::TraceKind::Message, trace::TraceKind::Output,
                      trace::TraceKind::World}) {
        if (name == trace::trace_kind_name(kind))
            return kind;
    }
    return std::nullopt;
}

} // namespace

const char* emulator_version() {
    return TRELVANE_VERSION;
}

ParsedCommandLine parse_command_line(const std::vector<std::string>& args) {
    Options options;
    // These hold the values of options that need more work after the parse; they reach the Options
    // only once that work has succeeded.
    std::string scenario;
    std::string trace_format = "jsonl";
    std::string kinds;
    std::string calls;
    std::string excluded;
    std::string inside;
    trace::TimeMs from = 0;
    trace::TimeMs to = 0;

    CLI::App app(kDescription, "trelvane-emu");
    app.footer(kFooter);
    app.set_version_flag("--version", std::string("trelvane-emu ") + emulator_version());
    auto* scenario_option =
        app.add_option("SCENARIO", scenario, "the scenario file (TOML) to run")->type_name("FILE");
    // What is left over is reported below, by what it is.
    app.allow_extras();
    auto* trace = app.add_option("--trace", options.trace_path, "also write the trace to FILE")
                      ->type_name("FILE");
    // A format given without --trace fails in the parse. IsMember lets only these two names
    // through, which the choice of the TraceFormat at the end relies on.
    app.add_option("--trace-format", trace_format,
                   "jsonl: JSON Lines (default); chrome: the trace event format of\n"
                   "Perfetto and chrome://tracing")
        ->check(CLI::IsMember({"jsonl", "chrome"}))
        ->needs(trace)
        ->type_name("FORMAT");
    app.add_option("--screenshot", options.screenshot_path,
                   "write the screen at the end of the run to FILE as PNG")
        ->type_name("FILE");
    app.add_option("--frames", options.frames_path,
                   "write a PNG of the screen into DIR whenever it changes, named by\n"
                   "device time (000006040ms.png); DIR is made if missing")
        ->type_name("DIR");
    // Kept out of Options because it leads to no run, only to a text to print.
    bool print_default = false;
    app.add_flag("--print-default-scenario", print_default,
                 "write the built-in default scenario (TOML) to standard output and exit");
    app.add_option("--font", options.font_path,
                   "draw the screen's text with the font in FILE (TrueType or OpenType)\n"
                   "instead of the scenario's or the default, Liberation Sans")
        ->type_name("FILE");
    app.add_flag("--layouts", options.layouts,
                 "beside each screenshot, where the system's windows are on it, as\n"
                 "NAME.layout.json");
    app.add_flag("--realtime", options.realtime,
                 "run against the wall clock instead of virtual time");
    auto* window = app.add_flag("--window", options.window,
                                "run in real time with the device's screen in a window: F1 and "
                                "F2\nthe keypad's menu and back codes, ':' another code, the "
                                "mouse the\nfinger; see docs/desk.md");
    // The range applies to a value that was given. Without the option the scale stays 0, outside
    // the range, and so still means that the scale is to be chosen for the display.
    app.add_option("--scale", options.scale,
                   "window pixels for one of the screen's (1 to 8; default 2 where\n"
                   "the display is large enough)")
        ->check(CLI::Range(1, 8))
        ->needs(window)
        ->type_name("N");
    app.add_option("--skin", options.skin_path,
                   "show the device's front from a skin file (TOML) instead of the\n"
                   "strip of keypad keys")
        ->needs(window)
        ->type_name("FILE");
    // needs() asks for every option it names, but here either --window or --monitor will do, so
    // the rule is checked by hand after the parse. The same holds for --monitor, which takes
    // either --window or --realtime.
    auto* record = app.add_option("--record", options.record_path,
                                  "write the scenario with the user's input (the window's and\n"
                                  "the monitor's) added, which replays the session in virtual\n"
                                  "time, to FILE when the run ends")
                       ->type_name("FILE");
    auto* monitor =
        app.add_option("--monitor", options.monitor_path,
                       "while the run goes in real time (--window or --realtime), take\n"
                       "commands, one a line, each answered with one line, from the Unix\n"
                       "socket PATH (made for the run, removed at its end) or from\n"
                       "standard input ('-', answered on standard output): press CODE [MS],\n"
                       "key NAME, tap X Y, tap control ID, screenshot FILE, pause, resume,\n"
                       "state, help, quit")
            ->type_name("PATH");
    app.add_flag("--strict", options.strict,
                 "exit with status 2 when the scenario drew warnings (a tap that found\n"
                 "nothing, an exit of a program not running, a screenshot after the end,\n"
                 "times that look written in seconds)");
    // The group only gives these options a heading of their own in the help; on the command line
    // they stand among the others.
    auto* group = app.add_option_group("Timeline filters");
    group->add_flag("-q,--quiet", options.filter.quiet,
                    "the story only: the world, the output, and the calls and messages\n"
                    "that change something");
    group->add_option("--only", kinds, "only these kinds: call, message, output, world")
        ->type_name("KINDS");
    group->add_option("--calls", calls, "only the calls and messages whose names match")
        ->type_name("PATTERNS");
    group->add_option("--exclude", excluded, "leave out the entries whose names match")
        ->type_name("PATTERNS");
    group
        ->add_option("--inside", inside,
                     "only what happens inside the calls and messages whose names\n"
                     "match, under each of them; the other filters pick from it")
        ->type_name("PATTERNS");
    // A minus sign would come round to a time near the end of the clock.
    CLI::Validator device_time(
        [](const std::string& text) {
            // An empty result lets the text pass, and anything else becomes the error's message.
            // Only the sign is looked at here: "-5" is refused, while text that is no number at
            // all is left to CLI11's own conversion.
            return !text.empty() && text.front() == '-'
                       ? "a device time is not negative (" + text + ")"
                       : std::string();
        },
        "");
    auto* from_option = group->add_option("--from", from, "leave out what began before MS")
                            ->check(device_time)
                            ->type_name("MS");
    auto* to_option = group->add_option("--to", to, "leave out what began after MS")
                          ->check(device_time)
                          ->type_name("MS");

    ParsedCommandLine parsed;
    // CLI11 takes arguments off the back of the vector it parses, so it expects them last first.
    // Passed in their own order, "--trace out.json" would be read as a file name followed by an
    // option without its value.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        // CallForHelp and CallForVersion derive from ParseError, so their handlers must stand
        // before its handler; otherwise asking for help would end with the bad-usage status. Both
        // leave exit_code at 0.
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        parsed.text = app.help();
        return parsed;
    } catch (const CLI::CallForVersion& version) {
        parsed.text = version.what();
        parsed.text += "\n";
        return parsed;
    } catch (const CLI::ParseError& error) {
        parsed.text = error.what();
        parsed.exit_code = kExitBadUsage;
        return parsed;
    }
    // This comes before the checks below, so the default scenario is printed even when, say,
    // --monitor lacks its partner. What CLI11 itself refuses has already ended the parse.
    if (print_default) {
        parsed.text = std::string(default_scenario_text());
        return parsed;
    }
    // count() tells whether the option was given at all, whatever its value, so an empty path
    // still gets this message first.
    if (monitor->count() && !options.window && !options.realtime) {
        parsed.text = "--monitor requires --window or --realtime: it drives a run in real time";
        parsed.exit_code = kExitBadUsage;
        return parsed;
    }
    // By now a given --monitor is known to have real time with it, so accepting it here is enough
    // to ensure that a recorded run is a live one.
    if (record->count() && !options.window && !monitor->count()) {
        parsed.text = "--record requires --window or --monitor: it records their input";
        parsed.exit_code = kExitBadUsage;
        return parsed;
    }
    // An empty name names nothing; taken as "none given", it would run something else.
    if (scenario_option->count() && scenario.empty()) {
        parsed.text = "the scenario's file name is empty";
        parsed.exit_code = kExitBadUsage;
        return parsed;
    }
    // The path is a reference into options, so this loop has to run before options is moved into
    // the result.
    struct NamedPath {
        const char* option;
        const std::optional<std::string>& path;
        const char* needs;
    };
    for (const NamedPath& named :
         {NamedPath{"--trace", options.trace_path, "a file name"},
          NamedPath{"--screenshot", options.screenshot_path, "a file name"},
          NamedPath{"--frames", options.frames_path, "a folder name"},
          NamedPath{"--font", options.font_path, "a file name"},
          NamedPath{"--skin", options.skin_path, "a file name"},
          NamedPath{"--record", options.record_path, "a file name"},
          NamedPath{"--monitor", options.monitor_path,
                    "a socket's path, or - for standard input"}}) {
        // A null path means the option was not given, which is fine; only one that is there and
        // empty is refused.
        if (named.path && named.path->empty()) {
            parsed.text = std::string(named.option) + " needs " + named.needs;
            parsed.exit_code = kExitBadUsage;
            return parsed;
        }
    }
    // The names are checked one at a time and the first unknown one ends the parse: "call,foo"
    // reports 'foo'. A name given twice is added twice.
    for (const std::string& name : split_list(kinds)) {
        auto kind = kind_named(name);
        if (!kind) {
            parsed.text = "--only: unknown kind '" + name + "' (use call, message, output, world)";
            parsed.exit_code = kExitBadUsage;
            return parsed;
        }
        options.filter.kinds.push_back(*kind);
    }
    options.filter.calls = split_list(calls);
    options.filter.excluded = split_list(excluded);
    options.filter.inside = split_list(inside);
    // Both times start at 0, which is also a time a user may ask for. Going by count() keeps
    // "--from 0" apart from no --from at all, which leaves the filter's field null.
    if (from_option->count())
        options.filter.from = from;
    if (to_option->count())
        options.filter.to = to;
    // Equal times are allowed: --from 5000 --to 5000 keeps a range of a single millisecond.
    if (options.filter.from && options.filter.to && *options.filter.from > *options.filter.to) {
        parsed.text = "--from must not be later than --to";
        parsed.exit_code = kExitBadUsage;
        return parsed;
    }
    // The parse lets leftovers through, so they must be refused here or a mistyped option would be
    // ignored without a word. The first one decides the message: "--tarce" is an unknown option,
    // while "b.toml" after "a.toml" is a second scenario.
    for (const std::string& extra : app.remaining()) {
        parsed.text = !extra.empty() && extra[0] == '-'
                          ? "unknown option " + extra
                          : "only one scenario file can be run at a time (got " + scenario +
                                " and " + extra + ")";
        parsed.exit_code = kExitBadUsage;
        return parsed;
    }
    // Left null when no file was given, which is how the run knows to take the built-in scenario.
    if (!scenario.empty())
        options.scenario_path = scenario;
    options.trace_format = trace_format == "chrome" ? TraceFormat::Chrome : TraceFormat::JsonLines;
    parsed.options = std::move(options);
    return parsed;
}

} // namespace emulator
