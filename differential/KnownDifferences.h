// The differences between the two sides that are known and explained, from a TOML file:
// entries one side has and the other does not (skip), and fields not to compare
// (ignore_field). The sample file known-differences.toml describes the format.
#pragma once

#include "FieldPath.h"
#include "Trace.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace differential {

enum class Side { Device, Wine, Both };

struct Condition {
    FieldPath path;
    std::vector<Value> accepted; // strings, integers, booleans
};

struct SkipRule {
    Side side = Side::Both;
    std::string kind;
    std::string name;
    std::vector<Condition> where;
};

struct IgnoreFieldRule {
    std::optional<std::string> kind;
    std::string name;
    FieldPath field;
};

struct Rule {
    std::string id;
    std::string reason;
    std::optional<SkipRule> skip;
    std::optional<IgnoreFieldRule> ignore;
};

struct KnownDifferences {
    std::vector<Rule> rules; // skip rules first, each kind in the order of the file
};

// How often each rule applied, on each side (0: device, 1: wine); in the order of the rules.
struct RuleUse {
    std::string id;
    std::array<std::size_t, 2> count{};
};

// Throws InputError ("FILE:LINE:COLUMN: problem").
KnownDifferences parse_known_differences(std::string_view text, const std::string& source);
KnownDifferences read_known_differences(const std::string& path);

// Whether the skip rule's kind, name and conditions match the entry.
bool matches(const SkipRule& rule, const Entry& entry);

// Removes the skipped entries of one side, each with the entries nested in it, and the
// ignored fields of the rest; counts what each rule did in `uses`, one per rule.
void apply_known_differences(const KnownDifferences& known, Trace& trace, int side,
                             std::vector<RuleUse>& uses);

} // namespace differential
