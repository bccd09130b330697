#pragma once

#include "TraceValue.h"
#include "Window.h"

#include <string>
#include <vector>

namespace device {

// The message's name as the platform's headers spell it, or nullptr for one it has none for.
const char* known_message_name(std::uint32_t id);

// A message's window and its parameters as typed, named values, appended to `into`.
void decode_message(const Message& message, std::vector<Field>& into);

} // namespace device
