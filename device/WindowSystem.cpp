/*
 * Creates and destroys windows, hands messages to their procedures and moves activation and focus
 * between them. Procedures are run from deliver(), which send() and dispatch() call after looking
 * the handle up; messages posted to system windows wait in the queue until take_waiting_message()
 * gives them out. Since a procedure may create, destroy or subclass windows while it runs, state
 * is changed before the messages about it go out, and what a running procedure lets go of is kept
 * in m_procedures. Showing, hiding, enabling and destroying end in note_screen(), which records
 * the screen when it differs from the last one.
 */
#include "WindowSystem.h"

#include "Text.h"

#include "trace/MessageNames.h"

namespace device {

namespace {

trace::MessageBits bits_of(const Message& message) {
    return {message.id, message.window, message.wparam, message.lparam};
}

} // namespace

WindowSystem::WindowSystem(WindowManager& windows, MessageQueue& messages, const Clock& clock,
                           trace::Trace& trace, Gdi& gdi, DeviceFacts device_facts)
    : m_windows(windows), m_messages(messages), m_clock(clock), m_trace(trace), m_gdi(gdi),
      m_device_facts(std::move(device_facts)) {}

// Without a system process (id 0) no window counts as the system's, not even one whose owner is 0
// too.
bool WindowSystem::is_system_window(const Window& window) const {
    ProcessId system = m_device_facts.system_process();
    return system && window.owner == system;
}

void WindowSystem::note(std::string_view event, std::vector<trace::Field> facts) {
    m_trace.record(trace::TraceKind::World, m_clock.now(), event, std::move(facts));
}

void WindowSystem::register_class(std::u16string name, WindowClass window_class) {
    // A name registered twice is kept twice; find_class() searches from the front, so the first
    // registration wins.
    m_classes.emplace_back(std::move(name), std::move(window_class));
}

// The pointer leads into m_classes, so it holds only until the next register_class(), which may
// move the elements.
const WindowClass* WindowSystem::find_class(std::u16string_view name) const {
    for (const auto& [class_name, window_class] : m_classes) {
        if (equal_ignoring_case(class_name, name))
            return &window_class;
    }
    return nullptr;
}

Window& WindowSystem::create_window(WindowManager::NewWindow request) {
    Window& window = m_windows.create(std::move(request));
    WindowHandle handle = window.handle;
    if (const WindowClass* window_class = find_class(window.class_name)) {
        // Each window gets a procedure object of its own. It is held by shared pointer so that
        // subclass() can swap it while the old one is still executing.
        window.procedure = std::make_shared<WindowProcedure>(window_class->procedure_for(handle));
        window.background = window_class->background;
        window.double_clicks = window_class->double_clicks;
    } else {
        // The lambda captures this, so the window system has to outlive windows that use the
        // default procedure.
        window.procedure = std::make_shared<WindowProcedure>(
            [this](const Message& message) { return default_procedure(message); });
        window.background = SystemColor::Window;
    }
    // Only a top-level window gets a bitmap here, and only such a window alters the layout of the
    // screen.
    if (!window.parent) {
        window.surface = std::make_shared<Bitmap>(window.rect.width, window.rect.height);
        m_windows.layout_changed();
    }
    invalidate(handle);
    // By now the window has its procedure and background, so the hook finds it complete.
    if (is_system_window(window) && m_creation_hook)
        m_creation_hook(handle);
    // Looked up again because the hook may have changed the window tree. The hook must leave the
    // new window in existence, as the result is dereferenced.
    return *m_windows.find(handle);
}

// Gives back a null procedure when the handle names no window.
WindowProcedure WindowSystem::subclass(WindowHandle handle, WindowProcedure procedure) {
    Window* window = m_windows.find(handle);
    if (!window)
        return nullptr;
    // Copied first, because the shared pointer may be moved away below; the caller can use the
    // copy to pass messages on.
    WindowProcedure previous = *window->procedure;
    // The procedure replaced may be the one running.
    if (m_procedures.running())
        m_procedures.keep(std::move(window->procedure));
    window->procedure = std::make_shared<WindowProcedure>(std::move(procedure));
    return previous;
}

bool WindowSystem::destroy_window(WindowHandle handle) {
    // Shared ownership keeps the Window readable after finish_destroy() has removed it; its parent
    // is still asked for at the end.
    std::shared_ptr<Window> window = m_windows.share(handle);
    if (!window)
        return false;
    // Activation passes on while the window still exists, so it can still be told that it lost it.
    if (!window->parent && window->is_visible()) {
        window->style &= ~Style::Visible;
        m_windows.layout_changed();
        if (m_active == handle)
            activate_next(handle);
    }
    // Focus and capture are released before the tree is taken apart: is_descendant() needs the
    // links, and WM_KILLFOCUS needs a window to go to.
    if (m_windows.is_descendant(m_focus, handle))
        set_focus(0);
    if (m_windows.is_descendant(m_capture, handle))
        m_capture = 0;
    // Still true if the window was hidden to begin with, or if a procedure activated it again. The
    // handle is then dropped without a message.
    if (m_active == handle)
        m_active = 0;

    // Two passes: the whole subtree hears WM_DESTROY before any part of it is removed by the
    // second.
    send_destroy(handle);
    finish_destroy(handle);
    if (!window->parent)
        note_screen();
    return true;
}

// WM_DESTROY goes to the window, then to its children; WM_NCDESTROY to the children first,
// then to the window, as each is taken away.
void WindowSystem::send_destroy(WindowHandle handle) {
    send(handle, MessageId::Destroy);
    if (const Window* window = m_windows.find(handle)) {
        // A copy, since a child's procedure may change the list while it is walked. A child gone
        // by its turn is harmless: send() finds no window and returns 0.
        std::vector<WindowHandle> children = window->children;
        for (WindowHandle child : children)
            send_destroy(child);
    }
}

void WindowSystem::finish_destroy(WindowHandle handle) {
    if (const Window* window = m_windows.find(handle)) {
        std::vector<WindowHandle> children = window->children;
        for (WindowHandle child : children)
            finish_destroy(child);
    }
    // Sent before the removal, because send() finds its target by handle.
    send(handle, MessageId::NcDestroy);
    // Done after WM_NCDESTROY, so timers started while handling that message are stopped as well.
    m_messages.kill_timers_of(handle);
    // The window may be the one whose procedure runs.
    if (m_procedures.running())
        m_procedures.keep(m_windows.share(handle));
    m_windows.remove(handle);
}

void WindowSystem::destroy_windows_of(ProcessId owner) {
    // Destroying a parent takes its children along; if they are also in the list, destroy_window()
    // returns false for them and nothing more happens.
    for (WindowHandle handle : m_windows.windows_of(owner))
        destroy_window(handle);
}

std::int64_t WindowSystem::send(WindowHandle handle, std::uint32_t id, std::uint64_t wparam,
                                std::int64_t lparam) {
    Window* window = m_windows.find(handle);
    if (!window)
        return 0;
    Message message{handle, id, wparam, lparam};
    // The sender gets 0 at once here, whatever the procedure answers later. Windows of other
    // programs are not held back and answer directly.
    if (is_system_window(*window) && m_clock.in_action()) {
        m_messages.send_from_outside(message);
        return 0;
    }
    return deliver(*window, message);
}

// Delivers without the check for a clock in action that send() makes, so a message taken from the
// queue is handled rather than queued again.
std::int64_t WindowSystem::dispatch(const Message& message) {
    Window* window = m_windows.find(message.window);
    if (!window)
        return 0;
    return deliver(*window, message);
}

// The system's windows show each message in the trace as it is handled; the other
// programs' windows are the world's and show what reached them.
std::int64_t WindowSystem::deliver(Window& window, const Message& message) {
    // Marks a procedure as running until this scope ends, by return or exception. subclass() and
    // finish_destroy() ask for this mark before they let go of a procedure or window.
    DeferredRelease::Running running(m_procedures);
    if (!is_system_window(window)) {
        std::vector<trace::Field> facts{
            {"window", window_facts(window)},
            {"message", trace::Value::string(trace::message_name(message.id))}};
        trace::decode_message(bits_of(message), facts);
        // Recorded before the procedure runs, so the facts show the window as the message found
        // it.
        note("window_message", std::move(facts));
        return (*window.procedure)(message);
    }
    // The entry is used again after the procedure, which may send messages that open further
    // entries; the reference must stay valid through that.
    trace::TraceEntry& entry = m_trace.open_message(m_clock.now(), bits_of(message));
    std::int64_t result = 0;
    try {
        result = (*window.procedure)(message);
    } catch (...) {
        // The run ended while the message was being handled.
        entry.returned = false;
        // The entry is closed on this path too, without a result, before the exception goes on.
        m_trace.finish(entry, m_clock.now());
        throw;
    }
    entry.result = trace::Value::integer(result);
    m_trace.finish(entry, m_clock.now());
    return result;
}

// False means that a nonzero handle names no window. A message with window 0 belongs to the thread
// and is queued.
bool WindowSystem::post(const Message& message) {
    Window* window = message.window ? m_windows.find(message.window) : nullptr;
    if (message.window && !window)
        return false;
    if (window && !is_system_window(*window)) {
        // Handled before post() returns, as these windows have no queue.
        dispatch(message);
        return true;
    }
    m_messages.post(message);
    return true;
}

// Sets the order of precedence: sent messages, posted ones, input, quit, painting, then timers.
std::optional<Message> WindowSystem::take_waiting_message() {
    if (m_messages.has_waiting()) {
        // Sent messages are handled here, not returned. The loop runs until none is left, so one
        // sent by a procedure meanwhile is taken as well.
        while (auto sent = m_messages.take_sent())
            dispatch(*sent);
        if (auto posted = m_messages.take_posted())
            return posted;
        // Input that translate() turns into no message is used up, and the next event is tried.
        while (auto input = m_messages.take_input()) {
            if (auto message = translate(*input))
                return message;
        }
        // Quit comes out only when no posted message or usable input is left before it.
        if (auto quit = m_messages.take_quit())
            return quit;
    }
    if (m_paint_pending) {
        if (auto paint = next_paint())
            return paint;
        // Cleared only when the search finds nothing. After a paint message the flag stays set, so
        // other invalid windows get their turn.
        m_paint_pending = false;
    }
    return m_messages.take_due_timer(m_clock.now());
}

bool WindowSystem::set_foreground(WindowHandle handle) {
    Window* top = m_windows.top_level_of(handle);
    if (!top)
        return false;
    // Even if the window is active already and activate() does nothing, its place in the order may
    // change, hence the screen check below.
    m_windows.bring_to_front(top->handle);
    activate(top->handle, ActivateState::Active);
    note_screen();
    return true;
}

// The result is the visibility before the call, not success: false stands for a hidden window and
// for an unknown handle.
bool WindowSystem::show(WindowHandle handle, bool visible, bool activate_it) {
    std::shared_ptr<Window> window = m_windows.share(handle);
    if (!window)
        return false;
    bool was_visible = window->is_visible();
    if (visible != was_visible)
        m_windows.layout_changed();
    if (visible) {
        window->style |= Style::Visible;
        if (!was_visible)
            invalidate(handle);
        if (!window->parent && activate_it) {
            m_windows.bring_to_front(handle);
            activate(handle, ActivateState::Active);
        }
        // A top-level window is erased as it appears; its contents are painted later.
        if (!was_visible && !window->parent && window->is_visible())
            erase_now(handle);
    } else {
        window->style &= ~Style::Visible;
        if (m_active == handle)
            activate_next(handle);
    }
    note_screen();
    return was_visible;
}

// Tells whether the window was disabled before the call; an unknown handle gives false.
bool WindowSystem::enable(WindowHandle handle, bool enabled) {
    std::shared_ptr<Window> window = m_windows.share(handle);
    if (!window)
        return false;
    bool was_disabled = !window->is_enabled();
    // Nothing to change: disabling a disabled window compares true with true and returns without
    // sending WM_ENABLE.
    if (was_disabled == !enabled)
        return was_disabled;
    if (enabled) {
        window->style &= ~Style::Disabled;
    } else {
        window->style |= Style::Disabled;
        if (m_windows.is_descendant(m_focus, handle))
            set_focus(0);
        if (m_windows.is_descendant(m_capture, handle))
            m_capture = 0;
    }
    send(handle, MessageId::Enable, enabled ? 1 : 0);
    if (!is_system_window(*window))
        invalidate(handle);
    note_screen();
    return was_disabled;
}

WindowHandle WindowSystem::set_focus(WindowHandle handle) {
    const WindowHandle before = m_focus;
    if (handle == before)
        return before;
    // An unknown handle leaves the focus alone and gives 0, the same answer as when nothing had
    // the focus.
    if (handle && !m_windows.find(handle))
        return 0;
    // The focus goes to a window of the active top-level window: its own is activated first,
    // which may move the focus on its own.
    if (Window* top = handle ? m_windows.top_level_of(handle) : nullptr;
        top && top->handle != m_active) {
        activate(top->handle, ActivateState::Active);
        if (m_focus == handle || !m_windows.find(handle))
            return before;
    }
    // Read again, as activation may have moved the focus. Say 5 has it in the active system window
    // and 9 in another top-level window is asked for: activation sends 5 its WM_KILLFOCUS and
    // clears the focus, so previous is 0, only WM_SETFOCUS follows, and the caller still gets 5.
    WindowHandle previous = m_focus;
    m_focus = handle;
    if (previous)
        send(previous, MessageId::KillFocus, handle);
    if (handle)
        send(handle, MessageId::SetFocus, previous);
    return before;
}

// The window losing activation hears of it first, then the one gaining it.
void WindowSystem::activate(WindowHandle top_level, std::uint32_t state) {
    if (top_level == m_active)
        return;
    WindowHandle previous = m_active;
    // Set before the messages go out, so a procedure that asks for this same window's activation
    // meanwhile ends at the check above.
    m_active = top_level;
    if (Window* old = m_windows.find(previous)) {
        send(previous, MessageId::Activate, make_wparam(ActivateState::Inactive, 0), top_level);
        // Activation takes the focus away only from a system window; set_focus(0) names no
        // top-level window and so does not activate anything in turn.
        if (is_system_window(*old) && m_windows.is_descendant(m_focus, previous))
            set_focus(0);
    }
    if (top_level)
        send(top_level, MessageId::Activate, make_wparam(state, 0), previous);
}

void WindowSystem::activate_next(WindowHandle leaving) {
    for (WindowHandle handle : m_windows.z_order()) {
        Window* window = m_windows.find(handle);
        if (handle != leaving && window->is_visible() && window->is_enabled()) {
            activate(handle, ActivateState::Active);
            // Leaves at once, since the messages sent by activate() may change the order being
            // walked.
            return;
        }
    }
    // No other visible, enabled window is left, so none is active.
    activate(0, ActivateState::Inactive);
}

trace::Value WindowSystem::window_facts(const Window& window) const {
    // Stays empty when the owner has no running process.
    std::string owner;
    if (const Process* process = m_device_facts.running_process(window.owner))
        owner = to_utf8(process->exe_name());
    return trace::Value::structure(
        "window", {{"hWnd", trace::Value::handle(window.handle, trace::HandleKind::Window)},
                   {"class", trace::Value::string(to_utf8(window.class_name))},
                   {"process", trace::Value::string(std::move(owner))},
                   {"id", trace::Value::number(window.id)},
                   {"enabled", trace::Value::boolean(window.is_enabled())},
                   {"system", trace::Value::boolean(is_system_window(window))}});
}

void WindowSystem::note_screen() {
    std::vector<std::pair<WindowHandle, bool>> screen;
    const Window* active = m_windows.find(m_active);
    // The first pair is the active window, or 0 and false without one; the shown windows follow.
    // With 7 active and 7 and 3 shown, the list is 7, 7, 3, and disabling 3 flips the last flag,
    // which is enough for a new event.
    screen.emplace_back(active ? active->handle : 0, active && active->is_enabled());
    for (WindowHandle handle : m_windows.z_order()) {
        const Window* window = m_windows.find(handle);
        if (window->is_visible())
            screen.emplace_back(handle, window->is_enabled());
    }
    if (screen == m_last_screen)
        return;
    m_last_screen = std::move(screen);
    std::vector<trace::Value> shown;
    // Starts at 1 to pass over the active window, which is reported as front.
    for (std::size_t i = 1; i < m_last_screen.size(); ++i)
        shown.push_back(window_facts(*m_windows.find(m_last_screen[i].first)));
    note("screen", {{"front", active ? window_facts(*active) : trace::Value::pointer(false)},
                    {"shown", trace::Value::list(std::move(shown))}});
}

} // namespace device
