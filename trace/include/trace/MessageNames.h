#pragma once

#include "trace/TraceValue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trace {

// The message's name as the platform's headers spell it, or nullptr for one it has none for.
const char* known_message_name(std::uint32_t id);
// The same as a view: empty for a message it has no name for.
std::string_view known_message_name_view(std::uint32_t id);
// The message's name as the platform's headers spell it, or its number in hex.
std::string message_name(std::uint32_t id);

// A message's window and its parameters as typed, named values, appended to `into`. The
// structure a parameter points to is read only when `follow_pointers` is set: only while
// the message is being handled is it sure to be there.
void decode_message(const MessageBits& message, std::vector<Field>& into,
                    bool follow_pointers = true);

// What a message's lParam holds: a plain value, or the address of something in the sender's
// memory (a structure, a buffer to fill, a text), which only the sender's copy of it describes.
enum class LParamKind { Value, Pointer, Text };
LParamKind lparam_kind(std::uint32_t id);

// A message recorded as a value: its name, then its window and parameters.
std::vector<Field> message_fields(const MessageBits& message);

} // namespace trace
