// How test failures show the device's values.
#pragma once

#include "device/Color.h"
#include "device/Window.h"
#include "trace/MessageNames.h"

#include <ostream>
#include <string>

namespace device {

inline void PrintTo(const Color& color, std::ostream* os) {
    *os << "RGB(" << int(color.r) << ", " << int(color.g) << ", " << int(color.b) << ")";
}

inline void PrintTo(const Rect& rect, std::ostream* os) {
    *os << "(" << rect.x << ", " << rect.y << ") " << rect.width << " x " << rect.height;
}

} // namespace device

namespace testing_support {

// A message as a window received it.
struct Got {
    device::WindowHandle window = 0;
    std::uint32_t id = 0;
    std::uint64_t wparam = 0;
    std::int64_t lparam = 0;
    bool operator==(const Got&) const = default;
};

inline void PrintTo(const Got& got, std::ostream* os) {
    *os << "window " << got.window << " " << trace::message_name(got.id) << "(" << got.wparam
        << ", " << got.lparam << ")";
}

inline Got got(const device::Message& message) {
    return {message.window, message.id, message.wparam, message.lparam};
}

// The cases of a table print as their names; a test brings this in with a using-declaration
// in the namespace of its cases.
template <typename Case>
requires requires(const Case& c) {
    std::string(c.name);
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

} // namespace testing_support
