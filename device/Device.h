#pragma once

#include "Clock.h"
#include "DialogManager.h"
#include "Event.h"
#include "Faults.h"
#include "Gdi.h"
#include "GraphicsObject.h"
#include "HandleTable.h"
#include "MessageQueue.h"
#include "Module.h"
#include "Process.h"
#include "Program.h"
#include "WindowSystem.h"
#include "trace/Trace.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace device {

enum class WaitOutcome { Signalled, TimedOut };

// Thrown out of a blocking call when the run's time limit is reached, so that a run
// ends there even while the system's thread is blocked.
struct TimeLimitReached {
    TimeMs limit;
};

// The exit code of a process that crashed.
inline constexpr std::uint32_t kAccessViolation = 0xC0000005;

// Why a launch failed, in the platform's error codes.
enum class LaunchError : std::uint32_t { None = 0, FileNotFound = 2, OutOfMemory = 14 };

struct LaunchResult {
    std::shared_ptr<Process> process;
    LaunchError error = LaunchError::None;
};

struct EventOpenResult {
    std::shared_ptr<Event> event;
    bool already_existed = false;
};

// The emulated handheld: its clock, kernel objects, processes, installed programs,
// windows and the trace of everything that happens on it.
class Device {
public:
    // `face` is the typeface of the screen's text; a device without one draws no text.
    explicit Device(ClockMode mode = ClockMode::Virtual, const FontFace* face = nullptr);

    Clock& clock() { return m_clock; }
    TimeMs now() const { return m_clock.now(); }
    trace::Trace& trace() { return m_trace; }
    HandleTable& handles() { return m_handles; }
    Faults& faults() { return m_faults; }
    WindowSystem& windows() { return m_windows; }
    DialogManager& dialogs() { return m_dialogs; }
    Gdi& gdi() { return m_gdi; }
    GraphicsObjectTable& graphics() { return m_graphics; }

    // The display: switched off, it shows nothing.
    bool screen_on() const { return m_screen_on; }
    void set_screen_on(bool on) { m_screen_on = on; }

    // Something the world outside the system did: the event's name and its facts.
    void note(std::string_view event, trace::Trace::Arguments facts = {});
    void note(std::string_view event, std::vector<trace::Field>&& facts);

    // Programs and processes.
    void install(Program program);
    const Program* find_program(std::u16string_view path) const;
    LaunchResult launch(std::u16string_view path, ProcessId parent);
    std::shared_ptr<Process> start_process(const Program& program, ProcessId parent);
    Process& start_system_process(std::u16string image_path,
                                  std::span<const std::uint8_t> resources);
    // Replaced and removed entries of the system's resources, for the module that
    // start_system_process makes.
    void set_system_resource_changes(ResourceChanges changes) {
        m_system_resource_changes = std::move(changes);
    }
    Process* system_process() { return m_system.get(); }
    const Module* system_module() const { return m_system_module.get(); }
    // A resource of the system's module.
    const ResourceEntry* find_system_resource(std::uint16_t type, std::uint16_t id) const;
    std::shared_ptr<Process> find_process(ProcessId id) const;
    const std::vector<std::shared_ptr<Process>>& processes() const { return m_processes; }
    // Asks a process to end; false when it refuses.
    bool terminate(Process& process, std::uint32_t exit_code, std::string_view requested_by);
    void end_process(Process& process, std::uint32_t exit_code, std::string_view how);
    std::vector<ProcessRecord> running_processes() const;

    // Named events, shared by name between the system and the world.
    EventOpenResult create_event(std::u16string name, ResetMode reset_mode, bool initially_set);
    // The named event, while something holds it.
    std::shared_ptr<Event> find_event(const std::u16string& name) const;

    // Blocking: the system's thread waits here while device time moves on.
    WaitOutcome wait(KernelObject& object, TimeMs timeout);
    void sleep(TimeMs duration);
    // Runs the world up to `limit` with the system's thread parked.
    void run_until(TimeMs limit);
    void set_time_limit(TimeMs limit) { m_time_limit = limit; }
    TimeMs time_limit() const { return m_time_limit; }
    // Called when the time limit is reached, before the system's stack unwinds: what the
    // system holds is still held then.
    void set_on_time_limit(std::function<void()> reached) { m_on_time_limit = std::move(reached); }
    // Hears when device time is about to move on: everything due at the present time has
    // happened.
    void add_time_observer(std::function<void()> observer) {
        m_time_observers.push_back(std::move(observer));
    }

    // The system thread's message queue. get_message blocks until a message is ready,
    // letting the world run meanwhile.
    MessageQueue& messages() { return m_messages; }
    Message get_message();

private:
    [[noreturn]] void reach_time_limit();
    DeviceFacts facts_for_windows();

    void schedule_behaviour(const std::shared_ptr<Process>& process);
    void create_main_window(Process& process);

    Clock m_clock;
    trace::Trace m_trace;
    HandleTable m_handles;
    Faults m_faults;
    GraphicsObjectTable m_graphics;
    MessageQueue m_messages;
    // The window system changes the tree; the graphics draw into the windows it holds.
    WindowManager m_window_tree;
    Gdi m_gdi{m_window_tree, m_graphics};
    WindowSystem m_windows{m_window_tree, m_messages, m_clock, m_trace, m_gdi, facts_for_windows()};
    DialogManager m_dialogs{m_windows, m_gdi, m_graphics};
    std::vector<Program> m_programs;
    std::vector<std::shared_ptr<Process>> m_processes;
    std::shared_ptr<Process> m_system;
    std::unique_ptr<Module> m_system_module;
    ResourceChanges m_system_resource_changes;
    std::map<std::u16string, std::weak_ptr<Event>> m_named_events;
    ProcessId m_next_pid = 0x00001006;
    TimeMs m_time_limit = kForever;
    std::function<void()> m_on_time_limit;
    std::vector<std::function<void()>> m_time_observers;
    bool m_screen_on = true;
};

} // namespace device
