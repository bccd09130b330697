#include "KnownPixelDifferences.h"

#include "PixelInputError.h"

#include "files/TomlInputGuard.h"

#include <toml++/toml.h>

#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace pixels {

namespace {

constexpr std::string_view kListKey = "known";

[[noreturn]] void fail_at(const std::string& source, const toml::source_region& region,
                          const std::string& what) {
    throw PixelInputError(source + ':' + std::to_string(region.begin.line) + ':' +
                          std::to_string(region.begin.column) + ": " + what);
}

std::string required_string(const toml::table& table, std::string_view key,
                            const std::string& source) {
    const toml::node* node = table.get(key);
    if (!node)
        fail_at(source, table.source(), "a [[known]] entry needs \"" + std::string(key) + "\"");
    if (!node->is_string() || node->as_string()->get().empty())
        fail_at(source, node->source(), "\"" + std::string(key) + "\" must be a string, not empty");
    return node->as_string()->get();
}

KnownPixelDifference read_entry(const toml::table& table, const std::string& source,
                                std::set<std::string>& ids) {
    for (const auto& [key, value] : table) {
        if (key.str() != "id" && key.str() != "reason" && key.str() != "region" &&
            key.str() != "control")
            fail_at(source, key.source(),
                    "unknown key \"" + std::string(key.str()) +
                        "\" in a [[known]] entry (the keys are id, reason, region, control)");
    }
    KnownPixelDifference entry;
    entry.id = required_string(table, "id", source);
    if (!ids.insert(entry.id).second)
        fail_at(source, table.get("id")->source(), "the id \"" + entry.id + "\" is used twice");
    entry.reason = required_string(table, "reason", source);
    std::string region = required_string(table, "region", source);
    auto part = part_named(region);
    if (!part)
        fail_at(source, table.get("region")->source(),
                "\"region\" must be one of " + part_names() + ", not \"" + region + "\"");
    entry.part = *part;
    if (const toml::node* control = table.get("control")) {
        auto value = control->value<std::int64_t>();
        if (!control->is_integer() || !value || *value < 0 ||
            *value > std::numeric_limits<unsigned>::max())
            fail_at(source, control->source(), "\"control\" must be a control id, a whole number");
        entry.control = static_cast<unsigned>(*value);
    }
    return entry;
}

} // namespace

std::vector<KnownPixelDifference> parse_known_pixel_differences(std::string_view text,
                                                                const std::string& source) {
    if (auto fault = files::find_text_toml_mishandles(text))
        throw PixelInputError(source + ':' + std::to_string(fault->line) + ':' +
                              std::to_string(fault->column) + ": " + fault->what);
    try {
        toml::table root = toml::parse(text, source);
        std::vector<KnownPixelDifference> known;
        std::set<std::string> ids;
        for (const auto& [key, value] : root) {
            if (key.str() != kListKey)
                fail_at(source, key.source(),
                        "unknown key \"" + std::string(key.str()) +
                            "\" (the entries are [[known]])");
            const toml::array* entries = value.as_array();
            if (!entries)
                fail_at(source, value.source(), "\"known\" must be a list of entries ([[known]])");
            for (const toml::node& entry : *entries) {
                if (!entry.is_table())
                    fail_at(source, entry.source(), "each [[known]] entry must be a table");
                known.push_back(read_entry(*entry.as_table(), source, ids));
            }
        }
        return known;
    } catch (const toml::parse_error& error) {
        fail_at(source, error.source(), std::string(error.description()));
    }
}

std::vector<KnownPixelDifference> read_known_pixel_differences(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw PixelInputError(path + ": cannot open the known differences");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw PixelInputError(path + ": reading failed");
    return parse_known_pixel_differences(text.str(), path);
}

const KnownPixelDifference* known_difference_for(const std::vector<KnownPixelDifference>& known,
                                                 const RegionKey& region) {
    for (const KnownPixelDifference& entry : known) {
        if (entry.part == region.part && (!entry.control || entry.control == region.control))
            return &entry;
    }
    return nullptr;
}

} // namespace pixels
