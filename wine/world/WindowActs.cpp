// What the world does to windows besides the user's finger and keys: the OK button in a
// caption, and another program's messages and activations, as the emulator's world does
// them on the device.
#include "Conductor.h"

#include "SupervisorWindows.h"
#include "WideText.h"

namespace world {

namespace {

// The target's style for a window with the OK button in its caption; the desktop has no such
// button, so the world presses it as the target's window manager does.
constexpr LONG_PTR kCaptionOkButton = static_cast<LONG_PTR>(0x80000000u);

// The world waits this long at most for a window to answer, so that its schedule goes on.
constexpr UINT kSendTimeoutMs = 5000;

std::string window_text(const PlanSend& send) {
    if (auto* window = std::get_if<WindowByClass>(&send.target))
        return "window of class \"" + window->class_name + "\"";
    return "control " + std::to_string(std::get<ControlById>(send.target).id);
}

std::string handle_text(HWND window) {
    return hex8(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window)));
}

} // namespace

// The button posts the command IDOK to the window in front that has one.
void Conductor::press_caption_ok(std::int64_t time) {
    HWND front = GetForegroundWindow();
    if (!front || !(GetWindowLongPtrW(front, GWL_EXSTYLE) & kCaptionOkButton)) {
        m_log.warning("the caption OK button at " + std::to_string(time) +
                      " ms found no window in front with one");
        return;
    }
    PostMessageW(front, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    m_log.act("caption OK pressed on window " + handle_text(front));
}

// Looked for when the program acts: the system's windows exist only then.
void Conductor::send(std::int64_t time, const PlanSend& send) {
    HWND window = nullptr;
    if (auto* by_class = std::get_if<WindowByClass>(&send.target))
        window = top_level_by_class(widen(by_class->class_name));
    else if (m_supervisor_running)
        window = dialog_control_of(m_supervisor.id, std::get<ControlById>(send.target).id);
    if (!window) {
        m_log.warning("the send at " + std::to_string(time) + " ms found no " + window_text(send));
        return;
    }
    m_log.act("send message " + hex8(send.message) + " to " + window_text(send) + " (window " +
              handle_text(window) + ")");
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, send.message, static_cast<WPARAM>(send.wparam),
                             static_cast<LPARAM>(send.lparam), SMTO_NORMAL, kSendTimeoutMs,
                             &result))
        m_log.warning("the message sent at " + std::to_string(time) +
                      " ms was not answered (error " + std::to_string(GetLastError()) + ")");
}

void Conductor::activate(std::int64_t time, const PlanActivate& activate) {
    HWND window = top_level_by_class(widen(activate.class_name));
    if (!window) {
        m_log.warning("the activation at " + std::to_string(time) +
                      " ms found no window of class \"" + activate.class_name + "\"");
        return;
    }
    bool done = SetForegroundWindow(window);
    m_log.act("activate window " + handle_text(window) + " of class \"" + activate.class_name +
              "\"");
    if (!done)
        m_log.warning("SetForegroundWindow refused the activation at " + std::to_string(time) +
                      " ms");
}

} // namespace world
