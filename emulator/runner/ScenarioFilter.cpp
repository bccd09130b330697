/*
 * Splits filter texts into globs to take and globs to leave out, and tests scenario paths against
 * both lists. A path passes if it matches a glob to take, or there is none, and matches no glob to
 * leave out, so leaving out wins.
 */
#include "ScenarioFilter.h"

#include "TraceFilter.h"

#include <algorithm>

namespace emulator {

namespace {

bool matches_whole_or_stem(std::string_view glob, std::string_view path) {
    if (glob_matches(glob, path))
        return true;
    constexpr std::string_view kEnding = ".toml";
    return path.ends_with(kEnding) &&
           glob_matches(glob, path.substr(0, path.size() - kEnding.size()));
}

} // namespace

bool names_scenario(std::string_view glob, std::string_view path) {
    if (matches_whole_or_stem(glob, path))
        return true;
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos;
         slash = path.find('/', slash + 1)) {
        if (matches_whole_or_stem(glob, path.substr(slash + 1)))
            return true;
    }
    return false;
}

ScenarioFilter::ScenarioFilter(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        std::size_t start = 0;
        // For "a*:-b" the pieces start at 0 and 3; the last ends at the size, 5, so `start`
        // becomes 6 and the loop ends. Empty pieces and a lone "-" are dropped.
        while (start <= text.size()) {
            std::size_t end = std::min(text.find(':', start), text.size());
            std::string glob = text.substr(start, end - start);
            if (glob.starts_with('-') && glob.size() > 1)
                m_left_out.push_back(glob.substr(1));
            else if (!glob.empty() && glob != "-")
                m_taken.push_back(std::move(glob));
            start = end + 1;
        }
    }
}

bool ScenarioFilter::takes(std::string_view path) const {
    auto named = [path](const std::string& glob) { return names_scenario(glob, path); };
    if (!m_taken.empty() && std::none_of(m_taken.begin(), m_taken.end(), named))
        return false;
    return std::none_of(m_left_out.begin(), m_left_out.end(), named);
}

std::string ScenarioFilter::text() const {
    std::string text;
    // The globs to take come first, so "-b:a" is given back as "a:-b".
    for (const std::string& glob : m_taken)
        text += (text.empty() ? "" : ":") + glob;
    for (const std::string& glob : m_left_out)
        text += (text.empty() ? "-" : ":-") + glob;
    return text;
}

} // namespace emulator
