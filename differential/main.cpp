/*
 * Runs the trace comparison from the command line and turns its outcome into an exit status. main
 * parses the options, reads the known differences and both traces, and hands them to diff_traces.
 * The result is first asked whether the run on Wine stopped short, then whether it was late for a
 * window; either one ends the program with a description in place of the report. Otherwise the
 * report is written, and the status depends on whether the comparison holds a disagreement. Errors
 * go to standard error.
 */
#include "KnownDifferences.h"
#include "LateWindow.h"
#include "Report.h"
#include "StoppedShort.h"
#include "TraceDiff.h"
#include "TraceReader.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>
#include <sstream>

using namespace differential;

namespace {

// kFooter tells users these numbers, so a change here needs one there.
constexpr int kExitAgree = 0;
constexpr int kExitDisagree = 1;
constexpr int kExitBadInput = 2;
// Shared by both early outcomes, the run that stopped short and the late window lookup.
constexpr int kExitWineStoppedShort = 3;

const char* const kDescription =
    "Compares a trace of the system on the emulated device with a trace of the same run\n"
    "on Wine (both JSON Lines, as trelvane-emu --trace writes them) and shows every\n"
    "disagreement. The calls, messages and output are compared; the world's entries are\n"
    "not. Handles and process ids are renamed in each trace by the order they first\n"
    "appear (window#1, pid#1), so that the two sides' own numbers do not matter. The\n"
    "entries are aligned by a minimal diff over kind, depth, name, args, result, out,\n"
    "error and whether the call returned. Both traces count from the system's start;\n"
    "Wine runs in real time and falls behind the device's virtual time, so its lag (its\n"
    "time less the device's) may grow from one aligned pair to the next by at most the\n"
    "tolerance, and Wine may be ahead by at most --ahead-ms. A Wine trace that ends (or\n"
    "never began) while the device's goes on is a run on Wine that did not get going,\n"
    "told as such and not as a disagreement, and so is a first disagreement where the\n"
    "device's FindWindowW found a window that Wine's did not find yet (the program started\n"
    "had not shown it in real time). Known differences (--known) are taken out first: "
    "[[skip]]\n"
    "rules drop entries of one side (with the entries nested in them), [[ignore_field]]\n"
    "rules leave a field (or a pattern in it) out of the comparison, [[alias]] rules\n"
    "make several names one, [[repeat]] rules compare unchanged loop rounds once and\n"
    "[[unnumbered]] rules stop telling handles of a kind apart (see the top of\n"
    "wine/known-differences.toml).\n"
    "Each disagreement is shown as a hunk: only on device, only on wine, differs, or\n"
    "time, with the entries' ids in the files.";

const char* const kFooter =
    "Exit status: 0 when the traces agree, 1 when they disagree, 2 on bad usage, an\n"
    "unreadable or malformed trace or a bad rules file (named FILE:LINE), 3 when the\n"
    "Wine side stopped short of the device's or was late for a window lookup.\n";

// CLI11 takes an empty string as acceptance and other text as the error. The whole text has to be
// consumed, so 12x fails; +5 fails because from_chars takes no plus sign, -1 parses but is
// refused, and a number beyond the signed 64-bit range is reported as a failure.
const CLI::Validator kWholeNumber(
    [](std::string& text) {
        std::int64_t value = 0;
        auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (failure != std::errc() || end != text.data() + text.size() || value < 0)
            return "must be a whole number from 0, not " + text;
        return std::string();
    },
    "", "whole number");

} // namespace

int main(int argc, char** argv) {
    std::int64_t tolerance_ms = 250;
    std::int64_t ahead_ms = 100;
    std::int64_t max_hunks = 50;
    // Below zero means that no limit was given. The validator lets only numbers from 0 through, so
    // 0 is a real limit.
    std::int64_t until_ms = -1;
    std::string known_path;
    std::string device_path;
    std::string wine_path;

    CLI::App app(kDescription, "trelvane-tracediff");
    app.footer(kFooter);
    app.add_option("--tolerance-ms", tolerance_ms,
                   "how much more in ms Wine may lag behind the device at an aligned entry\n"
                   "than at the one before (default 250)")
        ->check(kWholeNumber)
        ->type_name("N");
    app.add_option("--ahead-ms", ahead_ms,
                   "how far in ms Wine may be ahead of the device (default 100)")
        ->check(kWholeNumber)
        ->type_name("N");
    app.add_option("--known", known_path, "the known differences (TOML)")->type_name("FILE");
    app.add_option("--max", max_hunks, "show at most N disagreements (default 50)")
        ->check(kWholeNumber)
        ->type_name("N");
    app.add_option("--until-ms", until_ms,
                   "the run's time limit: what began from then on is left out, and what\n"
                   "was still open then counts as not returned, on both sides")
        ->check(kWholeNumber)
        ->type_name("MS");
    app.add_option("DEVICE", device_path, "the device's trace (JSON Lines)")
        ->required()
        ->type_name("DEVICE.jsonl");
    app.add_option("WINE", wine_path, "the trace of the run on Wine (JSON Lines)")
        ->required()
        ->type_name("WINE.jsonl");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is itself a ParseError in CLI11, so it has to be caught first; otherwise
        // --help would end as bad usage.
        std::cout << app.help();
        return kExitAgree;
    } catch (const CLI::ParseError& error) {
        std::cerr << "trelvane-tracediff: " << error.what() << "\n(see --help)\n";
        return kExitBadInput;
    }

    try {
        KnownDifferences known;
        // Without --known the rules stay empty, and the comparison runs without taking anything
        // out.
        if (!known_path.empty())
            known = read_known_differences(known_path);
        Trace device = read_trace_file(device_path);
        Trace wine = read_trace_file(wine_path);
        // The casts to unsigned lose nothing, since the defaults and the validator keep both
        // values at 0 or above.
        DiffOptions options(static_cast<std::uint64_t>(tolerance_ms));
        options.time.ahead_ms = static_cast<std::uint64_t>(ahead_ms);
        if (until_ms >= 0)
            options.time_limit_ms = static_cast<std::uint64_t>(until_ms);
        TraceDiff diff = diff_traces(std::move(device), std::move(wine), known, options);
        // Asked before any report is made, since what the device did after Wine's trace ended
        // would otherwise be listed as disagreements.
        if (auto stop = stopped_short(diff, options.time, options.time_limit_ms)) {
            std::cout << describe(*stop, diff) << '\n' << std::flush;
            return kExitWineStoppedShort;
        }
        if (auto late = late_window(diff)) {
            std::cout << describe(*late, diff) << '\n' << std::flush;
            return kExitWineStoppedShort;
        }
        // Written whole, so that a failure leaves no half report behind.
        std::ostringstream report;
        // max_hunks goes only to the report. The status below looks at the comparison's own list,
        // so a low --max does not turn disagreeing traces into agreeing ones.
        write_report(report, diff.device, diff.wine, diff.comparison, diff.uses,
                     {options.time, static_cast<std::size_t>(max_hunks)});
        std::cout << report.str() << std::flush;
        // The flush above brings a failed write, such as on a full disk, to light here. The status
        // then tells of the failure and not of the comparison, as the reader may not have the
        // whole report.
        if (!std::cout) {
            std::cerr << "trelvane-tracediff: writing the report failed\n";
            return kExitBadInput;
        }
        return diff.comparison.disagreements.empty() ? kExitAgree : kExitDisagree;
    } catch (const InputError& error) {
        std::cerr << "trelvane-tracediff: " << error.what() << '\n';
        return kExitBadInput;
    } catch (const std::bad_alloc&) {
        // read_trace reports memory running out while it reads lines; this handler covers the
        // rest, such as the comparison and the report.
        std::cerr << "trelvane-tracediff: out of memory\n";
        return kExitBadInput;
    }
}
