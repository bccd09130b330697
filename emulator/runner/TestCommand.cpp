/*
 * Turns the arguments of the test command into a list of scenario files, runs them and reduces the
 * outcome to one exit status. parse() settles everything that can be refused early, so a bad
 * option or an unwritable report place ends the command before a scenario starts. The files found
 * then pass the filter and after it the shard, and the main loop keeps as many runs going as there
 * is room for. Each ended run becomes a verdict through verdict_of(), and the verdicts are held
 * until they can be printed in list order. The closing line, the JUnit report and the exit status
 * are all drawn from that one verdict list.
 */
#include "TestCommand.h"

#include "ExitStatus.h"
#include "JunitReport.h"
#include "Options.h"
#include "OutputPlaces.h"
#include "ScenarioFiles.h"
#include "ScenarioFilter.h"
#include "ScenarioParser.h"
#include "ScenarioRuns.h"
#include "files/ReplacingFile.h"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <thread>

namespace emulator {

namespace {

constexpr int kExitBadUsage = exit_status::kBadInput;
// How much of a failed run's story a report keeps: its end.
constexpr std::size_t kTimelineLines = 40;

using Clock = std::chrono::steady_clock;

// The shard counts from 1, and the default of 1 out of 1 takes every scenario. The default for
// jobs is replaced in parse() before the options are read.
struct TestOptions {
    std::vector<std::string> paths;
    unsigned jobs = 1;
    std::optional<std::string> junit;
    unsigned shard = 1;
    unsigned shards = 1;
    std::vector<std::string> filters;
    bool list = false;
};

// Without options the command is over: exit code 0 means the text is help for standard output, any
// other code means it is a complaint for standard error.
struct Parsed {
    std::optional<TestOptions> options;
    std::string text;
    int exit_code = 0;
};

constexpr unsigned kMostShards = 1000000;

// A count of the shard's numbers: decimal digits only (no sign, no space), not beyond the most.
std::optional<unsigned> shard_number(std::string_view text) {
    // The whole text must be used up: for "4x" from_chars stops at the x and the end check refuses
    // it, while 4294967296 overflows and comes back as an error. The test for empty text stands
    // before front(), which needs a character.
    unsigned value = 0;
    auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failed != std::errc() || end != text.data() + text.size() ||
        !std::isdigit(static_cast<unsigned char>(text.front())) || value > kMostShards)
        return std::nullopt;
    return value;
}

// "K/N", 1 <= K <= N.
std::optional<std::pair<unsigned, unsigned>> parse_shard(std::string_view text) {
    // Splitting at the first slash is enough, since "1/2/3" leaves "2/3" as the second number and
    // shard_number() refuses that. "2/4" gives 2 and 4. "0/4" and "5/4" fail the range test, and
    // so does any K with N = 0.
    std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    auto k = shard_number(text.substr(0, slash));
    auto n = shard_number(text.substr(slash + 1));
    if (!k || !n || *k < 1 || *k > *n)
        return std::nullopt;
    return std::pair(*k, *n);
}

// Reads the arguments and checks what the option library does not. Problems are returned rather
// than printed, so run_test_command() alone decides on the stream and the usage hint.
Parsed parse(const std::vector<std::string>& args) {
    TestOptions options;
    // hardware_concurrency() may return 0 when the number of cores is unknown. The run loop needs
    // at least one job, or it would wait for room that never comes.
    options.jobs = std::max(1u, std::thread::hardware_concurrency());
    std::string shard;
    CLI::App app("Runs every scenario file found under the paths (folders are searched for\n"
                 "*.toml files), each on a device of its own, several at a time, and checks\n"
                 "its expectations. Prints a verdict line per scenario and a closing line.",
                 "trelvane-emu test");
    app.footer("Exit status: 0 when every scenario passed, 3 when any failed or could not\n"
               "run, 2 on bad usage or when the paths hold no scenario (or --filter\n"
               "leaves none), 1 when the JUnit report could not be written.");
    app.add_option("PATH", options.paths, "scenario files and folders of them")
        ->required()
        ->type_name("PATH");
    app.add_option("-j,--jobs", options.jobs, "run N scenarios at a time (default: one per core)")
        ->check(CLI::Range(1u, 256u))
        ->type_name("N");
    app.add_option("--junit", options.junit, "also write the verdicts to FILE as JUnit XML")
        ->type_name("FILE");
    // An option that fills a vector would otherwise go on taking the arguments after it, so in
    // "--filter GLOB PATH" the path would be swallowed as a second glob. With one value per use,
    // several globs need the option repeated or a ':' between them.
    app.add_option("--filter", options.filters,
                   "run only the scenarios whose names match GLOB ('*' any run of\n"
                   "characters, '?' one), a glob that starts with '-' leaving out\n"
                   "what it matches; several globs separated by ':', and the option\n"
                   "given again, add to the choice")
        ->type_name("GLOB")
        ->allow_extra_args(false);
    app.add_flag("--list", options.list,
                 "print the names of the scenarios that would run, one a line, and\n"
                 "run none");
    app.add_option("--shard", shard,
                   "run only the K-th of N equal shares of the scenarios found\n"
                   "(1 <= K <= N), for CI jobs that split a suite between them")
        ->type_name("K/N");
    Parsed parsed;
    // CLI11 takes a vector of arguments last one first and consumes it from the back, hence the
    // reversed copy.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // The request for help is itself a kind of ParseError in CLI11, so it must be caught first;
    // otherwise --help would end as bad usage.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        parsed.text = app.help();
        return parsed;
    } catch (const CLI::ParseError& error) {
        parsed.text = error.what();
        parsed.exit_code = kExitBadUsage;
        return parsed;
    }
    if (!shard.empty()) {
        std::optional<std::pair<unsigned, unsigned>> k_of_n = parse_shard(shard);
        if (!k_of_n) {
            parsed.text = "--shard: " + shard +
                          " is not K/N with 1 <= K <= N <= " + std::to_string(kMostShards) +
                          " (for example 2/4)";
            parsed.exit_code = kExitBadUsage;
            return parsed;
        }
        options.shard = k_of_n->first;
        options.shards = k_of_n->second;
    }
    // The option can be given and still hold no glob, which is refused here instead of being taken
    // for a run without a filter.
    if (!options.filters.empty() && ScenarioFilter(options.filters).empty()) {
        parsed.text = "--filter needs a glob";
        parsed.exit_code = kExitBadUsage;
        return parsed;
    }
    if (options.junit && options.junit->empty()) {
        parsed.text = "--junit needs a file name";
        parsed.exit_code = kExitBadUsage;
        return parsed;
    }
    // The report is written at the end; a place it cannot go is found before the runs.
    if (options.junit) {
        // This failure has a status of its own, kOutputFailed, which also makes the caller leave
        // out the hint to read the usage.
        if (auto problem = cannot_write_file(*options.junit, WrittenHow::Replacing)) {
            parsed.text = *options.junit + ": cannot write the JUnit report: " + *problem;
            parsed.exit_code = exit_status::kOutputFailed;
            return parsed;
        }
    }
    parsed.options = std::move(options);
    return parsed;
}

// Takes the program's own prefix off the start of each line that has it; the same words further
// inside a line stay. Each line of the result ends in a newline, even if the last one of the input
// did not, so verdict_of() can append a line of its own. Empty text stays empty.
std::string without_prefix(std::string text) {
    static const std::string prefix = "trelvane-emu: ";
    std::string result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (line.starts_with(prefix))
            line.remove_prefix(prefix.size());
        result.append(line);
        result += '\n';
        start = end + 1;
    }
    return result;
}

// Walks back from the end and counts the newlines that have text after them; one that is the very
// last character only closes the last line and is not counted. The step forward before leaving the
// loop puts the cut just behind the newline, so the result starts with a whole line. A text too
// short to reach the limit is returned whole.
std::string last_lines(const std::string& text, std::size_t count) {
    std::size_t start = text.size();
    for (std::size_t lines = 0; start > 0 && lines <= count;) {
        --start;
        if (text[start] == '\n' && start + 1 < text.size())
            ++lines;
        if (lines > count) {
            ++start;
            break;
        }
    }
    return text.substr(start);
}

// The pictures a run wrote, as its summary names them, with their absolute paths.
std::vector<std::string> screenshots_in(const std::string& out) {
    static const std::string said = "Screenshot written to ";
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos)
            end = out.size();
        std::string_view line(out.data() + start, end - start);
        // The full stop ends the sentence and is not part of the name: "Screenshot written to
        // a.bmp." yields a.bmp. The size test requires at least one character between the two.
        if (line.starts_with(said) && line.ends_with('.') && line.size() > said.size() + 1) {
            std::string file(line.substr(said.size(), line.size() - said.size() - 1));
            std::error_code failed;
            // A relative name is resolved against the runner's current directory. If that fails,
            // the name is kept as the run wrote it, so the picture is still listed.
            std::filesystem::path absolute = std::filesystem::absolute(file, failed);
            found.push_back(failed ? file : absolute.lexically_normal().string());
        }
        start = end + 1;
    }
    return found;
}

std::string counted(std::size_t count, const char* one, const char* more) {
    return std::to_string(count) + " " + (count == 1 ? one : more);
}

// The verdict on a run from how it ended and what it wrote: its failed expectations, or why
// it could not run, with the end of its story.
ScenarioVerdict verdict_of(const std::string& path, const EndedRun& run) {
    // What the run wrote to standard error is kept for a passed run too, but verdict_line() shows
    // it only for the others.
    ScenarioVerdict verdict;
    verdict.path = path;
    verdict.seconds = run.seconds;
    verdict.details = without_prefix(run.err);
    if (run.signal == 0 && run.exit_status == exit_status::kSuccess) {
        verdict.verdict = Verdict::Passed;
        return verdict;
    }
    // Only a run that exited by itself with kExpectationFailed has failed; a signal or any other
    // status means that its expectations were not settled, which is an error.
    verdict.verdict = run.signal == 0 && run.exit_status == exit_status::kExpectationFailed
                          ? Verdict::Failed
                          : Verdict::Error;
    verdict.timeline = last_lines(run.out, kTimelineLines);
    verdict.screenshots = screenshots_in(run.out);
    if (run.signal != 0)
        verdict.details += "the run ended with signal " + std::to_string(run.signal) + " (" +
                           strsignal(run.signal) + ")\n";
    else if (verdict.verdict == Verdict::Error && verdict.details.empty())
        verdict.details = "the run exited with status " + std::to_string(run.exit_status) + "\n";
    // The message is the first line of the details. A run that wrote something before a signal
    // ended it therefore keeps its own first words as the message, and the signal is named further
    // down in the details.
    verdict.message = verdict.details.substr(0, verdict.details.find('\n'));
    return verdict;
}

std::string verdict_line(const ScenarioVerdict& verdict, std::size_t done, std::size_t total) {
    std::string count = std::to_string(total);
    std::string index = std::to_string(done);
    // The position is padded to the width of the total so that the lines align: 7 of 120 becomes
    // "[  7/120] ". It must not exceed the total, or the unsigned subtraction would wrap round.
    std::string line =
        "[" + std::string(count.size() - index.size(), ' ') + index + "/" + count + "] ";
    switch (verdict.verdict) {
    case Verdict::Passed:
        return line + "PASS  " + verdict.path + "\n";
    case Verdict::Failed:
        line += "FAIL  " + verdict.path + "\n";
        break;
    case Verdict::Error:
        line += "ERROR " + verdict.path + "\n";
        break;
    }
    std::size_t start = 0;
    while (start < verdict.details.size()) {
        std::size_t end = verdict.details.find('\n', start);
        if (end == std::string::npos)
            end = verdict.details.size();
        line += "        " + verdict.details.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return line;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Shares standard output between a passing status line and lasting text. The status line has no
// newline, so everything printed while one may be showing has to go through print(), which erases
// it first. When output is not a terminal no status line or control sequence is written, which
// keeps logs and pipes plain.
class Progress {
public:
    explicit Progress(std::size_t total) : m_total(total), m_live(isatty(STDOUT_FILENO)) {}

    void running(std::size_t done, std::size_t active) {
        if (!m_live)
            return;
        // The carriage return goes back to the first column and the escape sequence clears the
        // line, so a shorter status leaves nothing of a longer one behind.
        std::cout << "\r\033[Krunning " << active << ", " << done << " of " << m_total << " done"
                  << std::flush;
    }
    void print(const std::string& text) {
        if (m_live)
            std::cout << "\r\033[K";
        std::cout << text << std::flush;
    }

private:
    std::size_t m_total;
    bool m_live;
};

} // namespace

// Exits early for help, bad usage, an empty choice and --list; otherwise each chosen scenario gets
// exactly one verdict, whether or not it could be run.
int run_test_command(const std::vector<std::string>& args) {
    Parsed parsed = parse(args);
    if (!parsed.options) {
        if (parsed.exit_code == exit_status::kOutputFailed) {
            std::cerr << "trelvane-emu test: " << parsed.text << "\n";
            return parsed.exit_code;
        }
        if (parsed.exit_code != 0) {
            std::cerr << "trelvane-emu test: " << parsed.text << "\n"
                      << "Try 'trelvane-emu test --help'.\n";
            return parsed.exit_code;
        }
        std::cout << parsed.text;
        return 0;
    }
    const TestOptions& options = *parsed.options;
    std::string error;
    // No list at all means that the search failed and gave a reason; an empty list means that it
    // worked and found nothing. Both end with the status for bad usage.
    auto all = find_scenarios(options.paths, &error);
    if (!all) {
        std::cerr << "trelvane-emu test: " << error << "\n";
        return kExitBadUsage;
    }
    if (all->empty()) {
        std::cerr << "trelvane-emu test: no scenario files (*.toml) found\n";
        return kExitBadUsage;
    }
    std::vector<std::string> chosen;
    ScenarioFilter filter(options.filters);
    std::copy_if(all->begin(), all->end(), std::back_inserter(chosen),
                 [&filter](const std::string& path) { return filter.takes(path); });
    if (chosen.empty()) {
        std::cerr << "trelvane-emu test: no scenario matches --filter '" << filter.text()
                  << "' (of " << counted(all->size(), "scenario", "scenarios")
                  << " found; 'trelvane-emu test --list PATH...' lists them)\n";
        return kExitBadUsage;
    }
    std::vector<std::string> scenarios;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        // Deals the scenarios out in turn, so the shares differ by at most one: shard 2/3 of seven
        // takes indices 1 and 4. The shares of separate jobs fit together only if each job sees
        // the same list in the same order. With more shards than scenarios a share can be empty,
        // and such a run ends with success.
        if (i % options.shards == options.shard - 1)
            scenarios.push_back(chosen[i]);
    }
    if (options.list) {
        for (const std::string& path : scenarios)
            std::cout << path << "\n";
        // Flushing first brings a failed write, to a full disk for example, into the stream's
        // state before the exit status is taken from it.
        std::cout.flush();
        return std::cout ? exit_status::kSuccess : exit_status::kOutputFailed;
    }

    Clock::time_point began = Clock::now();
    std::vector<ScenarioVerdict> verdicts(scenarios.size());
    Progress progress(scenarios.size());
    std::size_t next = 0;
    std::size_t done = 0;
    std::size_t printed = 0;
    std::vector<bool> concluded(scenarios.size());
    std::vector<std::string> descriptions(scenarios.size());
    // The verdicts are printed in the order of the scenarios, whichever run ends first.
    auto conclude = [&](std::size_t index, ScenarioVerdict verdict) {
        verdicts[index] = std::move(verdict);
        concluded[index] = true;
        ++done;
        for (; printed < scenarios.size() && concluded[printed]; ++printed)
            progress.print(verdict_line(verdicts[printed], printed + 1, scenarios.size()));
    };
    ScenarioRuns runs;
    if (!runs.in_copies())
        std::cerr << "trelvane-emu test: copies of this process cannot be made here; the "
                     "scenarios run one at a time in the runner itself\n";
    while (done < scenarios.size()) {
        // Fills the free room before waiting. Scenarios that cannot be read or started are
        // concluded on the spot and take no room, so the loop goes straight on to the next one.
        while (next < scenarios.size() && runs.started() < runs.room(options.jobs)) {
            std::size_t index = next++;
            const std::string& path = scenarios[index];
            // A scenario that cannot be read is reported without a run.
            ScenarioError scenario_error;
            std::optional<Scenario> scenario = load_scenario_file(path, &scenario_error);
            if (!scenario) {
                conclude(index, {path,
                                 Verdict::Error,
                                 scenario_error.message,
                                 scenario_error.message + "\n",
                                 "",
                                 0,
                                 "",
                                 {}});
                continue;
            }
            // An ended run brings back only its index, so the description is kept here until the
            // verdict is made.
            descriptions[index] = scenario->description;
            std::string why;
            if (!runs.start(index, path, &why))
                conclude(index,
                         {path, Verdict::Error, why, why + "\n", "", 0, scenario->description, {}});
        }
        // next_ended() may be called only while a run is started. With none started there was room
        // left, so the inner loop can have stopped only because the list was used up; every
        // scenario is then concluded and the outer loop ends.
        if (runs.started() == 0)
            continue;
        progress.running(done, runs.started());
        EndedRun ended = runs.next_ended();
        ScenarioVerdict verdict = verdict_of(scenarios[ended.index], ended);
        verdict.description = descriptions[ended.index];
        conclude(ended.index, std::move(verdict));
    }
    double seconds = seconds_since(began);

    std::size_t passed = 0;
    std::size_t failed = 0;
    for (const ScenarioVerdict& verdict : verdicts) {
        passed += verdict.verdict == Verdict::Passed;
        failed += verdict.verdict == Verdict::Failed;
    }
    // Whatever neither passed nor failed is an error, including the scenarios that never ran.
    std::size_t errors = verdicts.size() - passed - failed;
    // The notes appear only where they apply. With 27 files found, 3 filtered out and shard 1/2,
    // they read "3 scenarios left out by --filter, shard 1/2 of 24, " ahead of the time, and the
    // line counts 12 scenarios.
    std::string notes;
    if (chosen.size() < all->size())
        notes += counted(all->size() - chosen.size(), "scenario", "scenarios") +
                 " left out by --filter, ";
    if (options.shards > 1)
        notes += "shard " + std::to_string(options.shard) + "/" + std::to_string(options.shards) +
                 " of " + std::to_string(chosen.size()) + ", ";
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.2f", seconds);
    progress.print(counted(verdicts.size(), "scenario", "scenarios") + ": " +
                   std::to_string(passed) + " passed, " + std::to_string(failed) + " failed, " +
                   counted(errors, "error", "errors") + " (" + notes + elapsed + " s)\n");
    if (options.junit) {
        files::ReplacingFile junit(*options.junit);
        std::string report = junit_report(verdicts, seconds, emulator_version());
        if (junit.file())
            std::fwrite(report.data(), 1, report.size(), junit.file());
        // The result of commit() decides whether the report counts as written. A failure here
        // outranks the verdicts: the command ends with kOutputFailed even when scenarios failed.
        if (!junit.commit()) {
            std::cerr << "trelvane-emu test: " << *options.junit
                      << ": cannot write the JUnit report: " << junit.error() << "\n";
            return exit_status::kOutputFailed;
        }
    }
    // Errors count like failures here, so one scenario that could not be run is enough to deny
    // success.
    return passed == verdicts.size() ? exit_status::kSuccess : exit_status::kExpectationFailed;
}

} // namespace emulator
