// Messages in the back end's neutral form, and back.
#pragma once

#include "native/Windowing.h"

#include <winuser.h>

namespace platform {

inline win32native::Message to_native(const MSG& msg) {
    return {msg.hwnd, msg.message, msg.wParam, msg.lParam, msg.time, msg.pt.x, msg.pt.y};
}

inline MSG from_native(const win32native::Message& message) {
    return MSG{
        static_cast<HWND>(message.window), message.id, message.wparam, message.lparam, message.time,
        POINT{message.x, message.y}};
}

} // namespace platform
