#include "WindowManager.h"

#include "Text.h"

namespace device {

Window& WindowManager::create(std::u16string class_name, std::u16string title, ProcessId owner) {
    auto window = std::make_unique<Window>();
    window->handle = m_next;
    m_next += 0x20;
    window->class_name = std::move(class_name);
    window->title = std::move(title);
    window->owner = owner;
    m_windows.push_back(std::move(window));
    return *m_windows.back();
}

void WindowManager::destroy_windows_of(ProcessId owner) {
    std::erase_if(m_windows, [owner](const auto& window) { return window->owner == owner; });
}

Window* WindowManager::find(WindowHandle handle) {
    for (auto& window : m_windows) {
        if (window->handle == handle)
            return window.get();
    }
    return nullptr;
}

Window* WindowManager::find_by_class(std::u16string_view class_name) {
    for (auto& window : m_windows) {
        if (equal_ignoring_case(window->class_name, class_name))
            return window.get();
    }
    return nullptr;
}

} // namespace device
