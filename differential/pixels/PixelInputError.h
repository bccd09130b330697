#pragma once

#include <stdexcept>

namespace pixels {

// A file the comparison cannot use, with the file named: "FILE: problem".
class PixelInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace pixels
