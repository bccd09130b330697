// Runs the system in this Windows process, through the program's normal entry point.
#pragma once

namespace platform {

int run_system(void* module);

} // namespace platform
