#pragma once

#include <string>
#include <vector>

namespace emulator {

// `trelvane-emu test`: runs every scenario found under the paths, each on a device of its
// own, in worker processes, several at a time, and tells which met their expectations.
int run_test_command(const std::vector<std::string>& args);

} // namespace emulator
