/*
 * Carries out one run from the scenario's text to the exit status. It loads the scenario, font and
 * skin and checks the outputs, then builds a Session and attaches sinks for the timeline, the
 * trace, the expectations and output failures. A window, or a desk without one, and a monitor may
 * drive the session while it runs. Afterwards these are shut down in order, the summary is
 * written, and the worst problem found decides the status. Problems go to standard error, the
 * timeline and summary to standard output.
 */
#include "ScenarioRun.h"

#include "ChromeTraceWriter.h"
#include "ExitStatus.h"
#include "ExpectationChecker.h"
#include "FontFile.h"
#include "FrameRecorder.h"
#include "HandleLabels.h"
#include "InputRecording.h"
#include "LiveWindow.h"
#include "Monitor.h"
#include "Options.h"
#include "OutputPlaces.h"
#include "OutputStream.h"
#include "RealTimeDesk.h"
#include "ScenarioParser.h"
#include "Session.h"
#include "SystemResources.h"
#include "TimelinePrinter.h"
#include "device/Text.h"
#include "files/ReplacingFile.h"
#include "trace/JsonTraceWriter.h"

#include "platform/host/SystemHost.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

namespace emulator {

namespace {

using namespace exit_status;

// Says how a run ended that the user did not end. The exit time is the session's clock, while the
// limit is the scenario's own figure.
std::string summary(const Scenario& scenario, const platform::SystemRun& run, device::TimeMs end) {
    std::string text;
    if (run.outcome == platform::RunOutcome::Exited) {
        text = "The supervisor exited with code " + std::to_string(run.exit_code) + " at ";
        append_number(text, end);
        text += " ms.\n";
    } else {
        text = "The time limit of ";
        append_number(text, scenario.time_limit);
        text += " ms was reached with the supervisor still running.\n";
    }
    return text;
}

// Ends the run at the next blocking call once an output has failed: nothing more that
// happens could be written.
class StopWhenOutputFails final : public trace::TraceSink {
public:
    StopWhenOutputFails(device::Device& device, std::vector<const OutputStream*> outputs)
        : m_device(device), m_outputs(std::move(outputs)) {}

    void begun(const trace::TraceEntry&) override { check(); }
    void finished(const trace::TraceEntry&) override { check(); }

private:
    // The run is stopped by moving its time limit to the present moment, so it ends as if the
    // limit had been reached. The flag makes this happen once; later entries return at the top.
    void check() {
        if (m_stopped)
            return;
        for (const OutputStream* output : m_outputs) {
            if (output->failed()) {
                m_stopped = true;
                m_device.set_time_limit(m_device.now());
            }
        }
    }

    device::Device& m_device;
    // Not owned: the streams must outlive this sink.
    std::vector<const OutputStream*> m_outputs;
    bool m_stopped = false;
};

// Chooses the exit status for a stream that failed. A reader that went away, as with a pipe into
// head, is a normal way to end and gets no message; any other failure is named with its cause.
int report_failed(const OutputStream& output) {
    if (output.reader_gone())
        return kReaderGone;
    std::cerr << "trelvane-emu: " << output.name() << ": writing failed: " << output.error()
              << "\n";
    return kOutputFailed;
}

// Each failed expectation on standard error, named by its place in the scenario; the count
// on standard output with the rest of the summary.
void report_expectations(OutputStream& out, const std::string& source,
                         const ExpectationChecker& checker) {
    // A scenario without expectations gets no line about them.
    if (checker.count() == 0)
        return;
    for (const ExpectationFailure& failure : checker.failures()) {
        // The line number lets an editor jump to the expectation. The text ends with a colon only
        // when trace entries follow it.
        std::cerr << "trelvane-emu: " << source << ':' << failure.line
                  << ": expectation not met: " << failure.summary << "\n  " << failure.found
                  << (failure.entries.empty() ? "\n" : ":\n");
        for (const std::string& entry : failure.entries)
            std::cerr << "  " << entry << "\n";
    }
    std::size_t failed = checker.failures().size();
    std::string count = std::to_string(checker.count());
    // With three expectations and one failure this reads "1 of 3 expectations not met."; a single
    // expectation that is met gets a sentence without a number.
    out.write(failed == 0
                  ? (checker.count() == 1 ? "The expectation was met.\n"
                                          : "All " + count + " expectations were met.\n")
                  : std::to_string(failed) + " of " + count +
                        (checker.count() == 1 ? " expectation" : " expectations") + " not met.\n");
}

// How the run ended when the user ended it, for the summary.
std::string ended_by_user(RunEnding ending, device::TimeMs at) {
    std::string time = std::to_string(at) + " ms";
    switch (ending) {
    case RunEnding::WindowClosed:
        return "The window was closed at " + time + " with the supervisor still running.\n";
    case RunEnding::DisplayLost:
        return "The run ended at " + time +
               ", when the window's display went away, with the supervisor still running.\n";
    case RunEnding::MonitorQuit:
        return "The monitor's quit ended the run at " + time +
               " with the supervisor still running.\n";
    case RunEnding::Interrupted:
        return "The run was interrupted at " + time + " with the supervisor still running.\n";
    }
    // Reached only by a value that none of the cases covers. Without a default case, compilers can
    // warn when a new RunEnding is not handled above.
    return {};
}

// The scenario as it was read for the run, with what the user did at the window added, so
// that it replays the session in virtual time.
bool write_recording(OutputStream& out, const Options& options, std::string_view text,
                     const Scenario& scenario, const LiveDesk& window) {
    std::string error;
    // The text is the one read before the run, so a scenario file edited meanwhile does not change
    // what is recorded.
    std::optional<std::string> recording =
        recorded_scenario(text, scenario.source, window.recorded(), window.closed_at(), &error);
    if (recording) {
        files::ReplacingFile file(*options.record_path);
        if (file.file())
            std::fwrite(recording->data(), 1, recording->size(), file.file());
        // commit() is called only when the file could be opened. Either failure fills error, as a
        // failure to build the recording does, so the one test below covers them all.
        if (!file.file() || !file.commit())
            error = *options.record_path + ": cannot write the recording: " + file.error();
    }
    if (!error.empty()) {
        std::cerr << "trelvane-emu: " << error << "\n";
        return false;
    }
    out.write("The session's input (" + std::to_string(window.recorded().size()) +
              (window.recorded().size() == 1 ? " entry" : " entries") + ") recorded in " +
              *options.record_path + ".\n");
    return true;
}

} // namespace

// Uses a font shelf for this run alone; the other overload takes the caller's, so that several
// runs can share one.
int run_scenario(const Options& options) {
    FontShelf fonts;
    return run_scenario(options, fonts);
}

int run_scenario(const Options& options, FontShelf& fonts) {
    // Declared first and so destroyed last: the timeline and the monitor's answers write to it.
    OutputStream out;

    ScenarioError scenario_error;
    // Starts as the built-in scenario and is handed to the loader when a file is given. It is kept
    // beyond the parsing because a recording is built from the text, not from the parsed Scenario.
    std::string scenario_text(default_scenario_text());
    std::optional<Scenario> scenario =
        options.scenario_path
            ? load_scenario_file(*options.scenario_path, &scenario_error, &scenario_text)
            : parse_scenario(scenario_text, kDefaultScenarioName, &scenario_error);
    if (!scenario) {
        std::cerr << "trelvane-emu: " << scenario_error.message << "\n";
        return kBadInput;
    }

    // The command line's font, else the scenario's (beside the scenario file), else the default.
    std::optional<std::string> font_path = options.font_path;
    // A scenario "runs/a.toml" that names "f.ttf" gets "runs/f.ttf"; an absolute font path
    // replaces the folder when joined. The built-in scenario has no folder, so its font path is
    // taken as it is.
    if (!font_path && scenario->font)
        font_path =
            options.scenario_path
                ? (std::filesystem::path(*options.scenario_path).parent_path() / *scenario->font)
                      .string()
                : *scenario->font;
    std::string font_error;
    const device::FontFace* font = fonts.open(font_path, &font_error);
    if (!font) {
        std::cerr << "trelvane-emu: " << font_error << "\n";
        // A font that someone named is bad input; failing to open the default one means that this
        // machine cannot run the emulator.
        return font_path ? kBadInput : kCannotRun;
    }

    Skin skin = default_skin();
    if (options.skin_path) {
        std::string skin_error;
        std::optional<Skin> loaded = load_skin(*options.skin_path, &skin_error);
        if (!loaded) {
            std::cerr << "trelvane-emu: " << skin_error << "\n";
            return kBadInput;
        }
        skin = std::move(*loaded);
    }
    // Tested after the skin is chosen, since the size depends on both the skin and the scale.
    if (auto too_large = window_too_large(skin, options.scale)) {
        std::cerr << "trelvane-emu: " << *too_large << "\n";
        return kBadInput;
    }

    // Every output is checked before anything is written or run.
    if (std::optional<std::string> unwritable = unwritable_output(options, *scenario)) {
        std::cerr << "trelvane-emu: " << *unwritable << "\n";
        return kOutputFailed;
    }

    // Declared before the session and the trace writer, so that the stream outlives what writes to
    // it.
    std::unique_ptr<OutputStream> trace_file;
    if (options.trace_path) {
        trace_file = std::make_unique<OutputStream>(*options.trace_path);
        if (!trace_file->is_open()) {
            std::cerr << "trelvane-emu: " << *options.trace_path
                      << ": cannot write the trace file: " << trace_file->error() << "\n";
            return kOutputFailed;
        }
    }

    out.write("Scenario: " + scenario->source);
    if (!scenario->description.empty())
        out.write(" - " + scenario->description);
    out.write("\n");

    // The parser accepts --monitor only with one of these two, so a run with a monitor always
    // counts as live.
    bool live = options.realtime || options.window;
    Session session(*scenario, live ? device::ClockMode::RealTime : device::ClockMode::Virtual,
                    font);
    if (options.layouts)
        session.write_layouts();
    device::Device& device = session.device();
    HandleLabels labels(device);
    // The function holds a reference to labels, which must therefore outlive values and whatever
    // formats handles through it.
    ValueText values([&labels](const trace::Value& handle) { return labels.label(handle); });
    TimelinePrinter timeline(out, options.filter, values, live);
    session.add_sink(&timeline);
    std::unique_ptr<trace::TraceSink> trace_writer;
    // The format matters only when there is a trace file, so at most one writer is made. The
    // Chrome format is also given the system image's file name.
    if (trace_file && options.trace_format == TraceFormat::Chrome)
        trace_writer = std::make_unique<ChromeTraceWriter>(
            *trace_file, device::to_utf8(device::file_name_of(platform::kSystemImagePath)));
    else if (trace_file)
        trace_writer = std::make_unique<trace::JsonTraceWriter>(*trace_file);
    if (trace_writer)
        session.add_sink(trace_writer.get());
    std::vector<const OutputStream*> outputs{&out};
    if (trace_file)
        outputs.push_back(trace_file.get());
    // Made even when nothing is expected, because the steps after the run ask it for its results;
    // it listens to the run only if it has something to check.
    ExpectationChecker checker(device, scenario->expectations, values);
    if (checker.count())
        session.add_sink(&checker);
    StopWhenOutputFails stop(device, std::move(outputs));
    session.add_sink(&stop);

    // A run that cannot begin leaves no trace file: it would hold the writer's first lines.
    // (What the writers still write as they close goes to the removed file.)
    auto cannot_begin = [&](int status) {
        if (trace_file)
            std::remove(options.trace_path->c_str());
        return status;
    };

    std::optional<FrameRecorder> frames;
    if (options.frames_path) {
        frames.emplace(device, *options.frames_path);
        if (frames->error()) {
            std::cerr << "trelvane-emu: " << *frames->error() << "\n";
            return cannot_begin(kOutputFailed);
        }
    }

    // Either a real window or a desk without one, both used through LiveDesk from here on; null
    // when the run takes no live input.
    std::unique_ptr<LiveDesk> window;
    if (options.window) {
        std::string window_error;
        // The skin is moved away here and must not be used afterwards.
        window = open_live_window(session,
                                  {scenario->source, options.scale, std::move(skin), font, values},
                                  &window_error);
        if (!window) {
            std::cerr << "trelvane-emu: " << window_error << "\n";
            return cannot_begin(kCannotRun);
        }
    } else if (options.monitor_path) {
        std::string desk_error;
        window = open_real_time_desk(session, &desk_error);
        if (!window) {
            std::cerr << "trelvane-emu: " << desk_error << "\n";
            return cannot_begin(kCannotRun);
        }
    }
    // Answers to standard input's commands go to standard output, with the timeline, on
    // the device's thread that writes it.
    std::optional<monitor::Monitor> monitor;
    if (options.monitor_path) {
        // The window is never null here: a monitor path without --window has made the desk just
        // above.
        monitor.emplace(*options.monitor_path, *window, values, [&out](const std::string& answer) {
            out.write(answer + "\n");
            // Whoever sent the command may be waiting for the answer, so it must not stay in the
            // buffer.
            out.flush();
        });
        std::string monitor_error;
        if (!monitor->start(&monitor_error)) {
            std::cerr << "trelvane-emu: " << monitor_error << "\n";
            return cannot_begin(kOutputFailed);
        }
    }

    // Filled at the moment the time limit is reached. If the supervisor exits by itself it stays
    // null, and the summary measures the resources after the run instead.
    std::optional<SystemResources> held_at_the_limit;
    device.set_on_time_limit([&] { held_at_the_limit = system_resources(device); });
    platform::SystemRun run = session.run();
    // The monitor goes first because it works on the window, which must still be there while it
    // stops.
    if (monitor)
        monitor->stop();
    if (window)
        window->finish();
    if (frames)
        frames->finish();
    // An exit code is passed on only if the supervisor really exited, so that a run cut off by its
    // limit is not taken for one that ended with some code.
    checker.finish(run.outcome == platform::RunOutcome::Exited ? std::optional(run.exit_code)
                                                               : std::nullopt);
    // The timeline's last lines must come out before the summary written below.
    timeline.flush();
    // Destroying the writer lets it write its closing lines, which has to happen before the trace
    // file is closed.
    trace_writer.reset();

    // Tested before the summary, which could not be written either.
    if (out.failed())
        return report_failed(out);
    // Closing is part of the test: buffered data may fail to reach the file only now.
    if (trace_file && !trace_file->close())
        return report_failed(*trace_file);
    std::optional<device::TimeMs> closed_at = window ? window->closed_at() : std::nullopt;
    std::optional<std::string> display_lost = window ? window->display_lost() : std::nullopt;
    if (display_lost)
        std::cerr << "trelvane-emu: " << *display_lost << "\n";
    // A run the user ended comes back as a reached time limit, and closed_at tells the two apart.
    // If the supervisor had already exited, its exit is what gets reported. closed_at is set only
    // when there is a window, so the window can be used here.
    if (closed_at && run.outcome == platform::RunOutcome::TimeLimit) {
        out.write(ended_by_user(*window->ending(), *closed_at));
    } else {
        out.write(summary(*scenario, run, session.now()));
    }
    out.write("At the end the system's process held " +
              describe(held_at_the_limit.value_or(system_resources(device))) + ".\n");
    for (const std::string& warning : session.warnings())
        std::cerr << "trelvane-emu: warning: " << warning << "\n";
    if (!session.warnings().empty())
        out.write(std::to_string(session.warnings().size()) +
                  (session.warnings().size() == 1 ? " warning.\n" : " warnings.\n"));
    // Taken after the run but before the lists below, so that this file, or its error, is reported
    // with the scenario's own screenshots.
    if (options.screenshot_path)
        session.take_screenshot(*options.screenshot_path);
    for (const std::string& file : session.screenshots_written())
        out.write("Screenshot written to " + file + ".\n");
    // Only noted here, so that the rest of the summary and the expectations are still reported
    // before the status is decided.
    bool screenshots_failed = !session.screenshot_errors().empty();
    if (frames && frames->error()) {
        std::cerr << "trelvane-emu: " << *frames->error() << "\n";
        screenshots_failed = true;
    }
    if (frames)
        out.write(std::to_string(frames->written()) +
                  (frames->written() == 1 ? " frame" : " frames") + " written to " +
                  frames->folder() + ".\n");
    for (const std::string& error : session.screenshot_errors())
        std::cerr << "trelvane-emu: " << error << "\n";
    if (trace_file)
        out.write("Trace written to " + *options.trace_path + ".\n");
    // A failed recording ends the function at once, before the expectations are reported.
    if (window && options.record_path &&
        !write_recording(out, options, scenario_text, *scenario, *window))
        return kOutputFailed;
    report_expectations(out, scenario->source, checker);
    // The last of the summary may still be buffered, so closing is what shows whether standard
    // output took all of it. A failure here outranks the results below.
    if (!out.close())
        return report_failed(out);
    // From here the order sets the priority: a run with a failed screenshot and an unmet
    // expectation returns kOutputFailed, not kExpectationFailed.
    if (display_lost)
        return kCannotRun;
    if (screenshots_failed)
        return kOutputFailed;
    if (!checker.failures().empty())
        return kExpectationFailed;
    // Warnings change the status only under --strict, and only when nothing above has already
    // decided it.
    return options.strict && !session.warnings().empty() ? kBadInput : kSuccess;
}

} // namespace emulator
