#pragma once

#include "device/Color.h"

#include <functional>
#include <string>

namespace testing_support {

// The bytes of a 24-bit, bottom-up .bmp file of that size, each pixel's colour from `paint`.
std::string bmp_file(int width, int height,
                     const std::function<device::Color(int x, int y)>& paint);

// Writes `bytes` to a file of that name in the test's temporary folder; gives its path.
std::string write_temporary_file(const std::string& name, const std::string& bytes);

} // namespace testing_support
