#include "JunitReport.h"

#include <cstdio>
#include <filesystem>

namespace emulator {

namespace {

// Text as XML 1.0 can hold it: markup escaped, and the control characters it forbids left out.
std::string escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\t' || c == '\r')
                out += c;
        }
    }
    return out;
}

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

} // namespace

std::string junit_report(const std::vector<ScenarioVerdict>& verdicts, double seconds) {
    std::size_t failures = 0;
    std::size_t errors = 0;
    for (const ScenarioVerdict& verdict : verdicts) {
        failures += verdict.verdict == Verdict::Failed;
        errors += verdict.verdict == Verdict::Error;
    }
    std::string counts = " tests=\"" + std::to_string(verdicts.size()) + "\" failures=\"" +
                         std::to_string(failures) + "\" errors=\"" + std::to_string(errors) +
                         "\" time=\"" + seconds_text(seconds) + "\"";
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += "<testsuites name=\"trelvane-emu test\"" + counts + ">\n";
    xml += "  <testsuite name=\"scenarios\"" + counts + " skipped=\"0\">\n";
    for (const ScenarioVerdict& verdict : verdicts) {
        std::filesystem::path path(verdict.path);
        std::string classname = path.parent_path().generic_string();
        xml += "    <testcase name=\"" + escaped(path.stem().string()) + "\" classname=\"" +
               escaped(classname.empty() ? "." : classname) + "\" file=\"" + escaped(verdict.path) +
               "\" time=\"" + seconds_text(verdict.seconds) + "\"";
        if (verdict.verdict == Verdict::Passed) {
            xml += "/>\n";
            continue;
        }
        xml += ">\n";
        const char* element = verdict.verdict == Verdict::Failed ? "failure" : "error";
        xml += "      <" + std::string(element) + " message=\"" + escaped(verdict.message) +
               "\" type=\"" + (verdict.verdict == Verdict::Failed ? "expectation" : "scenario") +
               "\">" + escaped(verdict.details) + "</" + element + ">\n";
        if (!verdict.timeline.empty())
            xml += "      <system-out>" + escaped(verdict.timeline) + "</system-out>\n";
        xml += "    </testcase>\n";
    }
    xml += "  </testsuite>\n</testsuites>\n";
    return xml;
}

} // namespace emulator
