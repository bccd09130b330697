#pragma once

#include "Clock.h"
#include "DeferredRelease.h"
#include "DeviceFacts.h"
#include "Gdi.h"
#include "MessageQueue.h"
#include "WindowManager.h"
#include "trace/Trace.h"
#include "trace/TraceValue.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace device {

// A window class: the procedure each new window of the class gets, what its background is
// erased with (nothing when unset) and whether its windows hear double taps.
struct WindowClass {
    std::function<WindowProcedure(WindowHandle)> procedure_for;
    std::optional<Color> background;
    bool double_clicks = false;
};

// The device's window system: window classes and procedures, sent and posted messages,
// activation and the foreground window, keyboard focus, visibility, enabled state, and
// the routing of keyboard and pointer input. The system's thread has the only message
// queue; the other programs' windows take what reaches them at once, and the device
// records it.
class WindowSystem {
public:
    static constexpr Rect kScreen{0, 0, 320, 480};
    static constexpr TimeMs kDoubleClickTime = 500;

    // The window tree, the system thread's queue, the clock, the trace and the graphics are
    // the device's; the window system works on them and keeps only its own state.
    WindowSystem(WindowManager& windows, MessageQueue& messages, const Clock& clock,
                 trace::Trace& trace, Gdi& gdi, DeviceFacts device_facts);

    WindowManager& windows() { return m_windows; }
    const WindowManager& windows() const { return m_windows; }
    // The classes are registered as the device is made, before any window exists. A window
    // of a class nobody registered has the default procedure and the window colour.
    void register_class(std::u16string name, WindowClass window_class);

    // Creating and destroying. The creation hook sees every window the system's
    // process creates before any message reaches it.
    Window& create_window(WindowManager::NewWindow request);
    void set_creation_hook(std::function<void(WindowHandle)> hook) {
        m_creation_hook = std::move(hook);
    }
    bool destroy_window(WindowHandle handle);
    void destroy_windows_of(ProcessId owner);
    // Replaces the window procedure and gives back the one it replaced.
    WindowProcedure subclass(WindowHandle handle, WindowProcedure procedure);

    // Messages. A message sent to a system window while the world acts waits in the
    // system thread's queue until the thread next takes messages.
    std::int64_t send(WindowHandle handle, std::uint32_t id, std::uint64_t wparam = 0,
                      std::int64_t lparam = 0);
    std::int64_t dispatch(const Message& message);
    std::int64_t default_procedure(const Message& message);
    bool post(const Message& message);
    // The next message ready for the system's thread, if any; messages sent from
    // outside are delivered on the way.
    std::optional<Message> take_ready_message() {
        // Most of the time the thread has nothing waiting but its timers.
        if (!m_messages.has_waiting() && !m_paint_pending) [[likely]]
            return m_messages.take_due_timer(m_clock.now());
        return take_waiting_message();
    }

    // State.
    WindowHandle active() const { return m_active; }
    WindowHandle focus() const { return m_focus; }
    WindowHandle capture() const { return m_capture; }
    bool set_foreground(WindowHandle handle);
    // Showing a top-level window brings it to the front and activates it, unless asked not to.
    // A top-level window that appears is erased at once.
    bool show(WindowHandle handle, bool visible, bool activate = true);
    bool enable(WindowHandle handle, bool enabled);
    WindowHandle set_focus(WindowHandle handle);
    void set_capture(WindowHandle handle) { m_capture = handle; }
    void release_capture() { m_capture = 0; }
    bool is_system_window(const Window& window) const;

    // Input from the keyboard (also injected keys) and the user's pointer. An extended key
    // (the cursor keys of a PC keyboard) carries bit 24 in its messages' lParam.
    void key_event(std::uint32_t virtual_key, std::uint32_t scan_code, bool up,
                   bool extended = false);
    void pointer_event(Point point, bool up);
    bool shift_down() const { return m_shift_down; }

    // A window as the trace tells of it: its handle, class, owner, id and whether it is
    // enabled.
    trace::Value window_facts(const Window& window) const;

    // Painting. An invalid window and its children get WM_PAINT when the system's thread
    // has nothing else to do but timers; the other programs' windows paint themselves.
    void invalidate(WindowHandle handle, bool erase = true);
    std::uint32_t begin_paint(WindowHandle handle);
    void end_paint(WindowHandle handle, std::uint32_t dc);
    // Sends WM_ERASEBKGND now to a window that waits for it, as showing a window does.
    void erase_now(WindowHandle handle);
    // The screen as it shows now: the shown top-level windows back to front.
    Bitmap compose_screen() const;

private:
    const WindowClass* find_class(std::u16string_view name) const;
    void send_destroy(WindowHandle handle);
    void finish_destroy(WindowHandle handle);
    std::int64_t deliver(Window& window, const Message& message);
    std::optional<Message> take_waiting_message();
    void activate(WindowHandle top_level, std::uint32_t state);
    void activate_next(WindowHandle leaving);
    void activate_by_tap(WindowHandle top_level);
    std::optional<Message> translate(const InputEvent& event);
    std::optional<Message> next_paint() const;
    void paint_placeholder(Window& window);
    void paint_frame(const Window& window);
    // Records a screen event when the window in front or the shown windows changed.
    void note_screen();
    // Something the world outside the system did, as its event and facts.
    void note(std::string_view event, std::vector<trace::Field> facts = {});

    WindowManager& m_windows;
    MessageQueue& m_messages;
    const Clock& m_clock;
    trace::Trace& m_trace;
    Gdi& m_gdi;
    DeviceFacts m_device_facts;
    std::vector<std::pair<std::u16string, WindowClass>> m_classes;
    std::function<void(WindowHandle)> m_creation_hook;
    WindowHandle m_active = 0;
    WindowHandle m_focus = 0;
    WindowHandle m_capture = 0;
    bool m_shift_down = false;
    // Something was invalidated since the last look found nothing to paint: windows are
    // marked only by invalidate(), so without it there is nothing to look for.
    bool m_paint_pending = false;
    WindowHandle m_last_down_window = 0;
    TimeMs m_last_down_time = 0;
    // The windows and procedures let go of while a message is handled.
    DeferredRelease m_procedures;
    // The screen as last recorded: the window in front, then the shown windows front
    // first, each with whether it is enabled.
    std::vector<std::pair<WindowHandle, bool>> m_last_screen;
};

} // namespace device
