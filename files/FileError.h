#pragma once

#include <stdexcept>

namespace files {

// A file that cannot be read or written, with the file named: "FILE: problem".
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace files
