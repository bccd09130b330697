#pragma once

#include "trace/TraceValue.h"
#include "trace/WindowMessages.h"

#include <string>
#include <vector>

namespace trace {

// The message's name as the platform's headers spell it, or nullptr for one it has none for.
const char* known_message_name(std::uint32_t id);

// A message's window and its parameters as typed, named values, appended to `into`. The
// structure a parameter points to is read only when `follow_pointers` is set: only while
// the message is being handled is it sure to be there.
void decode_message(const MessageBits& message, std::vector<Field>& into,
                    bool follow_pointers = true);

// A message recorded as a value: its name, then its window and parameters.
std::vector<Field> message_fields(const MessageBits& message);

} // namespace trace
