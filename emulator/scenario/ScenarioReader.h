// Reading a scenario's TOML tables: every key checked, every mistake named by its place.
#pragma once

#include <toml++/toml.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "NearestName.h"

#include "device/Geometry.h"
#include "device/Time.h"
#include "device/WindowSystem.h"

namespace emulator {

// A mistake in the scenario, "file:line:column: what", that ends its reading.
struct ScenarioFailure {
    // Not derived from std::exception, so a handler for that type does not see it: whoever starts
    // a reading must catch ScenarioFailure itself.
    std::string message;
};

// One table of the scenario: the keys it was asked for, and what they must be.
class Reader {
public:
    // The table and the source name are kept by reference and must outlive the Reader; only
    // `where`, the phrase that error messages use for this table, is its own copy. Ask for each
    // key the table may hold first, then call reject_unknown_keys(), since the asking is what
    // makes a key known.
    Reader(const toml::table& table, std::string where, const std::string& source)
        : m_table(table), m_where(std::move(where)), m_source(source) {}

    // Each check in this class ends here when it fails. It never returns, which lets the getters
    // use a value right after its check without another branch.
    [[noreturn]] void fail_at(const toml::source_region& region, const std::string& what) const {
        std::ostringstream out;
        out << m_source << ':' << region.begin.line << ':' << region.begin.column << ": " << what;
        throw ScenarioFailure{out.str()};
    }

    // An absent key gives nullopt and leaves the default to the caller, while a present one must
    // be right. Both bounds are allowed values, and a float such as 5.0 is refused, not rounded.
    std::optional<std::int64_t> integer(const std::string& key, std::int64_t min,
                                        std::int64_t max) {
        const toml::node* node = take(key);
        if (!node)
            return std::nullopt;
        if (!node->is_integer())
            fail_at(node->source(), name(key) + " must be an integer");
        std::int64_t value = node->as_integer()->get();
        if (value < min || value > max)
            fail_at(node->source(), name(key) + " must be between " + std::to_string(min) +
                                        " and " + std::to_string(max) + ", not " +
                                        std::to_string(value));
        return value;
    }

    // Negative times are stopped by the lower bound of 0, so the cast to TimeMs only sees 0 to
    // kMaxDuration.
    std::optional<device::TimeMs> duration(const std::string& key) {
        auto value = integer(key, 0, kMaxDuration);
        return value ? std::optional<device::TimeMs>(static_cast<device::TimeMs>(*value))
                     : std::nullopt;
    }

    std::optional<bool> boolean(const std::string& key) {
        const toml::node* node = take(key);
        if (!node)
            return std::nullopt;
        if (!node->is_boolean())
            fail_at(node->source(), name(key) + " must be true or false");
        return node->as_boolean()->get();
    }

    // An empty string passes; only the type and NUL characters are checked.
    std::optional<std::string> string(const std::string& key) {
        const toml::node* node = take(key);
        if (!node)
            return std::nullopt;
        if (!node->is_string())
            fail_at(node->source(), name(key) + " must be a string");
        // A NUL would cut a path or a file name short where the device or the host reads it.
        if (node->as_string()->get().find('\0') != std::string::npos)
            fail_at(node->source(), name(key) + " must not contain a NUL character");
        return node->as_string()->get();
    }

    // A missing key has no place of its own, so the error points at the table that should hold it.
    std::string required_string(const std::string& key) {
        auto value = string(key);
        if (!value)
            fail_at(m_table.source(), m_where + " needs " + key);
        return *value;
    }

    // string() does the type check and marks the key as taken; the node is fetched beforehand only
    // for its place in the error. It cannot be null there, since a value was read from it. The set
    // is sorted, so the message lists the options in that order: {"b", "a"} reads "a", "b".
    std::optional<std::string> choice(const std::string& key,
                                      const std::set<std::string>& allowed) {
        const toml::node* node = m_table.get(key);
        auto value = string(key);
        if (value && !allowed.count(*value)) {
            std::string list;
            for (const auto& option : allowed)
                list += (list.empty() ? "\"" : ", \"") + option + "\"";
            NearestName nearest(*value);
            nearest.offer_all(allowed);
            fail_at(node->source(), name(key) + " must be one of " + list + nearest.did_you_mean());
        }
        return value;
    }

    // A window's place on the screen, written [x, y, width, height]; no larger than the screen.
    std::optional<device::Rect> rect(const std::string& key) {
        const toml::node* node = take(key);
        if (!node)
            return std::nullopt;
        const toml::array* array = node->as_array();
        // The order of the tests matters: the array must exist before its size is read. Once all
        // three pass, at() below can index 0 to 3, take each element as an integer and narrow it
        // to int without loss.
        if (!array || array->size() != 4 ||
            !std::all_of(array->begin(), array->end(), [](const toml::node& n) {
                return n.is_integer() && n.as_integer()->get() >= 0 &&
                       n.as_integer()->get() <= 4096;
            }))
            fail_at(node->source(),
                    name(key) + " must be [x, y, width, height] in pixels, each 0 to 4096");
        auto at = [&](std::size_t i) {
            return static_cast<int>(array->get(i)->as_integer()->get());
        };
        device::Rect rect{at(0), at(1), at(2), at(3)};
        const device::Rect& screen = device::WindowSystem::kScreen;
        // Only the size is compared with the screen here; x and y have no limit but the 0 to 4096
        // above.
        if (rect.width > screen.width || rect.height > screen.height)
            fail_at(node->source(),
                    name(key) + " is " + std::to_string(rect.width) + " x " +
                        std::to_string(rect.height) +
                        " pixels; a window may be at most as large as the screen, " +
                        std::to_string(screen.width) + " x " + std::to_string(screen.height));
        return rect;
    }

    // The returned table still belongs to the parsed document. Taking it vouches for its key
    // alone: the keys inside need a Reader of their own to be checked.
    const toml::table* table(const std::string& key) {
        const toml::node* node = take(key);
        if (!node)
            return nullptr;
        if (!node->is_table())
            fail_at(node->source(), name(key) + " must be a table");
        return node->as_table();
    }

    // An array of tables, written [[key]], of at most `most` entries.
    std::vector<const toml::table*> tables(const std::string& key, std::size_t most,
                                           const std::string& full_name) {
        const toml::node* node = take(key);
        std::vector<const toml::table*> result;
        if (!node)
            return result;
        if (!node->is_array_of_tables())
            fail_at(node->source(), name(key) + " must be written as [[" + full_name + "]] tables");
        for (const toml::node& element : *node->as_array()) {
            // Tested before the entry is added, so the error points at the first one too many:
            // with `most` 2, two entries pass and the third is named.
            if (result.size() == most)
                fail_at(element.source(), "at most " + std::to_string(most) + " [[" + full_name +
                                              "]] entries may stand in a scenario");
            result.push_back(element.as_table());
        }
        return result;
    }

    // Every key that nobody asked for is a mistake in the file; the nearest of the keys that
    // were asked for is the likely one meant.
    void reject_unknown_keys() const {
        // Stops at the first unknown key, as reject_key() throws. Keys that were asked for but
        // absent are in m_taken too, so they can be suggested: if "width" was asked for and the
        // file has "widht", "width" is among the candidates.
        for (const auto& [key, value] : m_table) {
            if (!m_taken.count(std::string(key.str())))
                reject_key(key, m_taken);
        }
    }

    // Public and open to other lists of names, so that a caller can refuse a key against names it
    // knows itself. The error points at the key, not at its value.
    template <typename Names>
    [[noreturn]] void reject_key(const toml::key& key, const Names& known) const {
        NearestName nearest(key.str());
        nearest.offer_all(known);
        fail_at(key.source(), "unknown key " + name(std::string(key.str())) + " in " + m_where +
                                  nearest.did_you_mean());
    }

    const toml::table& node() const { return m_table; }
    // The key's value whatever its type, for what may be written several ways; taken.
    const toml::node* any(const std::string& key) { return take(key); }
    // Does not mark the key as taken: one that is only tested here is still refused by
    // reject_unknown_keys().
    bool has(const std::string& key) const { return m_table.contains(key); }

private:
    // A year of 365 days, 31,536,000,000 ms. This does not fit in 32 bits, hence the LL on the
    // first factor.
    static constexpr std::int64_t kMaxDuration = 1000LL * 60 * 60 * 24 * 365;

    // All the getters look their key up through here, so none can read a key without recording it.
    // The key goes in even when the table lacks it.
    const toml::node* take(const std::string& key) {
        m_taken.insert(key);
        return m_table.get(key);
    }

    std::string name(const std::string& key) const { return "\"" + key + "\""; }

    const toml::table& m_table;
    std::string m_where;
    const std::string& m_source;
    std::set<std::string> m_taken;
};

} // namespace emulator
