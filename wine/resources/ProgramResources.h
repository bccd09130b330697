#pragma once

#include "ResourceChanges.h"

#include <string>
#include <vector>

namespace world {

// Applies `changes` to the program file at `path` with the platform's resource update calls.
// A resource is replaced, or taken out, in each language the program holds it in; one the
// program lacks is added in German (Germany), the language of the system's own resources, as
// the device adds it. Wine's UpdateResourceW does not take a resource out (see docs/wine.md), so
// the program's resources are written anew, all but those taken out; then the file is read
// back and must hold exactly what was meant. `done` gets a line for each change; false with
// `error` set when a call fails or the file does not hold what was meant.
bool apply_resource_changes(const std::wstring& path, const std::vector<ResourceChange>& changes,
                            std::vector<std::string>* done, std::string* error);

} // namespace world
