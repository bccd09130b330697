#pragma once

// The changes a scenario makes to the Windows program's resources, in a form that the
// resource editor (ResourceEditor.exe) reads on Wine without a TOML parser.
//
// UTF-8 text, one change per line, fields separated by one TAB; the first line is the header.
// Types and ids are numbers from 1 to 65535 (2 a bitmap, 14 an icon group).
//
//   trelvane-resource-changes  1
//   remove   <type> <id>
//   replace  <type> <id> <the resource's bytes, two lowercase hex digits each>
//
// A resource stands at most once. A replaced resource that the program lacks is added.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace world {

inline constexpr int kResourceChangesVersion = 1;

struct ResourceChange {
    std::uint16_t type = 0;
    std::uint16_t id = 0;
    std::optional<std::vector<std::uint8_t>> data; // nullopt: the resource is taken out
    bool operator==(const ResourceChange&) const = default;
};

struct ResourceChangesError {
    int line = 0; // from 1; 0 when the text as a whole is wrong
    std::string what;
};

std::string format_resource_changes(const std::vector<ResourceChange>& changes);
std::optional<std::vector<ResourceChange>> parse_resource_changes(const std::string& text,
                                                                  ResourceChangesError* error);

} // namespace world
