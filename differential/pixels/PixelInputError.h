#pragma once

#include "files/FileError.h"

namespace pixels {

// A file the comparison cannot use, with the file named: "FILE: problem".
class PixelInputError : public files::FileError {
public:
    using files::FileError::FileError;
};

} // namespace pixels
