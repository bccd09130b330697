// Typed trace values as JSON, for the trace writers.
#pragma once

#include "trace/TraceValue.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <span>
#include <string_view>
#include <vector>

namespace trace {

using JsonBuffer = rapidjson::StringBuffer;
using JsonWriter = rapidjson::Writer<JsonBuffer>;

// Numbers as numbers, strings as strings (made well-formed UTF-8), a handle as an object
// with its value and kind, a symbol with its name and value, a structure with its type
// and fields, a NULL pointer as null.
void write_value(JsonWriter& json, const trace::Value& value);
void write_fields(JsonWriter& json, std::span<const trace::Field> fields);
void write_string(JsonWriter& json, std::string_view text);

} // namespace trace
