#include "Repeats.h"

#include "Canonical.h"

#include <map>
#include <set>

namespace differential {

namespace {

constexpr std::uint64_t kTop = 0;

struct Tree {
    // Children in order, by the parent's id (kTop for the entries at the top); entries by
    // their position in the trace.
    std::map<std::uint64_t, std::vector<std::size_t>> children;
    std::map<std::uint64_t, std::string> keys; // an entry with everything nested in it

    const std::string& key(const Trace& trace, std::size_t index) {
        const Entry& entry = trace.entries[index];
        auto found = keys.find(entry.id);
        if (found != keys.end())
            return found->second;
        std::string key = canonical_key(entry) + "{";
        for (std::size_t child : children[entry.id])
            key += this->key(trace, child) + ";";
        return keys[entry.id] = key + "}";
    }
};

void remove_with_nested(const Trace& trace, Tree& tree, std::size_t index,
                        std::set<std::size_t>& removed) {
    removed.insert(index);
    for (std::size_t child : tree.children[trace.entries[index].id])
        remove_with_nested(trace, tree, child, removed);
}

} // namespace

void collapse_repeats(const KnownDifferences& known, Trace& trace, int side,
                      std::vector<RuleUse>& uses) {
    Tree tree;
    for (std::size_t i = 0; i < trace.entries.size(); ++i)
        tree.children[trace.entries[i].parent.value_or(kTop)].push_back(i);
    std::set<std::size_t> removed;
    for (std::size_t r = 0; r < known.rules.size(); ++r) {
        const auto& rule = known.rules[r].repeat;
        if (!rule)
            continue;
        for (auto& [parent, siblings] : tree.children) {
            // A round repeats the one before it when it is the same, or when it is the same as
            // that round's without what its first entry took in (a wait that took sent
            // messages, then returned the message this round returns again).
            std::string previous, previous_bare;
            std::string round, bare;
            std::vector<std::size_t> members;
            bool cut_short = false;
            auto close_round = [&] {
                if (!members.empty() &&
                    (round == previous || round == previous_bare || cut_short)) {
                    for (std::size_t member : members)
                        remove_with_nested(trace, tree, member, removed);
                    ++uses[r].count[side];
                }
                previous = round;
                previous_bare = bare;
                round.clear();
                bare.clear();
                members.clear();
                cut_short = false;
            };
            for (std::size_t index : siblings) {
                const Entry& entry = trace.entries[index];
                if (removed.count(index))
                    continue;
                bool starts = entry.kind == rule->kind && entry.name == rule->name;
                if (starts)
                    close_round();
                if (!starts && members.empty()) {
                    previous.clear();
                    previous_bare.clear();
                    continue;
                }
                round += tree.key(trace, index) + ";";
                bare += (starts ? canonical_key(entry) + "{}" : tree.key(trace, index)) + ";";
                members.push_back(index);
                cut_short = cut_short || !entry.returned;
            }
            close_round();
        }
    }
    std::vector<Entry> kept;
    kept.reserve(trace.entries.size() - removed.size());
    for (std::size_t i = 0; i < trace.entries.size(); ++i) {
        if (!removed.count(i))
            kept.push_back(std::move(trace.entries[i]));
    }
    trace.entries = std::move(kept);
}

} // namespace differential
