/*
 * Reads the rules for expected differences from TOML and applies them to one trace at a time.
 * Reading is strict: a wrong type, a missing or unknown key or a repeated id ends it with an
 * InputError that gives the place in the text. Applying is a single pass in trace order, which
 * needs each entry to come after its parent, because what happened to the parent is looked up by
 * its id. The skip rules decide first whether an entry stays; those that stay have fields removed
 * or blanked and then get their alias name. A last step moves entries nested in a left-out round
 * into the entry that follows, where a rule asks for it.
 */
#include "KnownDifferences.h"

#include "TraceReader.h"

#include "files/TomlInputGuard.h"

#include <toml++/toml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace differential {

namespace {

// Carries a finished message out of the nested readers; parse_known_differences catches it and
// throws InputError instead, so it does not leave this code.
struct Failure {
    std::string message;
};

// Reads one table and notes each key that was asked for, so that reject_unknown_keys can find the
// rest. It keeps references to the table and the source name, so both must outlive it.
class RuleReader {
public:
    RuleReader(const toml::table& table, const std::string& source, std::string where)
        : m_table(table), m_source(source), m_where(std::move(where)) {}

    // Gives messages the form source:line:column: text. It does not return, which lets callers use
    // a value right after the check that guards it.
    [[noreturn]] void fail_at(const toml::source_region& region, const std::string& what) const {
        std::ostringstream out;
        out << m_source << ':' << region.begin.line << ':' << region.begin.column << ": " << what;
        throw Failure{out.str()};
    }

    // The key is noted even when the table lacks it. The result is null then, and otherwise points
    // into the table.
    const toml::node* take(const std::string& key) {
        m_taken.insert(key);
        return m_table.get(key);
    }

    // Absent and empty are different here: a missing key gives nothing, while an empty text is an
    // error.
    std::optional<std::string> string(const std::string& key) {
        const toml::node* node = take(key);
        if (!node)
            return std::nullopt;
        if (!node->is_string() || node->as_string()->get().empty())
            fail_at(node->source(), "\"" + key + "\" must be a string, not empty");
        return node->as_string()->get();
    }

    // A missing key has no place of its own, so the message points at the table.
    std::string required_string(const std::string& key) {
        auto value = string(key);
        if (!value)
            fail_at(m_table.source(), m_where + " needs \"" + key + "\"");
        return *value;
    }

    // One name, or a list of them.
    std::vector<std::string> names(const std::string& key, std::size_t at_least = 1) {
        // Looked up without noting it, since required_string does that for a single name; the list
        // form notes it with take below.
        const toml::node* node = m_table.get(key);
        if (node && node->is_string())
            return {required_string(key)};
        take(key);
        if (!node)
            fail_at(m_table.source(), m_where + " needs \"" + key + "\"");
        const toml::array* list = node->as_array();
        std::vector<std::string> names;
        if (list) {
            for (const toml::node& item : *list) {
                if (!item.is_string() || item.as_string()->get().empty())
                    fail_at(item.source(), "each of \"" + key + "\" must be a string, not empty");
                names.push_back(item.as_string()->get());
            }
        }
        // Something that is neither a text nor a list ends up here as well, with the same message
        // as a list that is too short.
        if (!list || names.size() < at_least)
            fail_at(node->source(), "\"" + key + "\" must be a name or a list of at least " +
                                        std::to_string(at_least) + " names");
        return names;
    }

    std::optional<std::string> choice(const std::string& key, std::set<std::string> allowed,
                                      const char* list) {
        // Fetched separately because string returns only the text, and a refused value must be
        // reported at its own place.
        const toml::node* node = m_table.get(key);
        auto value = string(key);
        if (value && !allowed.count(*value))
            fail_at(node->source(), "\"" + key + "\" must be " + list + ", not \"" + *value + "\"");
        return value;
    }

    // Adds a place in the rules file to the problem that parse_field_path describes, so a bad path
    // is found on loading and not when a trace is read.
    FieldPath path(const std::string& text, const toml::source_region& region) const {
        std::string problem;
        auto path = parse_field_path(text, problem);
        if (!path)
            fail_at(region, problem);
        return *path;
    }

    // Call this last, after each key the rule knows has been asked for, optional ones too; a key
    // not yet asked for would be reported as unknown.
    void reject_unknown_keys() const {
        for (const auto& [key, value] : m_table) {
            if (!m_taken.count(std::string(key.str())))
                fail_at(key.source(),
                        "unknown key \"" + std::string(key.str()) + "\" in " + m_where);
        }
    }

    const toml::table& table() const { return m_table; }

private:
    const toml::table& m_table;
    const std::string& m_source;
    std::string m_where;
    std::set<std::string> m_taken;
};

const char* const kKinds = "\"call\", \"message\" or \"output\"";
const std::set<std::string> kKindNames = {"call", "message", "output"};

Value accepted_value(const toml::node& node, const RuleReader& reader) {
    Value value;
    if (node.is_string()) {
        value.type = Value::Type::String;
        value.text = node.as_string()->get();
    } else if (node.is_integer()) {
        value.type = Value::Type::Integer;
        value.integer = node.as_integer()->get();
    } else if (node.is_boolean()) {
        value.type = Value::Type::Boolean;
        value.boolean = node.as_boolean()->get();
    } else {
        // Other TOML types, such as floats, dates, lists and tables, are refused here.
        reader.fail_at(node.source(),
                       "an accepted value must be a string, an integer or a boolean");
    }
    return value;
}

// Without the key the list stays empty, and conditions_hold then accepts any entry.
std::vector<Condition> read_where(RuleReader& reader) {
    std::vector<Condition> conditions;
    const toml::node* node = reader.take("where");
    if (!node)
        return conditions;
    const toml::table* table = node->as_table();
    if (!table)
        reader.fail_at(node->source(),
                       "\"where\" must be a table of paths, e.g. { \"args.lpName\" = [\"x\"] }");
    // The paths must be quoted keys. Unquoted, args.lpName is a table args holding lpName in TOML,
    // and the check for a list below refuses it.
    for (const auto& [key, values] : *table) {
        Condition condition;
        condition.path = reader.path(std::string(key.str()), key.source());
        const toml::array* list = values.as_array();
        if (!list || list->empty())
            reader.fail_at(values.source(), "the accepted values of \"" + std::string(key.str()) +
                                                "\" must be a list, not empty");
        for (const toml::node& item : *list)
            condition.accepted.push_back(accepted_value(item, reader));
        conditions.push_back(std::move(condition));
    }
    return conditions;
}

// Takes the keys that each kind of rule shares. The set of ids is the same for all the readers, so
// a skip rule and an alias rule cannot have the same id either.
Rule read_common(RuleReader& reader, std::set<std::string>& ids) {
    Rule rule;
    const toml::node* id_node = reader.table().get("id");
    rule.id = reader.required_string("id");
    // id_node is not null by now, because required_string has already failed if the key was
    // missing.
    if (!ids.insert(rule.id).second)
        reader.fail_at(id_node->source(), "the rule id \"" + rule.id + "\" is used twice");
    rule.reason = reader.required_string("reason");
    rule.source = reader.required_string("source");
    return rule;
}

Rule read_skip(const toml::table& table, const std::string& source, std::set<std::string>& ids) {
    RuleReader reader(table, source, "[[skip]]");
    Rule rule = read_common(reader, ids);
    SkipRule skip;
    auto side =
        reader.choice("side", {"device", "wine", "both"}, "\"device\", \"wine\" or \"both\"");
    if (!side)
        reader.fail_at(table.source(), "[[skip]] needs \"side\"");
    // choice has let through only the three words, so what is left after two tests is "both".
    skip.side = *side == "device" ? Side::Device : *side == "wine" ? Side::Wine : Side::Both;
    auto kind = reader.choice("kind", kKindNames, kKinds);
    if (!kind)
        reader.fail_at(table.source(), "[[skip]] needs \"kind\"");
    skip.kind = *kind;
    skip.names = reader.names("name");
    skip.where = read_where(reader);
    if (const toml::node* same = reader.take("same_as_parent")) {
        const toml::array* list = same->as_array();
        if (!list || list->empty())
            reader.fail_at(same->source(),
                           "\"same_as_parent\" must be a list of field paths, not empty");
        for (const toml::node& item : *list) {
            if (!item.is_string())
                reader.fail_at(item.source(), "each of \"same_as_parent\" must be a field path");
            skip.same_as_parent.push_back(reader.path(item.as_string()->get(), item.source()));
        }
    }
    if (const toml::node* round = reader.take("round")) {
        if (!round->is_boolean())
            reader.fail_at(round->source(), "\"round\" must be true or false");
        skip.round = round->as_boolean()->get();
    }
    if (const toml::node* keep = reader.take("keep_nested")) {
        if (!keep->is_boolean())
            reader.fail_at(keep->source(), "\"keep_nested\" must be true or false");
        skip.keep_nested = keep->as_boolean()->get();
    }
    if (const toml::node* into = reader.take("nested_into_next")) {
        if (!into->is_boolean())
            reader.fail_at(into->source(), "\"nested_into_next\" must be true or false");
        skip.nested_into_next = into->as_boolean()->get();
    }
    // A round takes out all that follows up to the next entry of the same name, while keep_nested
    // lifts the nested entries into the place of the one left out; a rule must choose.
    if (skip.round && skip.keep_nested)
        reader.fail_at(table.source(),
                       "a [[skip]] rule leaves out a round or keeps what is nested, not both");
    // The entry that takes over the nested ones is found when a round ends, so without a round
    // there would be none to give them to.
    if (skip.nested_into_next && !skip.round)
        reader.fail_at(table.source(), "\"nested_into_next\" needs \"round = true\"");
    reader.reject_unknown_keys();
    rule.skip = std::move(skip);
    return rule;
}

Rule read_ignore(const toml::table& table, const std::string& source, std::set<std::string>& ids) {
    RuleReader reader(table, source, "[[ignore_field]]");
    Rule rule = read_common(reader, ids);
    IgnoreFieldRule ignore;
    // Optional here, unlike in the other rules that name entries: without it the rule applies to
    // entries of any kind that have one of the names.
    ignore.kind = reader.choice("kind", kKindNames, kKinds);
    ignore.names = reader.names("name");
    ignore.where = read_where(reader);
    const toml::node* field_node = reader.table().get("field");
    ignore.field = reader.path(reader.required_string("field"), field_node->source());
    const toml::node* pattern_node = reader.table().get("pattern");
    // Whether a pattern is set decides what the rule does later: with one, the matching parts of a
    // text are blanked; without one, the whole field is removed. Compiling it here reports a bad
    // expression at its place in the file.
    if (auto pattern = reader.string("pattern")) {
        try {
            ignore.pattern.emplace(*pattern, std::regex::ECMAScript);
            ignore.pattern_text = *pattern;
        } catch (const std::regex_error& error) {
            reader.fail_at(pattern_node->source(),
                           "\"pattern\" is not a regular expression: " + std::string(error.what()));
        }
    }
    reader.reject_unknown_keys();
    rule.ignore = std::move(ignore);
    return rule;
}

std::string required_kind(RuleReader& reader, const char* what) {
    auto kind = reader.choice("kind", kKindNames, kKinds);
    if (!kind)
        reader.fail_at(reader.table().source(), std::string(what) + " needs \"kind\"");
    return *kind;
}

Rule read_alias(const toml::table& table, const std::string& source, std::set<std::string>& ids) {
    RuleReader reader(table, source, "[[alias]]");
    Rule rule = read_common(reader, ids);
    AliasRule alias;
    alias.kind = required_kind(reader, "[[alias]]");
    // A list must have at least two names, as these are what joined makes into one.
    alias.names = reader.names("names", 2);
    reader.reject_unknown_keys();
    rule.alias = std::move(alias);
    return rule;
}

Rule read_repeat(const toml::table& table, const std::string& source, std::set<std::string>& ids) {
    RuleReader reader(table, source, "[[repeat]]");
    Rule rule = read_common(reader, ids);
    RepeatRule repeat;
    repeat.kind = required_kind(reader, "[[repeat]]");
    repeat.name = reader.required_string("name");
    reader.reject_unknown_keys();
    rule.repeat = std::move(repeat);
    return rule;
}

Rule read_unnumbered(const toml::table& table, const std::string& source,
                     std::set<std::string>& ids) {
    RuleReader reader(table, source, "[[unnumbered]]");
    Rule rule = read_common(reader, ids);
    // This kind is any text that is not empty; it is not checked against kKindNames as the kind of
    // an entry is.
    rule.unnumbered = UnnumberedRule{reader.required_string("kind")};
    reader.reject_unknown_keys();
    return rule;
}

bool named(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The names "A" and "W" become "A|W". The order is the rule's and not the entry's, so entries with
// either name end up with the same one.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : "|") + name;
    return out;
}

// A missing key means no rules of that kind. The pointers lead into root, which must stay alive
// while they are used.
std::vector<const toml::table*> rule_tables(const toml::table& root, const char* key,
                                            const std::string& source) {
    std::vector<const toml::table*> tables;
    const toml::node* node = root.get(key);
    if (!node)
        return tables;
    const toml::array* array = node->as_array();
    RuleReader reader(root, source, "the file");
    if (!array)
        reader.fail_at(node->source(), std::string("\"") + key + "\" must be written [[" + key +
                                           "]], a list of rules");
    for (const toml::node& element : *array) {
        if (!element.is_table())
            reader.fail_at(element.source(),
                           std::string("each [[") + key + "]] rule must be a table");
        tables.push_back(element.as_table());
    }
    return tables;
}

bool accepts(const Value& accepted, const Value& value) {
    if (accepted == value)
        return true;
    // A named constant matches by its name or its number.
    const Value* symbol = value.member("symbol");
    const Value* number = value.member("value");
    if (value.type == Value::Type::Object && symbol && number)
        return accepted == *symbol || accepted == *number;
    return false;
}

} // namespace

KnownDifferences parse_known_differences(std::string_view text, const std::string& source) {
    // This has to come before toml::parse, so that a text the check objects to never reaches the
    // parser.
    if (auto fault = files::find_text_toml_mishandles(text))
        throw InputError(source + ':' + std::to_string(fault->line) + ':' +
                         std::to_string(fault->column) + ": " + fault->what);
    try {
        toml::table root = toml::parse(text, source);
        // rule_tables looks only for the names it is given, so without this check a misspelt
        // [[skips]] would be passed over in silence.
        for (const auto& [key, value] : root) {
            if (key.str() != "skip" && key.str() != "ignore_field" && key.str() != "alias" &&
                key.str() != "repeat" && key.str() != "unnumbered")
                RuleReader(root, source, "the file")
                    .fail_at(key.source(), "unknown key \"" + std::string(key.str()) +
                                               "\" (the rules are [[skip]], [[ignore_field]], "
                                               "[[alias]], [[repeat]] and [[unnumbered]])");
        }
        // Rules are stored by kind and, within a kind, in file order. That order matters: the
        // first skip rule that matches wins, as does the first alias, and the use counts refer to
        // rules by their index.
        KnownDifferences known;
        std::set<std::string> ids;
        for (const toml::table* table : rule_tables(root, "skip", source))
            known.rules.push_back(read_skip(*table, source, ids));
        for (const toml::table* table : rule_tables(root, "ignore_field", source))
            known.rules.push_back(read_ignore(*table, source, ids));
        for (const toml::table* table : rule_tables(root, "alias", source))
            known.rules.push_back(read_alias(*table, source, ids));
        for (const toml::table* table : rule_tables(root, "repeat", source))
            known.rules.push_back(read_repeat(*table, source, ids));
        for (const toml::table* table : rule_tables(root, "unnumbered", source))
            known.rules.push_back(read_unnumbered(*table, source, ids));
        return known;
    } catch (const toml::parse_error& error) {
        std::ostringstream out;
        out << source << ':' << error.source().begin.line << ':' << error.source().begin.column
            << ": " << error.description();
        throw InputError(out.str());
    } catch (const Failure& failure) {
        throw InputError(failure.message);
    }
}

KnownDifferences read_known_differences(const std::string& path) {
    std::error_code ignored;
    // Given an error code, this does not throw for a path that is missing; such a path fails at
    // the opening below with its own message.
    if (std::filesystem::is_directory(path, ignored))
        throw InputError(path + ": is a folder, not a rules file");
    // Binary mode keeps line endings as they are in the file on each platform.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw InputError(path + ": cannot open the rules file");
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad())
        throw InputError(path + ": cannot read the rules file");
    return parse_known_differences(text.str(), path);
}

namespace {

// Each condition must hold, and one accepted value is enough for it. A field that the entry does
// not have fails its condition.
bool conditions_hold(const std::vector<Condition>& conditions, const Entry& entry) {
    for (const Condition& condition : conditions) {
        auto value = field_value(entry, condition.path);
        if (!value)
            return false;
        bool any = false;
        for (const Value& accepted : condition.accepted)
            any = any || accepts(accepted, *value);
        if (!any)
            return false;
    }
    return true;
}

// The entries nested in each held entry (a round's first entry whose nested entries go on
// into the next of its name), moved to just after the entry that follows it, as nested in it,
// before its own; through a chain of held entries to the first that is kept. Those of a held
// entry that no kept entry follows take its place, one level up.
std::vector<Entry> move_into_next(std::vector<Entry> kept,
                                  const std::map<std::uint64_t, std::optional<std::uint64_t>>& held,
                                  const std::map<std::uint64_t, std::uint64_t>& next_of) {
    std::set<std::uint64_t> kept_ids;
    for (const Entry& entry : kept)
        kept_ids.insert(entry.id);
    // Follows a chain of held entries: if 5 is held and followed by 9, also held and followed by
    // 14, the answer for 5 is 14. Nothing is returned when the chain ends without a follower, or
    // at an entry that was itself left out.
    auto destination = [&](std::uint64_t id) -> std::optional<std::uint64_t> {
        while (held.count(id)) {
            auto next = next_of.find(id);
            if (next == next_of.end())
                return std::nullopt;
            id = next->second;
        }
        return kept_ids.count(id) ? std::optional<std::uint64_t>(id) : std::nullopt;
    };
    std::map<std::uint64_t, std::uint64_t> held_in;      // an entry moved: the held entry it was in
    std::map<std::uint64_t, std::vector<Entry>> waiting; // by the entry they go into
    std::vector<Entry> moved;
    moved.reserve(kept.size());
    for (Entry& entry : kept) {
        // The held entry at the top of what is being moved. An entry directly inside has it as
        // parent; a deeper one gets it from its own parent, which must therefore come earlier in
        // the list.
        std::optional<std::uint64_t> root;
        if (entry.parent && held.count(*entry.parent))
            root = *entry.parent;
        else if (auto in = entry.parent ? held_in.find(*entry.parent) : held_in.end();
                 in != held_in.end())
            root = in->second;
        if (!root) {
            std::uint64_t id = entry.id;
            moved.push_back(std::move(entry));
            // What waits for this entry goes in now, ahead of its own nested entries, which come
            // later in the list. The waiting list must be complete by this point, so the nested
            // entries of a held entry must stand before the entry they go to.
            if (auto w = waiting.find(id); w != waiting.end()) {
                for (Entry& nested : w->second)
                    moved.push_back(std::move(nested));
                waiting.erase(w);
            }
            continue;
        }
        held_in[entry.id] = *root;
        auto into = destination(*root);
        // Only direct children of the held entry get a new parent; deeper entries keep theirs,
        // which moves along with them.
        if (held.count(*entry.parent))
            entry.parent = into ? into : held.at(*root);
        if (into) {
            // The depth stays as it is, because a held entry and the one that follows it have the
            // same parent.
            waiting[*into].push_back(std::move(entry));
        } else {
            // Each entry of the group comes through here, deeper ones too, so the whole group
            // rises by one level and keeps its shape.
            --entry.depth;
            moved.push_back(std::move(entry));
        }
    }
    return moved;
}

} // namespace

// With same_as_parent, an entry without a parent never matches, and both entries must have each
// listed field with equal values; two missing fields do not count as equal.
bool matches(const SkipRule& rule, const Entry& entry, const Entry* parent) {
    if (entry.kind != rule.kind || !named(rule.names, entry.name))
        return false;
    for (const FieldPath& path : rule.same_as_parent) {
        if (!parent)
            return false;
        auto own = field_value(entry, path);
        auto parents = field_value(*parent, path);
        if (!own || !parents || !(*own == *parents))
            return false;
    }
    return conditions_hold(rule.where, entry);
}

void apply_known_differences(const KnownDifferences& known, Trace& trace, int side,
                             std::vector<RuleUse>& uses) {
    // Happens on the first call with an empty list. Passing the same list for the second trace
    // keeps the counts of the first, as each side has its own counter.
    if (uses.size() != known.rules.size()) {
        uses.assign(known.rules.size(), RuleUse{});
        for (std::size_t i = 0; i < known.rules.size(); ++i)
            uses[i].id = known.rules[i].id;
    }
    Side this_side = side == 0 ? Side::Device : Side::Wine;
    std::set<std::uint64_t> removed;
    // The entries left out whose nested entries stay: where those go, and how many levels
    // they rise; and the entries raised, whose own nested entries rise with them.
    std::map<std::uint64_t, std::optional<std::uint64_t>> raised_into;
    std::map<std::uint64_t, int> raised_by;
    // The rounds being left out, by their parent (0 at the top): the name that begins the next.
    std::map<std::uint64_t, std::string> rounds;
    // The first entries of rounds left out whose nested entries go on into the next entry of
    // their name: by their parent, the one whose round is open; each with its parent; and
    // the entry that followed each.
    std::map<std::uint64_t, std::uint64_t> open_waits;
    std::map<std::uint64_t, std::optional<std::uint64_t>> held;
    std::map<std::uint64_t, std::uint64_t> next_of;
    std::vector<Entry> kept;
    kept.reserve(trace.entries.size());
    std::map<std::uint64_t, std::size_t> kept_at; // by id: where an entry kept stands
    for (Entry& entry : trace.entries) {
        if (entry.parent) {
            // Both lookups use the parent as recorded in the trace, so they come before it is
            // replaced. Say an entry at depth 1 is left out with its nested ones kept: its child
            // goes from 2 to 1 and its grandchild from 3 to 2. If that child is left out the same
            // way, the grandchild rises by two instead, to 1, and gets the child's new parent.
            auto levels = raised_by.find(*entry.parent);
            int by = levels == raised_by.end() ? 0 : levels->second;
            if (auto into = raised_into.find(*entry.parent); into != raised_into.end())
                entry.parent = into->second;
            if (by) {
                entry.depth -= by;
                raised_by[entry.id] = by;
            }
        }
        // An entry removed for this reason is added to the set as well, so the removal reaches all
        // levels below.
        bool skip = entry.parent && removed.count(*entry.parent);
        auto round = rounds.find(entry.parent.value_or(0));
        if (!skip && round != rounds.end()) {
            // The entry that ends a round is not part of it. It goes on to the rules like any
            // other and may begin a new round. Both names are compared as the trace gives them,
            // since aliases are applied later.
            if (round->second == entry.name) {
                rounds.erase(round);
                if (auto wait = open_waits.find(entry.parent.value_or(0));
                    wait != open_waits.end()) {
                    // Links the held entry to its follower even if the follower is then left out
                    // too; move_into_next sorts out such chains.
                    next_of[wait->second] = entry.id;
                    open_waits.erase(wait);
                }
            } else {
                // Skipped as part of a round, so no rule is tried and no use is counted; only the
                // entry that began the round counts.
                skip = true;
            }
        }
        bool keep_nested = false;
        bool into_next = false;
        auto parent_at = entry.parent ? kept_at.find(*entry.parent) : kept_at.end();
        // The parent is seen as it was kept, after ignore rules and aliases changed it, so a field
        // removed from it can no longer satisfy same_as_parent. It is null at the top and where
        // the parent was not kept.
        const Entry* parent = parent_at == kept_at.end() ? nullptr : &kept[parent_at->second];
        // Stops at the first rule that matches, and only that rule is counted.
        for (std::size_t i = 0; !skip && i < known.rules.size(); ++i) {
            const auto& rule = known.rules[i].skip;
            if (rule && (rule->side == Side::Both || rule->side == this_side) &&
                matches(*rule, entry, parent)) {
                skip = true;
                keep_nested = rule->keep_nested;
                into_next = rule->nested_into_next;
                ++uses[i].count[side];
                if (rule->round)
                    rounds[entry.parent.value_or(0)] = entry.name;
            }
        }
        if (skip && keep_nested) {
            raised_into[entry.id] = entry.parent;
            // Adds one level to those this entry has itself risen, so that entries below it make
            // up for both.
            raised_by[entry.id] = (raised_by.count(entry.id) ? raised_by[entry.id] : 0) + 1;
            continue;
        }
        // Unlike an entry in the removed set, a held one lets its nested entries pass through the
        // rules and be kept; they are moved once the pass is over.
        if (skip && into_next) {
            held[entry.id] = entry.parent;
            open_waits[entry.parent.value_or(0)] = entry.id;
            continue;
        }
        if (skip) {
            removed.insert(entry.id);
            continue;
        }
        // Unlike the skip rules, each matching rule is applied, and a later one sees what earlier
        // ones changed. The change is made inside the condition, so a use is counted only if the
        // field was there or the pattern matched.
        for (std::size_t i = 0; i < known.rules.size(); ++i) {
            const auto& rule = known.rules[i].ignore;
            if (rule && named(rule->names, entry.name) &&
                (!rule->kind || *rule->kind == entry.kind) && conditions_hold(rule->where, entry) &&
                (rule->pattern ? blank_matches(entry, rule->field, *rule->pattern)
                               : remove_field(entry, rule->field)))
                ++uses[i].count[side];
        }
        // Comes after the other rules because they look for the original names.
        for (std::size_t i = 0; i < known.rules.size(); ++i) {
            const auto& rule = known.rules[i].alias;
            if (rule && entry.kind == rule->kind && named(rule->names, entry.name)) {
                entry.name = joined(rule->names);
                ++uses[i].count[side];
                break;
            }
        }
        // Noted before the entry is added, when the size is still the index it will get and its id
        // has not been moved from.
        kept_at[entry.id] = kept.size();
        kept.push_back(std::move(entry));
    }
    // Entries are moved only now, when the follower of each held entry is known.
    trace.entries = held.empty() ? std::move(kept) : move_into_next(std::move(kept), held, next_of);
}

} // namespace differential
