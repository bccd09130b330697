// What a window does with a message its own procedure leaves to the system.
#include "WindowSystem.h"

#include <algorithm>

namespace device {

namespace {

inline constexpr std::uint64_t kIconBig = 1;

} // namespace

// The meaning of the answer depends on the message; an unknown window and an unhandled message
// both give 0.
std::int64_t WindowSystem::default_procedure(const Message& message) {
    Window* window = m_windows.find(message.window);
    if (!window)
        return 0;
    switch (message.id) {
    case MessageId::SetText: {
        const auto* text = reinterpret_cast<const char16_t*>(message.lparam);
        window->text = text ? std::u16string(text) : std::u16string();
        return 1;
    }
    case MessageId::GetText: {
        auto* buffer = reinterpret_cast<char16_t*>(message.lparam);
        std::size_t capacity = static_cast<std::size_t>(message.wparam);
        // The capacity counts the terminating zero, so 0 is turned away before capacity - 1 could
        // wrap round to a huge count.
        if (!buffer || capacity == 0)
            return 0;
        // A text of 5 characters with a capacity of 4 copies 3 of them, puts the zero at index 3
        // and answers 3.
        std::size_t count = std::min(window->text.size(), capacity - 1);
        std::copy_n(window->text.begin(), count, buffer);
        buffer[count] = 0;
        return static_cast<std::int64_t>(count);
    }
    case MessageId::GetTextLength:
        return static_cast<std::int64_t>(window->text.size());
    case MessageId::SetFont:
        window->font = static_cast<std::uint32_t>(message.wparam);
        return 0;
    case MessageId::GetFont:
        return window->font;
    case MessageId::SetIcon: {
        // A wparam of 1 picks the big icon, any other value the small one; the handle that was in
        // the slot is the answer.
        std::uint32_t& slot = message.wparam == kIconBig ? window->big_icon : window->small_icon;
        std::uint32_t previous = slot;
        slot = static_cast<std::uint32_t>(message.lparam);
        return previous;
    }
    case MessageId::Activate:
        // Only gaining the activation moves the focus, and only to a system window.
        if (low_word(message.wparam) != ActivateState::Inactive && is_system_window(*window))
            set_focus(window->handle);
        return 0;
    case MessageId::Paint:
        end_paint(window->handle, begin_paint(window->handle));
        return 0;
    case MessageId::EraseBackground:
        // Without a background nothing is filled, and 0 tells the sender so.
        if (!window->background)
            return 0;
        m_gdi.fill(static_cast<std::uint32_t>(message.wparam),
                   {0, 0, window->client_rect().width, window->client_rect().height},
                   *window->background);
        return 1;
    case MessageId::Close:
        // The window may be gone after this call, so nothing here reads it again.
        destroy_window(window->handle);
        return 0;
    default:
        return 0;
    }
}

} // namespace device
