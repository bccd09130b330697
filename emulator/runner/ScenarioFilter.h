// Which of the scenarios found the test runner takes: globs on their names, as --filter gives
// them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace emulator {

class ScenarioFilter {
public:
    // Each text holds one or more globs separated by ':'; a glob that starts with '-'
    // leaves out what it matches. No glob to take: every scenario not left out is taken.
    explicit ScenarioFilter(const std::vector<std::string>& texts);

    bool empty() const { return m_taken.empty() && m_left_out.empty(); }
    // Whether the scenario at this path, as the runner lists it, is taken.
    bool takes(std::string_view path) const;
    // The globs as the user wrote them, for a message.
    std::string text() const;

private:
    std::vector<std::string> m_taken;
    std::vector<std::string> m_left_out;
};

// Whether a glob matches a scenario's path: the whole path or its end after any '/', with or
// without the ".toml" ending, so that "fails", "suite/fails" and "suite/*" all name
// "tests/suite/fails.toml".
bool names_scenario(std::string_view glob, std::string_view path);

} // namespace emulator
