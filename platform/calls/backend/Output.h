// Where each back end puts what the program prints.
#pragma once

#include <string_view>

namespace platform::backend {

// Writes text printf formatted to the process's standard output; each line it completes is
// an entry of the trace.
void print(std::string_view text);

} // namespace platform::backend
