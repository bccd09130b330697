// The default font of the screen's text, opened once for every test of the process.
#pragma once

#include "device/Font.h"

namespace testing_support {

const device::FontFace& stand_in_font();

} // namespace testing_support
