/*
 * Looks through the direct children of each top-level window, in z-order, and returns the first
 * match; with none, the test fails and gets an empty rectangle.
 */
#include "Screen.h"

#include <gtest/gtest.h>

namespace testing_support {

device::Rect control_rect(device::Device& device, std::uint32_t id) {
    const device::WindowManager& tree = device.windows().windows();
    for (device::WindowHandle top : tree.z_order()) {
        for (device::WindowHandle child : tree.find(top)->children) {
            if (const device::Window* control = tree.find(child); control->id == id)
                return tree.screen_rect(*control);
        }
    }
    ADD_FAILURE() << "no control " << id << " on the screen";
    return {};
}

} // namespace testing_support
