// Checks a run against its scenario's expectations while it happens: the trace's entries
// as they finish, the device's state at the times asked for, the run's end.
#pragma once

#include "Expectation.h"
#include "NameMap.h"
#include "ValueText.h"

#include "device/Bitmap.h"
#include "device/Device.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emulator {

struct ExpectationFailure {
    int line = 0;
    std::string summary;              // what was expected
    std::string found;                // what happened instead
    std::vector<std::string> entries; // the nearest entries, as timeline lines
};

// The region's pixels, row by row, as FNV-1a over their red, green and blue bytes.
std::uint32_t region_checksum(const device::Bitmap& screen, const device::Rect& region);

class ExpectationChecker final : public trace::TraceSink {
public:
    // Attach it to the device's trace before the run starts.
    ExpectationChecker(device::Device& device, const std::vector<Expectation>& expectations,
                       ValueText values);
    ~ExpectationChecker() override;

    void begun(const trace::TraceEntry&) override {}
    bool hears_begun() const override { return false; }
    void finished(const trace::TraceEntry& entry) override;

    // The run is over; `supervisor_exit` is the supervisor's exit code, unless it was still
    // running at the time limit.
    void finish(std::optional<int> supervisor_exit);
    std::size_t count() const { return m_expectations.size(); }
    // In the order the expectations stand in the scenario.
    const std::vector<ExpectationFailure>& failures() const { return m_failures; }

private:
    struct Progress;
    struct ByName;

    void index_by_name(std::size_t index, const std::vector<const EntryPattern*>& patterns);
    // `name_matched`: the entry's kind and name are known to match the expectation's single
    // pattern.
    void offer(std::size_t index, const trace::TraceEntry& entry, bool name_matched = false);
    const std::vector<std::size_t>& by_glob(ByName& known, trace::TraceKind kind,
                                            std::string_view name);
    void read_state_due();
    void read_state(const StateExpectation& expected, Progress& progress);
    std::shared_ptr<const std::string> entry_line(const trace::TraceEntry& entry);
    std::string nearest_name(const EntryPattern& pattern) const;

    device::Device& m_device;
    const std::vector<Expectation>& m_expectations;
    ValueText m_values;
    std::vector<Progress> m_progress;
    // The expectations of entries by the names of calls and messages: those that look for
    // exactly that name, and, found when the name first comes, of those that look for more
    // than one name, the ones with a pattern of that kind that matches it. Each name is
    // matched against the wildcards once.
    struct ByName {
        std::vector<std::size_t> exactly;
        std::array<std::optional<std::vector<std::size_t>>, 2> by_glob; // calls, messages
        // Whether it happened as a call, a message, a world event: for the "did you mean" of an
        // expectation whose name never did.
        std::array<bool, 3> seen{};
    };
    NameTable<ByName> m_by_name;
    std::vector<std::size_t> m_by_any_name;
    // Their patterns of calls and messages, each kind and text once (many expectations share
    // one), with the expectations that have it, in order; matched once for each name.
    struct GlobGroup {
        trace::TraceKind kind;
        std::string_view name;
        std::vector<std::size_t> expectations;
    };
    std::vector<GlobGroup> m_glob_groups;
    std::map<std::pair<trace::TraceKind, std::string_view>, std::size_t> m_glob_group_of;
    // The ones with a pattern of an output line or a world event, whose words the entry's
    // facts decide, by the kind they look for.
    std::vector<std::size_t> m_by_output;
    std::vector<std::size_t> m_by_world;
    // The expectations of the state, by their time, and how many of them have been read.
    std::vector<std::size_t> m_states_by_time;
    std::size_t m_states_read = 0;
    std::vector<ExpectationFailure> m_failures;
    trace::EntryId m_last_line_id = trace::kNoEntry;
    std::shared_ptr<const std::string> m_last_line;
};

} // namespace emulator
