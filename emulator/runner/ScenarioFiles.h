#pragma once

#include <optional>
#include <string>
#include <vector>

namespace emulator {

// The scenario files the paths name: files as given, folders searched with their subfolders
// for *.toml files, each folder's in the order of their paths. Null, with the path and the
// problem in `error`, for a path that is not there or cannot be read.
std::optional<std::vector<std::string>> find_scenarios(const std::vector<std::string>& paths,
                                                       std::string* error);

} // namespace emulator
