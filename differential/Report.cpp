/*
 * Turns a finished comparison into text for a reader, without judging anything anew. write_report
 * counts the disagreements by type for the summary, then has a Writer print them in order, up to
 * the limit. For each, the Writer goes back through the step indexes to the entries of the two
 * traces, so steps and traces must still be the ones that were compared. Side 0 is the device and
 * side 1 is Wine throughout.
 */
#include "Report.h"

#include <algorithm>
#include <array>

namespace differential {

namespace {

// The most agreeing steps shown before a hunk; fewer appear when another disagreement or the start
// of the run is nearer.
constexpr std::size_t kContextSteps = 2;

void append_fields(std::string& text, const Value& fields) {
    bool first = true;
    for (const auto& [key, value] : fields.members) {
        if (!first)
            text += ", ";
        first = false;
        text += key;
        text += ": ";
        text += render(value);
    }
}

// The names of the parts in which two entries of the same kind, depth and name differ.
std::string differing_parts(const Entry& a, const Entry& b) {
    std::vector<std::string> parts;
    // The first pass finds keys that y lacks or holds with another value, the second those that
    // only y has, so no key is named twice. With args {a: 1, b: 2} against {a: 1, c: 3} the result
    // is "args.b, args.c".
    auto compare_fields = [&](const char* root, const Value& x, const Value& y) {
        for (const auto& [key, value] : x.members) {
            const Value* other = y.member(key);
            if (!other || !(*other == value))
                parts.push_back(std::string(root) + "." + key);
        }
        for (const auto& [key, value] : y.members) {
            if (!x.member(key))
                parts.push_back(std::string(root) + "." + key);
        }
    };
    compare_fields("args", a.args, b.args);
    // These are optionals: a value on one side and none on the other differ, while two empty ones
    // are equal.
    if (a.result != b.result)
        parts.push_back("result");
    if (a.returned != b.returned)
        parts.push_back("returned");
    compare_fields("out", a.out, b.out);
    if (a.error != b.error)
        parts.push_back("error");
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

// Keeps pointers and references to the stream, the traces and the comparison, so all of them must
// outlive it.
class Writer {
public:
    Writer(std::ostream& out, const Trace& device, const Trace& wine, const Comparison& comparison)
        : m_out(out), m_sides{&device, &wine}, m_comparison(comparison) {}

    void hunk(std::size_t number, const Disagreement& disagreement, const TimeCheck& time) {
        const Step& first = m_comparison.steps[disagreement.first_step];
        m_out << '\n' << '[' << number << "] ";
        switch (disagreement.type) {
        case Disagreement::Type::OnlyLeft:
        case Disagreement::Type::OnlyRight: {
            int side = disagreement.type == Disagreement::Type::OnlyLeft ? 0 : 1;
            const Entry& entry = this->entry(side, first);
            m_out << "only on " << side_name(side) << ": " << side_name(side) << " entry "
                  << entry.id << " at " << entry.time_ms << " ms";
            // step_count includes the entry itself: 4 steps are reported as "with 3 nested".
            if (disagreement.step_count > 1)
                m_out << ", with " << disagreement.step_count - 1 << " nested";
            m_out << '\n';
            break;
        }
        case Disagreement::Type::Differs:
            m_out << "differs: device entry " << entry(0, first).id << " / wine entry "
                  << entry(1, first).id << " at " << entry(0, first).time_ms << " ms\n";
            break;
        case Disagreement::Type::Time: {
            // A positive lag means that Wine is behind. A lag of -40 with ahead_ms 25 is below -25
            // and prints "40 ms ahead". A lag of 90 after 30 at the pair before prints "90 ms
            // behind, 60 ms more". The cast comes before the minus so that the limit is negated as
            // a signed number.
            std::int64_t lag = lag_ms(entry(0, first), entry(1, first));
            m_out << "time: device entry " << entry(0, first).id << " at "
                  << entry(0, first).time_ms << " ms / wine entry " << entry(1, first).id << " at "
                  << entry(1, first).time_ms << " ms, wine ";
            if (lag < -static_cast<std::int64_t>(time.ahead_ms))
                m_out << -lag << " ms ahead (at most " << time.ahead_ms << " ms)\n";
            else
                m_out << lag << " ms behind, " << lag - disagreement.lag_before_ms
                      << " ms more than at the pair before (at most " << time.growth_ms
                      << " ms more)\n";
            break;
        }
        }
        context(disagreement.first_step);
        for (std::size_t s = 0; s < disagreement.step_count; ++s) {
            const Step& step = m_comparison.steps[disagreement.first_step + s];
            // A step that has both sides passes both tests and prints two lines, the device's
            // first; a one-sided step prints one.
            if (step.type != Step::Type::OnlyRight)
                line("- ", 0, step);
            if (step.type != Step::Type::OnlyLeft)
                line("+ ", 1, step);
        }
        if (disagreement.type == Disagreement::Type::Differs)
            m_out << "    differs in: " << differing_parts(entry(0, first), entry(1, first))
                  << '\n';
    }

private:
    // The index is meaningful only on a side that the step has, so callers must check the step's
    // type before they ask.
    const Entry& entry(int side, const Step& step) const {
        return m_sides[side]->entries[side == 0 ? step.left : step.right];
    }

    void context(std::size_t at) {
        std::size_t from = at;
        // Walks back while the steps agree. For a hunk at step 5 with steps 3 and 4 the same, it
        // starts at 3; if step 4 is not the same, there is no context. Testing from > 0 first
        // keeps from - 1 from wrapping.
        while (from > 0 && at - from < kContextSteps &&
               m_comparison.steps[from - 1].type == Step::Type::Same)
            --from;
        for (std::size_t s = from; s < at; ++s) {
            const Step& step = m_comparison.steps[s];
            std::string who = "device " + std::to_string(entry(0, step).id) + " / wine " +
                              std::to_string(entry(1, step).id);
            // The pair agrees, so one line stands for both; the time and depth shown are the
            // device's.
            write("  ", who, entry(0, step));
        }
    }

    void line(const char* mark, int side, const Step& step) {
        const Entry& entry = this->entry(side, step);
        write(mark, std::string(side_name(side)) + " " + std::to_string(entry.id), entry);
    }

    void write(const char* mark, const std::string& who, const Entry& entry) {
        std::string time = std::to_string(entry.time_ms) + " ms";
        // Pads the owner to 24 columns and right-aligns the time in 10: "wine 12" gets 17 spaces
        // after it, "5 ms" gets 6 before it. Sizes are compared before subtracting because they
        // are unsigned and would wrap. A longer owner still gets one space. Nesting indents by two
        // spaces a level and stops growing at depth 20, which keeps deep entries readable.
        m_out << "  " << mark << who << std::string(who.size() < 24 ? 24 - who.size() : 1, ' ')
              << std::string(time.size() < 10 ? 10 - time.size() : 0, ' ') << time << "  "
              << std::string(static_cast<std::size_t>(std::min(entry.depth, 20)) * 2, ' ')
              << render_entry(entry) << '\n';
    }

    std::ostream& m_out;
    std::array<const Trace*, 2> m_sides;
    const Comparison& m_comparison;
};

} // namespace

std::string render_entry(const Entry& entry) {
    std::string text = entry.name;
    text += '(';
    append_fields(text, entry.args);
    text += ')';
    // An entry that did not return says so even if it holds a result; one that returned without a
    // result gets no arrow.
    if (!entry.returned)
        text += " -> (did not return)";
    else if (entry.result)
        text += " -> " + render(*entry.result);
    if (!entry.out.members.empty()) {
        text += ", out ";
        append_fields(text, entry.out);
    }
    if (entry.error)
        text += ", error " + render(*entry.error);
    return text;
}

void write_report(std::ostream& out, const Trace& device, const Trace& wine,
                  const Comparison& comparison, const std::vector<RuleUse>& uses,
                  const ReportOptions& options) {
    // Indexed by the numeric value of the disagreement's type. The labels below rely on the order
    // only left, only right, differs, time, and a fifth type would need a larger array.
    std::array<std::size_t, 4> counts{};
    for (const Disagreement& disagreement : comparison.disagreements)
        ++counts[static_cast<std::size_t>(disagreement.type)];
    out << device.entries.size() << " device entries, " << wine.entries.size()
        << " wine entries compared; ";
    if (uses.empty()) {
        out << "no known differences";
    } else {
        out << "rules applied:";
        for (const RuleUse& use : uses)
            out << (&use == &uses.front() ? " " : ", ") << use.id << ' '
                << use.count[0] + use.count[1];
    }
    std::size_t total = comparison.disagreements.size();
    out << "; " << total << (total == 1 ? " disagreement" : " disagreements");
    if (total)
        out << " (" << counts[0] << " only on device, " << counts[1] << " only on wine, "
            << counts[2] << " differ, " << counts[3] << " in time)";
    out << '\n';

    Writer writer(out, device, wine, comparison);
    // The limit cuts the hunks, not the counts above: 53 disagreements with a limit of 50 end in
    // "3 more not shown".
    std::size_t shown = std::min(total, options.max_hunks);
    for (std::size_t i = 0; i < shown; ++i)
        writer.hunk(i + 1, comparison.disagreements[i], options.time);
    if (shown < total)
        out << "\n... " << total - shown << " more not shown (--max " << options.max_hunks << ")\n";
}

} // namespace differential
