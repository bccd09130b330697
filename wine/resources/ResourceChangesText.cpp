/*
 * Turns resource changes into tabbed text and back. Writing builds the string directly; reading
 * leaves the splitting into lines and fields to read_tabbed_lines, which hands each record to a
 * callback that checks it and appends it to the list. A field that breaks a rule is reported by
 * throwing Bad with a message, and the caller of the parser gets nullopt with a line and a text.
 */
#include "ResourceChanges.h"
#include "TabbedLines.h"

#include <algorithm>

namespace world {

namespace {

constexpr char kHeader[] = "trelvane-resource-changes";
constexpr char kHexDigits[] = "0123456789abcdef";

using Bad = TabbedLineError;

constexpr TabbedFormat kFormat{kHeader, kResourceChangesVersion, "a list of resource changes",
                               "version", "the list is empty"};

// A resource type or id: decimal digits only, from 1 to 65535.
std::uint16_t ordinal(const std::string& field, const char* name) {
    // At most five digits keeps std::stoul from overflowing, and the ban on a leading 0 rules out
    // both "0" and "007". "65536" passes this test and is refused by the range check below.
    bool digits =
        !field.empty() && field.size() <= 5 && field[0] != '0' &&
        std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
    unsigned long value = digits ? std::stoul(field) : 0;
    if (!digits || value > 0xFFFF)
        throw Bad{std::string(name) + " must be a number from 1 to 65535, not '" + field + "'"};
    return static_cast<std::uint16_t>(value);
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::vector<std::uint8_t> bytes(const std::string& field) {
    if (field.empty() || field.size() % 2 != 0)
        throw Bad{"the data must be an even number of hex digits, at least two"};
    std::vector<std::uint8_t> data(field.size() / 2);
    for (std::size_t i = 0; i < data.size(); ++i) {
        int high = hex_digit(field[2 * i]);
        int low = hex_digit(field[2 * i + 1]);
        if (high < 0 || low < 0)
            throw Bad{"the data holds '" + field.substr(2 * i, 2) +
                      "', which is not two lowercase hex digits"};
        // "4f" gives 4 and 15, so 4 << 4 | 15 = 79. "4F" was refused above, as capitals are not
        // accepted.
        data[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return data;
}

ResourceChange read_change(const std::vector<std::string>& f) {
    const std::string& kind = f[0];
    // The count includes the kind itself, hence the minus one in the message: remove needs 2
    // further fields, replace 3.
    std::size_t wanted = kind == "remove" ? 3 : kind == "replace" ? 4 : 0;
    if (wanted == 0)
        throw Bad{"a change is remove or replace, not '" + kind + "'"};
    if (f.size() != wanted)
        throw Bad{"'" + kind + "' needs " + std::to_string(wanted - 1) + " fields, not " +
                  std::to_string(f.size() - 1)};
    ResourceChange change{ordinal(f[1], "the type"), ordinal(f[2], "the id"), std::nullopt};
    if (kind == "replace")
        change.data = bytes(f[3]);
    return change;
}

} // namespace

// Nothing is checked here. For the text to be read back, types and ids must not be 0, no pair may
// repeat, and replacement data must hold at least one byte.
std::string format_resource_changes(const std::vector<ResourceChange>& changes) {
    std::string out = std::string(kHeader) + '\t' + std::to_string(kResourceChangesVersion) + '\n';
    for (const ResourceChange& change : changes) {
        std::string key = std::to_string(change.type) + '\t' + std::to_string(change.id);
        if (!change.data) {
            out += "remove\t" + key + '\n';
            continue;
        }
        out += "replace\t" + key + '\t';
        for (std::uint8_t byte : *change.data) {
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xF];
        }
        out += '\n';
    }
    return out;
}

std::optional<std::vector<ResourceChange>> parse_resource_changes(const std::string& text,
                                                                  ResourceChangesError* error) {
    std::vector<ResourceChange> changes;
    auto read_record = [&changes](const std::vector<std::string>& fields) {
        ResourceChange change = read_change(fields);
        // Type and id together make the key: bitmap 5 and icon group 5 may both stand, but
        // removing and replacing the same bitmap may not.
        for (const ResourceChange& earlier : changes) {
            if (earlier.type == change.type && earlier.id == change.id)
                throw Bad{"resource " + std::to_string(change.id) + " of type " +
                          std::to_string(change.type) + " stands twice"};
        }
        changes.push_back(std::move(change));
    };
    TabbedTextError bad;
    if (!read_tabbed_lines(text, kFormat, read_record, &bad)) {
        *error = {bad.line, bad.what};
        return std::nullopt;
    }
    return changes;
}

} // namespace world
