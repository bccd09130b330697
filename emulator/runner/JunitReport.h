// The test runner's verdicts as JUnit XML, the report format CI servers read.
#pragma once

#include <string>
#include <vector>

namespace emulator {

enum class Verdict { Passed, Failed, Error };

struct ScenarioVerdict {
    std::string path;
    Verdict verdict = Verdict::Passed;
    std::string message;  // the first failure, or why the scenario could not run
    std::string details;  // every failure, as the run reported them
    std::string timeline; // the end of the run's story
    double seconds = 0;
};

std::string junit_report(const std::vector<ScenarioVerdict>& verdicts, double seconds);

} // namespace emulator
