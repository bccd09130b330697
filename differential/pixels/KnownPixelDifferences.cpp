/*
 * Turns the TOML text into PixelRules, refusing whatever it does not understand with the place
 * where it stands. A guard looks at the raw text first, then the parser runs, and each table goes
 * through an EntryReader that checks its keys and values. One set of ids is shared by both kinds
 * of entry. The finished list is searched in file order, so the order of the entries decides which
 * one explains a region.
 */
#include "KnownPixelDifferences.h"

#include "PixelInputError.h"

#include "files/TomlInputGuard.h"

#include <toml++/toml.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace pixels {

namespace {

// The greatest shift an [[aligned]] entry may allow: the text is a few pixels high.
constexpr std::int64_t kLargestShift = 4;

// It does not return, which lets callers use a pointer or an optional right after the check that
// led here.
[[noreturn]] void fail_at(const std::string& source, const toml::source_region& region,
                          const std::string& what) {
    throw PixelInputError(source + ':' + std::to_string(region.begin.line) + ':' +
                          std::to_string(region.begin.column) + ": " + what);
}

// Checked access to one entry's table. It keeps references to the table and the source name, so it
// must not outlive either; read_known and read_aligned use it as a local.
class EntryReader {
public:
    EntryReader(const toml::table& table, const std::string& source, std::string what)
        : m_table(table), m_source(source), m_what(std::move(what)) {}

    // Without this a misspelt key would pass unseen: a mistyped "control" would leave the control
    // unset and widen the entry to every control.
    void allow_only(std::initializer_list<std::string_view> keys) const {
        std::string names;
        for (std::string_view key : keys)
            names += (names.empty() ? "" : ", ") + std::string(key);
        for (const auto& [key, value] : m_table) {
            if (std::find(keys.begin(), keys.end(), key.str()) == keys.end())
                fail_at(m_source, key.source(),
                        "unknown key \"" + std::string(key.str()) + "\" in a " + m_what +
                            " entry (the keys are " + names + ")");
        }
    }

    // A missing key is reported at the table, as there is no value to point to; a wrong or empty
    // value is reported where it stands.
    std::string required_string(std::string_view key) const {
        const toml::node* node = m_table.get(key);
        if (!node)
            fail_at(m_source, m_table.source(),
                    "a " + m_what + " entry needs \"" + std::string(key) + "\"");
        if (!node->is_string() || node->as_string()->get().empty())
            fail_at(m_source, node->source(),
                    "\"" + std::string(key) + "\" must be a string, not empty");
        return node->as_string()->get();
    }

    // Claims the id in the caller's set as it reads it, so a [[known]] and an [[aligned]] entry
    // cannot share one either.
    std::string id(std::set<std::string>& ids) const {
        std::string id = required_string("id");
        if (!ids.insert(id).second)
            fail_at(m_source, m_table.get("id")->source(), "the id \"" + id + "\" is used twice");
        return id;
    }

    Part part() const {
        std::string region = required_string("region");
        auto part = part_named(region);
        // required_string has already found the key, so looking it up again for its position
        // cannot give null.
        if (!part)
            fail_at(m_source, m_table.get("region")->source(),
                    "\"region\" must be one of " + part_names() + ", not \"" + region + "\"");
        return *part;
    }

    // An absent key gives nullopt and a bad value throws, so the caller decides whether the key is
    // needed. Both `least` and `most` are allowed values.
    std::optional<std::int64_t> whole_number(std::string_view key, std::int64_t least,
                                             std::int64_t most, const std::string& what) const {
        const toml::node* node = m_table.get(key);
        if (!node)
            return std::nullopt;
        auto value = node->value<std::int64_t>();
        // value() may convert from another type, such as a float holding a whole number, so the
        // node's own type is checked as well.
        if (!node->is_integer() || !value || *value < least || *value > most)
            fail_at(m_source, node->source(), "\"" + std::string(key) + "\" must be " + what);
        return *value;
    }

    const toml::table& table() const { return m_table; }

private:
    const toml::table& m_table;
    const std::string& m_source;
    std::string m_what;
};

KnownPixelDifference read_known(const toml::table& table, const std::string& source,
                                std::set<std::string>& ids) {
    EntryReader reader(table, source, "[[known]]");
    reader.allow_only({"id", "reason", "source", "region", "control"});
    KnownPixelDifference entry;
    entry.id = reader.id(ids);
    entry.reason = reader.required_string("reason");
    entry.source = reader.required_string("source");
    entry.part = reader.part();
    // The upper limit makes the cast below lossless. The condition tests whether the key was
    // given, not its value, so control 0 is kept as a real id.
    if (auto control = reader.whole_number("control", 0, std::numeric_limits<unsigned>::max(),
                                           "a control id, a whole number"))
        entry.control = static_cast<unsigned>(*control);
    return entry;
}

AlignedText read_aligned(const toml::table& table, const std::string& source,
                         std::set<std::string>& ids) {
    EntryReader reader(table, source, "[[aligned]]");
    reader.allow_only({"id", "reason", "source", "region", "shift"});
    AlignedText entry;
    entry.id = reader.id(ids);
    entry.reason = reader.required_string("reason");
    entry.source = reader.required_string("source");
    // part() accepts the name of any region; those other than text are turned down here, with the
    // position of the value.
    if (reader.part() != Part::Text)
        fail_at(source, table.get("region")->source(),
                "an [[aligned]] entry is for the region \"text\" only");
    auto shift = reader.whole_number(
        "shift", 0, kLargestShift, "a number of pixels from 0 to " + std::to_string(kLargestShift));
    // A shift of 0 is a valid answer and passes; only a missing key fails.
    if (!shift)
        fail_at(source, table.source(), "an [[aligned]] entry needs \"shift\"");
    entry.shift = static_cast<int>(*shift);
    return entry;
}

// Checks the whole list before handing it out, so callers can dereference as_table() on each entry
// without a test. A single [known] table is not an array and is refused.
const toml::array& entries_of(const toml::node& value, std::string_view key,
                              const std::string& source) {
    const toml::array* entries = value.as_array();
    if (!entries)
        fail_at(source, value.source(),
                "\"" + std::string(key) + "\" must be a list of entries ([[" + std::string(key) +
                    "]])");
    for (const toml::node& entry : *entries) {
        if (!entry.is_table())
            fail_at(source, entry.source(),
                    "each [[" + std::string(key) + "]] entry must be a table");
    }
    return *entries;
}

} // namespace

PixelRules parse_pixel_rules(std::string_view text, const std::string& source) {
    // This has to come before the parser, as it looks for text the parser would mishandle. Its
    // findings take the same FILE:LINE:COLUMN form as the other errors.
    if (auto fault = files::find_text_toml_mishandles(text))
        throw PixelInputError(source + ':' + std::to_string(fault->line) + ':' +
                              std::to_string(fault->column) + ": " + fault->what);
    try {
        toml::table root = toml::parse(text, source);
        PixelRules rules;
        std::set<std::string> ids;
        for (const auto& [key, value] : root) {
            if (key.str() == "known") {
                for (const toml::node& entry : entries_of(value, key.str(), source))
                    rules.known.push_back(read_known(*entry.as_table(), source, ids));
            } else if (key.str() == "aligned") {
                const toml::array& entries = entries_of(value, key.str(), source);
                // The size is checked before any entry is read, so the error points at the second
                // entry. An empty list leaves aligned_text unset.
                if (entries.size() > 1)
                    fail_at(source, entries[1].source(), "only one [[aligned]] entry may be given");
                for (const toml::node& entry : entries)
                    rules.aligned_text = read_aligned(*entry.as_table(), source, ids);
            } else {
                fail_at(source, key.source(),
                        "unknown key \"" + std::string(key.str()) +
                            "\" (the entries are [[known]] and [[aligned]])");
            }
        }
        return rules;
    } catch (const toml::parse_error& error) {
        // Converts the parser's own errors; those raised by fail_at inside the try block already
        // carry their position.
        fail_at(source, error.source(), std::string(error.description()));
    }
}

PixelRules read_pixel_rules(const std::string& path) {
    // Binary mode hands the guard and the parser the bytes as they are in the file, with no line
    // ends translated.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw PixelInputError(path + ": cannot open the known differences");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw PixelInputError(path + ": reading failed");
    return parse_pixel_rules(text.str(), path);
}

const KnownPixelDifference* known_difference_for(const std::vector<KnownPixelDifference>& known,
                                                 const RegionKey& region) {
    for (const KnownPixelDifference& entry : known) {
        // An entry without a control matches its part everywhere, so placed before a narrower one
        // it takes that one's regions too. An entry with a control, even 0, does not match a
        // region that has none, such as the dialog's background.
        if (entry.part == region.part && (!entry.control || entry.control == region.control))
            return &entry;
    }
    return nullptr;
}

} // namespace pixels
