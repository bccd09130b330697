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
    std::string description;              // the scenario's own, if it could be read
    std::vector<std::string> screenshots; // the pictures the run wrote, as absolute paths
};

// A <testsuite> per folder of scenarios, named after it, in the order the folders first come
// in the verdicts; `version` is the emulator's, a property of each.
std::string junit_report(const std::vector<ScenarioVerdict>& verdicts, double seconds,
                         const std::string& version);

} // namespace emulator
