/*
 * Checks which scenario files a set of globs picks, and the JUnit XML that a list of verdicts
 * becomes. The filter tests build a ScenarioFilter for each row and ask it about one path, or read
 * back its normalised text. The report test makes one string from hand-written verdicts and
 * searches it for fragments, so the order and spacing of attributes matter as much as their
 * values. No state is shared between the tests.
 */
#include "JunitReport.h"
#include "ScenarioFilter.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using emulator::ScenarioFilter;
using emulator::ScenarioVerdict;
using emulator::Verdict;

TEST(ScenarioFilterTest, TakesWhatTheGlobsName) {
    struct Case {
        std::vector<std::string> filters;
        const char* path;
        bool taken;
    };
    const Case cases[] = {
        {{"fails"}, "tests/suite/fails.toml", true},
        {{"suite/fails"}, "tests/suite/fails.toml", true},
        {{"suite/*"}, "/abs/tests/suite/fails.toml", true},
        {{"tests/suite/fails.toml"}, "tests/suite/fails.toml", true},
        {{"ite/fails"}, "tests/suite/fails.toml", false}, // only whole parts of the path
        {{"fail"}, "tests/suite/fails.toml", false},
        {{"*fail*"}, "tests/suite/fails.toml", true},
        {{"key-at-boot"}, "examples/key-at-boot.toml", true}, // '-' inside a name is a name
        {{"-fails"}, "tests/suite/fails.toml", false},
        {{"-fails"}, "tests/suite/passes.toml", true},
        {{"suite/*:-*fails"}, "tests/suite/fails.toml", false},
        {{"suite/*:-*fails"}, "tests/suite/passes.toml", true},
        {{"passes", "fails"}, "tests/suite/fails.toml", true}, // given again: added
        {{"passes:fails"}, "tests/suite/fails.toml", true},
        {{"passes"}, "tests/suite/fails.toml", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScenarioFilter(c.filters).takes(c.path), c.taken)
            << ::testing::PrintToString(c.filters) << " on " << c.path;
    }
}

TEST(ScenarioFilterTest, WithoutGlobsIsEmpty) {
    EXPECT_TRUE(ScenarioFilter({""}).empty());
    EXPECT_TRUE(ScenarioFilter({"::", "-"}).empty());
    // The text is put in order across all the strings given: the taking globs first, then a single
    // '-' before the excluding ones.
    EXPECT_EQ(ScenarioFilter({"a:-b", "c"}).text(), "a:c:-b");
}

// Moves on by one character after each hit, so overlapping hits count too; `part` must not be
// empty.
int count(const std::string& text, const std::string& part) {
    int found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

// A suite of two folders, the first coming back after the second: a testsuite each, with
// the counts of its own testcases.
TEST(JunitReportTest, ATestsuitePerFolderWithItsCounts) {
    std::vector<ScenarioVerdict> verdicts = {
        {"a/one.toml", Verdict::Passed, "", "", "", 0.5, "One & only", {}},
        {"a/b/two.toml",
         Verdict::Failed,
         "two: not met",
         "two: not met\n",
         "the end\n",
         0.25,
         "",
         {"/tmp/run/two-menu.png", "/tmp/run/two-end.png"}},
        {"a/three.toml", Verdict::Error, "bad <file>", "bad <file>\n", "", 0, "", {}},
        {"four.toml", Verdict::Passed, "", "", "", 0, "", {}},
    };
    // The total of 2.0 s is passed in and printed as it is: the testcases' own times add up to
    // only 0.75 s.
    std::string xml = emulator::junit_report(verdicts, 2.0, "9.8.7");
    EXPECT_NE(xml.find("<testsuites name=\"trelvane-emu test\" tests=\"4\" failures=\"1\" "
                       "errors=\"1\" skipped=\"0\" time=\"2.000\">"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<testsuite name=\"a\" tests=\"2\" failures=\"0\" errors=\"1\" "
                       "skipped=\"0\" time=\"0.500\">"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<testsuite name=\"a/b\" tests=\"1\" failures=\"1\" errors=\"0\" "
                       "skipped=\"0\" time=\"0.250\">"),
              std::string::npos)
        << xml;
    // A scenario without a folder in its path goes into a testsuite named ".".
    EXPECT_NE(xml.find("<testsuite name=\".\" tests=\"1\" failures=\"0\" errors=\"0\""),
              std::string::npos)
        << xml;
    // The space after the name matters: without it the enclosing "<testsuites" would be counted as
    // a fourth.
    EXPECT_EQ(count(xml, "<testsuite "), 3);
    EXPECT_EQ(count(xml, "<property name=\"trelvane-emu.version\" value=\"9.8.7\"/>"), 3);
    // The folder a's testcases stay together, one and three, before a/b's.
    EXPECT_TRUE(std::regex_search(
        xml, std::regex(R"(name="a"[\s\S]*name="one"[\s\S]*name="three"[\s\S]*name="a/b")")))
        << xml;
    EXPECT_NE(xml.find("<property name=\"description\" value=\"One &amp; only\"/>"),
              std::string::npos);
    EXPECT_NE(xml.find("<error message=\"bad &lt;file&gt;\" type=\"scenario\">"),
              std::string::npos);
    EXPECT_NE(xml.find("<failure message=\"two: not met\" type=\"expectation\">"),
              std::string::npos);
    // Screenshots follow the captured output inside system-out, one attachment line each, in the
    // verdict's order.
    EXPECT_NE(xml.find("<system-out>the end\n[[ATTACHMENT|/tmp/run/two-menu.png]]\n"
                       "[[ATTACHMENT|/tmp/run/two-end.png]]\n</system-out>"),
              std::string::npos)
        << xml;
    // A passed scenario with no description, output or screenshots has nothing to nest, so its
    // element closes itself.
    EXPECT_NE(xml.find("<testcase name=\"four\" classname=\".\" file=\"four.toml\" "
                       "time=\"0.000\"/>"),
              std::string::npos)
        << xml;
}

} // namespace
