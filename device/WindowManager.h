#pragma once

#include "Window.h"

#include <memory>
#include <string_view>
#include <vector>

namespace device {

// The windows that exist on the device, top-level ones in creation order.
class WindowManager {
public:
    Window& create(std::u16string class_name, std::u16string title, ProcessId owner);
    void destroy_windows_of(ProcessId owner);

    Window* find(WindowHandle handle);
    // The first top-level window of that class, whichever process owns it.
    Window* find_by_class(std::u16string_view class_name);
    const std::vector<std::unique_ptr<Window>>& windows() const { return m_windows; }

private:
    std::vector<std::unique_ptr<Window>> m_windows;
    WindowHandle m_next = 0x00080012;
};

} // namespace device
