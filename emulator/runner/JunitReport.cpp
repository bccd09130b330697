/*
 * Builds the report as one string: the verdicts are grouped by folder, then each group becomes a
 * suite and each verdict a test case in it. The groups hold pointers into the caller's vector,
 * which must stay unchanged until the report is done. Text from the verdicts is escaped as it is
 * put into the markup, so the pieces the helpers return are finished XML and must not be escaped
 * again.
 */
#include "JunitReport.h"

#include <cstdio>
#include <filesystem>
#include <map>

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
            // Without the cast, bytes from 0x80 up, as in UTF-8 text, would be negative where char
            // is signed, and would be dropped.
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

std::string folder_of(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().generic_string();
    // A bare file name such as "a.toml" has no parent path; "." gives its suite a name.
    return folder.empty() ? "." : folder;
}

std::string counts(const std::vector<const ScenarioVerdict*>& verdicts, double seconds) {
    std::size_t failures = 0;
    std::size_t errors = 0;
    for (const ScenarioVerdict* verdict : verdicts) {
        // Each comparison adds 1 or 0, so a passed verdict shows only in the number of tests.
        failures += verdict->verdict == Verdict::Failed;
        errors += verdict->verdict == Verdict::Error;
    }
    return " tests=\"" + std::to_string(verdicts.size()) + "\" failures=\"" +
           std::to_string(failures) + "\" errors=\"" + std::to_string(errors) +
           "\" skipped=\"0\" time=\"" + seconds_text(seconds) + "\"";
}

std::string property(const std::string& indent, const std::string& name, const std::string& value) {
    // Only the value is escaped: `name` must be free of markup characters, as the literals passed
    // here are.
    return indent + "<property name=\"" + name + "\" value=\"" + escaped(value) + "\"/>\n";
}

std::string testcase(const ScenarioVerdict& verdict, const std::string& folder) {
    // For "tests/suite/fails.toml" the name is "fails" and the classname "tests/suite".
    std::string xml = "    <testcase name=\"" +
                      escaped(std::filesystem::path(verdict.path).stem().string()) +
                      "\" classname=\"" + escaped(folder) + "\" file=\"" + escaped(verdict.path) +
                      "\" time=\"" + seconds_text(verdict.seconds) + "\"";
    bool passed = verdict.verdict == Verdict::Passed;
    // With nothing to put inside, the element is closed at once; a description or a verdict other
    // than passed needs the long form.
    if (passed && verdict.description.empty())
        return xml + "/>\n";
    xml += ">\n";
    if (!verdict.description.empty())
        xml += "      <properties>\n" + property("        ", "description", verdict.description) +
               "      </properties>\n";
    if (!passed) {
        bool failed = verdict.verdict == Verdict::Failed;
        const char* element = failed ? "failure" : "error";
        xml += "      <" + std::string(element) + " message=\"" + escaped(verdict.message) +
               "\" type=\"" + (failed ? "expectation" : "scenario") + "\">" +
               escaped(verdict.details) + "</" + element + ">\n";
        // CI servers show a picture named so in a test's output beside the test.
        std::string out = verdict.timeline;
        // The timeline may stop in the middle of a line; the newline puts the first attachment on
        // a line of its own.
        if (!out.empty() && out.back() != '\n' && !verdict.screenshots.empty())
            out += '\n';
        for (const std::string& screenshot : verdict.screenshots)
            out += "[[ATTACHMENT|" + screenshot + "]]\n";
        if (!out.empty())
            xml += "      <system-out>" + escaped(out) + "</system-out>\n";
    }
    return xml + "    </testcase>\n";
}

} // namespace

std::string junit_report(const std::vector<ScenarioVerdict>& verdicts, double seconds,
                         const std::string& version) {
    std::vector<std::string> folders;
    std::map<std::string, std::vector<const ScenarioVerdict*>> by_folder;
    std::vector<const ScenarioVerdict*> all;
    for (const ScenarioVerdict& verdict : verdicts) {
        std::string folder = folder_of(verdict.path);
        // The lookup creates an empty group for a new folder, so an empty group marks the folder's
        // first verdict. `folders` keeps that order, which the map, sorted by name, would lose:
        // b/x, a/y, b/z give suite b with x and z, then suite a with y.
        auto& in_folder = by_folder[folder];
        if (in_folder.empty())
            folders.push_back(folder);
        in_folder.push_back(&verdict);
        all.push_back(&verdict);
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += "<testsuites name=\"trelvane-emu test\"" + counts(all, seconds) + ">\n";
    for (const std::string& folder : folders) {
        const auto& in_folder = by_folder[folder];
        // A suite's time is the sum of its own runs, while the report's total is the caller's
        // figure, so the two need not agree.
        double folder_seconds = 0;
        for (const ScenarioVerdict* verdict : in_folder)
            folder_seconds += verdict->seconds;
        xml += "  <testsuite name=\"" + escaped(folder) + "\"" + counts(in_folder, folder_seconds) +
               ">\n";
        xml += "    <properties>\n" + property("      ", "trelvane-emu.version", version) +
               "    </properties>\n";
        for (const ScenarioVerdict* verdict : in_folder)
            xml += testcase(*verdict, folder);
        xml += "  </testsuite>\n";
    }
    xml += "</testsuites>\n";
    return xml;
}

} // namespace emulator
