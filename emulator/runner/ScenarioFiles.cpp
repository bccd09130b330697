/*
 * Expands the given paths into one flat list, stopping at the first path that fails; a file
 * reached twice, by name or through a folder, is listed twice.
 */
#include "ScenarioFiles.h"

#include <algorithm>
#include <filesystem>

namespace emulator {

std::optional<std::vector<std::string>> find_scenarios(const std::vector<std::string>& paths,
                                                       std::string* error) {
    std::vector<std::string> found;
    for (const std::string& path : paths) {
        std::error_code failed;
        if (path.empty()) {
            *error = "a PATH is empty; it names no file or folder";
            return std::nullopt;
        }
        if (!std::filesystem::exists(path, failed)) {
            *error = path + ": no such file or folder";
            return std::nullopt;
        }
        if (!std::filesystem::is_directory(path, failed)) {
            found.push_back(path);
            continue;
        }
        std::vector<std::string> in_folder;
        std::filesystem::recursive_directory_iterator walk(path, failed), end;
        // An error ends the walk just as reaching the end does, so `failed` is checked after the
        // loop before the files found are used.
        for (; !failed && walk != end; walk.increment(failed)) {
            if (walk->is_regular_file(failed) && walk->path().extension() == ".toml")
                in_folder.push_back(walk->path().generic_string());
        }
        if (failed) {
            *error = path + ": cannot read the folder: " + failed.message();
            return std::nullopt;
        }
        // A directory is walked in no specified order; sorting each folder separately keeps the
        // order of the paths given.
        std::sort(in_folder.begin(), in_folder.end());
        found.insert(found.end(), in_folder.begin(), in_folder.end());
    }
    return found;
}

} // namespace emulator
