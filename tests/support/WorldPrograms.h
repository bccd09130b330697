#pragma once

// The programs of the world the tests run the system in, as a scenario's [[program]] tables:
// the primary program on the memory card, the shell and the resident navigator. Text alone,
// so that the benchmarks run the same world.

#include <string>

namespace testing_support {

// Its main window comes 500 ms after its start.
inline const std::string kPrimaryProgram = R"([[program]]
path = '\SDMMC\AerivoData\Aerivo.exe'
window = { class = "AerivoMain", after_ms = 500 }
)";
inline const std::string kShellProgram = R"([[program]]
path = '\Windows\explorer.exe'
)";
inline const std::string kNavigatorProgram = R"([[program]]
path = '\ResidentFlash\Pelorin\program\Pelorin.exe'
)";
// Goes after kNavigatorProgram: the navigator's main window, 300 ms after its start.
inline const std::string kNavigatorWindow = R"(window = { class = "PelorinMain", after_ms = 300 }
)";

// The primary program and the navigator: what the boot starts and what follows it. Each
// world begins on a line of its own, so that it can follow any text of a scenario.
inline const std::string kPrograms = "\n" + kPrimaryProgram + kNavigatorProgram;
// With the shell, which a key at boot starts instead of the primary program.
inline const std::string kProgramsWithShell =
    "\n" + kPrimaryProgram + kShellProgram + kNavigatorProgram;

} // namespace testing_support
