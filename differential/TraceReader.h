#pragma once

#include "Trace.h"

#include <istream>
#include <stdexcept>
#include <string>

namespace differential {

// What makes an input unusable, with its place: "FILE:LINE: problem".
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a trace of JSON Lines: the header, then complete, begin and end records. The world's
// entries are left out; the others keep their nesting depth. An entry still open at the end
// of the file is taken as one that did not return. Throws InputError.
Trace read_trace(std::istream& in, const std::string& path);
Trace read_trace_file(const std::string& path);

} // namespace differential
