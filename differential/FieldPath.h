// A field of an entry named by a dotted path: "args.lppe.th32ProcessID", "out.processes",
// "result", "error". The first part is the entry's field (args, out, result, error or
// returned); the rest go into structures by member name and into lists by position from 0.
#pragma once

#include "Trace.h"

#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace differential {

struct FieldPath {
    std::vector<std::string> parts;
    std::string text;
};

// The path, or nothing with `problem` set to what is wrong with it.
std::optional<FieldPath> parse_field_path(const std::string& text, std::string& problem);

// The value at the path, or nothing where the entry has none there.
std::optional<Value> field_value(const Entry& entry, const FieldPath& path);

// Takes the value at the path out of the entry, so that it is not compared; whether there
// was one. A list's item is replaced by a placeholder, so that the items after it keep
// their places.
bool remove_field(Entry& entry, const FieldPath& path);

// The text at the path with each part that matches `pattern` replaced by "…"; whether
// anything was replaced.
bool blank_matches(Entry& entry, const FieldPath& path, const std::regex& pattern);

} // namespace differential
