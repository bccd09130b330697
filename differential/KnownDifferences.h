// The differences between the two sides that are known and explained, from a TOML file:
// entries one side has and the other does not (skip), and fields not to compare
// (ignore_field). The sample file known-differences.toml describes the format.
#pragma once

#include "FieldPath.h"
#include "Trace.h"

#include <array>
#include <optional>
#include <regex>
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
    std::vector<std::string> names; // any of them
    std::vector<Condition> where;
    // Fields that must hold the same value in the entry and in the entry it is nested in.
    std::vector<FieldPath> same_as_parent;
    // With the entry, the siblings after it up to the next one of its name: a round of a
    // loop that only one side goes through.
    bool round = false;
    // With `round`: the entries nested in the round's first entry are not left out; they go
    // into the next entry of its name, before its own, and are compared there. A message
    // loop's wait takes the messages sent to it as it waits, whatever message it then returns.
    bool nested_into_next = false;
    // Only the entry itself goes: what is nested in it stays, in its place, and is compared.
    bool keep_nested = false;
};

struct IgnoreFieldRule {
    std::optional<std::string> kind;
    std::vector<std::string> names;
    // Only in the entries where these hold.
    std::vector<Condition> where;
    FieldPath field;
    // When set, only the parts of the text that match are left out.
    std::optional<std::regex> pattern;
    std::string pattern_text;
};

// Entries of these names are the same entry: compared, and shown, under all the names.
struct AliasRule {
    std::string kind;
    std::vector<std::string> names;
};

// A round of entries among siblings, from one entry of this name to the next, that repeats
// the round before it unchanged is compared once.
struct RepeatRule {
    std::string kind;
    std::string name;
};

// Handles of this kind are not told apart: each side makes and drops them at its own pace,
// some of them where the trace does not see it.
struct UnnumberedRule {
    std::string kind;
};

struct Rule {
    std::string id;
    std::string reason;
    std::string source; // the documentation or the measurement that decides it
    std::optional<SkipRule> skip;
    std::optional<IgnoreFieldRule> ignore;
    std::optional<AliasRule> alias;
    std::optional<RepeatRule> repeat;
    std::optional<UnnumberedRule> unnumbered;
};

struct KnownDifferences {
    // skip, ignore_field, alias, repeat and unnumbered rules, in that order, each kind in
    // the order of the file
    std::vector<Rule> rules;
};

// How often each rule applied, on each side (0: device, 1: wine); in the order of the rules.
struct RuleUse {
    std::string id;
    std::array<std::size_t, 2> count{};
};

// Throws InputError ("FILE:LINE:COLUMN: problem").
KnownDifferences parse_known_differences(std::string_view text, const std::string& source);
KnownDifferences read_known_differences(const std::string& path);

// Whether the skip rule's kind, name and conditions match the entry, nested in `parent`
// (nullptr for none).
bool matches(const SkipRule& rule, const Entry& entry, const Entry* parent = nullptr);

// Removes the skipped entries of one side, each with the entries nested in it (or, for a rule
// that keeps them, raising them into its place), and the ignored fields of the rest, and names
// aliased entries by their aliases; counts what each rule did in `uses`, one per rule.
void apply_known_differences(const KnownDifferences& known, Trace& trace, int side,
                             std::vector<RuleUse>& uses);

} // namespace differential
