/*
 * Plays the world around the emulated system in device time. Starting a process puts its planned
 * window and exit on the clock as later events, and the blocking calls of the system's thread
 * (wait, sleep, get_message) run those events until what they wait for has come. Moving time can
 * be held up by something new, so those calls try again until the clock has really arrived. When
 * the time limit comes first, they end the run by throwing TimeLimitReached. What programs do is
 * noted in the trace with the device time.
 */
#include "Device.h"

#include "ButtonClass.h"
#include "Text.h"

#include <algorithm>

namespace device {

// The clock keeps a callback that captures this, so the device has to stay where it was made. The
// trace hears that time moves before the observers do.
Device::Device(ClockMode mode, const FontFace* face) : m_clock(mode) {
    register_button_class(m_windows, m_gdi);
    m_gdi.set_face(face);
    m_clock.set_on_time_moving([this] {
        m_trace.time_moves();
        for (const auto& observer : m_time_observers)
            observer();
    });
}

// The map does not keep events alive: a name whose event has been let go of gives null, just like
// a name never used.
std::shared_ptr<Event> Device::find_event(const std::u16string& name) const {
    auto found = m_named_events.find(name);
    return found == m_named_events.end() ? nullptr : found->second.lock();
}

// Called while the device is being made: the answers are looked up when they are asked for.
DeviceFacts Device::facts_for_windows() {
    return {[this] { return m_system ? m_system->id() : ProcessId{0}; },
            [this](ProcessId id) -> const Process* { return find_process(id).get(); },
            [this] { return m_screen_on; }};
}

void Device::note(std::string_view event, trace::Trace::Arguments facts) {
    m_trace.record(trace::TraceKind::World, now(), event, facts);
}

void Device::note(std::string_view event, std::vector<trace::Field>&& facts) {
    m_trace.record(trace::TraceKind::World, now(), event, std::move(facts));
}

// A program whose path differs only in case is replaced in its place. Either way, pointers from an
// earlier find_program must not be used afterwards: the list may have moved or the entry changed.
void Device::install(Program program) {
    auto it = std::find_if(m_programs.begin(), m_programs.end(), [&](const Program& p) {
        return equal_ignoring_case(p.path, program.path);
    });
    if (it != m_programs.end())
        *it = std::move(program);
    else
        m_programs.push_back(std::move(program));
}

const Program* Device::find_program(std::u16string_view path) const {
    for (const auto& program : m_programs) {
        if (equal_ignoring_case(program.path, path))
            return &program;
    }
    return nullptr;
}

LaunchResult Device::launch(std::u16string_view path, ProcessId parent) {
    const Program* program = find_program(path);
    if (!program)
        return {nullptr, LaunchError::FileNotFound};
    if (program->fails_to_start)
        return {nullptr, LaunchError::OutOfMemory};
    return {start_process(*program, parent), LaunchError::None};
}

// Ids go up in steps of 0x20: 0x1006, 0x1026, 0x1046. The process is listed and noted before its
// behaviour is scheduled.
std::shared_ptr<Process> Device::start_process(const Program& program, ProcessId parent) {
    auto process = std::make_shared<Process>(m_next_pid, parent, program);
    m_next_pid += 0x20;
    m_processes.push_back(process);
    note("process_started", {{"exe", trace::Value::string(to_utf8(process->exe_name()))},
                             {"pid", trace::Value::number(process->id())}});
    schedule_behaviour(process);
    return process;
}

// Both delays count from the start of the process. The callbacks hold it weakly and check that it
// still runs, since it may have been ended meanwhile: with a window due after 100 ms and an exit
// after 50 ms, no window is made.
void Device::schedule_behaviour(const std::shared_ptr<Process>& process) {
    std::weak_ptr<Process> weak = process;
    const Program& program = process->program();
    if (program.window) {
        m_clock.schedule_in(program.window->after_start, [this, weak] {
            auto p = weak.lock();
            if (!p || !p->is_running())
                return;
            create_main_window(*p);
        });
    }
    if (program.exits_after) {
        m_clock.schedule_in(*program.exits_after, [this, weak] {
            auto p = weak.lock();
            if (!p || !p->is_running())
                return;
            // A crash ignores the program's own exit code.
            if (p->program().crashes)
                end_process(*p, kAccessViolation, "crashed");
            else
                end_process(*p, p->program().exit_code, "exited");
        });
    }
}

// A program's main window fills the screen unless its scenario says otherwise, and comes
// to the front as the program starts using it.
void Device::create_main_window(Process& process) {
    // The caller has checked that the program has a window; without one this dereference is
    // invalid.
    const ProgramWindow& plan = *process.program().window;
    WindowManager::NewWindow window;
    window.class_name = plan.class_name;
    window.text = plan.title;
    window.style = Style::Popup | Style::Visible;
    window.owner = process.id();
    window.rect = plan.rect.value_or(WindowSystem::kScreen);
    WindowHandle handle = m_windows.create_window(std::move(window)).handle;
    note("window_created", {{"hWnd", trace::Value::handle(handle, trace::HandleKind::Window)},
                            {"class", trace::Value::string(to_utf8(plan.class_name))},
                            {"exe", trace::Value::string(to_utf8(process.exe_name()))}});
    m_windows.set_foreground(handle);
}

// Unlike start_process, this notes no start and schedules no behaviour. It draws its id from the
// same sequence and has parent 0.
Process& Device::start_system_process(std::u16string image_path,
                                      std::span<const std::uint8_t> resources) {
    Program program;
    program.path = std::move(image_path);
    m_system = std::make_shared<Process>(m_next_pid, 0, std::move(program));
    m_next_pid += 0x20;
    m_processes.push_back(m_system);
    m_system_module =
        std::make_unique<Module>(Module::kSystemModuleHandle, resources, m_system_resource_changes);
    return *m_system;
}

const ResourceEntry* Device::find_system_resource(std::uint16_t type, std::uint16_t id) const {
    if (!m_system_module)
        return nullptr;
    return m_system_module->find_resource(type, id);
}

std::shared_ptr<Process> Device::find_process(ProcessId id) const {
    for (const auto& process : m_processes) {
        if (process->id() == id && process->is_running())
            return process;
    }
    return nullptr;
}

// A process that has already ended counts as success, without a note and with its first exit code
// kept.
bool Device::terminate(Process& process, std::uint32_t exit_code, std::string_view requested_by) {
    if (!process.is_running())
        return true;
    if (process.program().refuses_termination) {
        note("process_refused_to_end",
             {{"exe", trace::Value::string(to_utf8(process.exe_name()))},
              {"pid", trace::Value::number(process.id())},
              {"requested_by", trace::Value::string(std::string(requested_by))}});
        return false;
    }
    end_process(process, exit_code, "terminated");
    return true;
}

void Device::end_process(Process& process, std::uint32_t exit_code, std::string_view how) {
    if (!process.is_running())
        return;
    // Marked as ended before its windows go: whatever runs while they are destroyed no longer
    // finds the process, and a nested call returns at the check above.
    process.end(exit_code);
    m_windows.destroy_windows_of(process.id());
    note("process_ended", {{"exe", trace::Value::string(to_utf8(process.exe_name()))},
                           {"pid", trace::Value::number(process.id())},
                           {"exit_code", trace::Value::number(exit_code)},
                           {"how", trace::Value::string(std::string(how))}});
}

std::vector<ProcessRecord> Device::running_processes() const {
    std::vector<ProcessRecord> records;
    for (const auto& process : m_processes) {
        if (process->is_running())
            records.push_back({process->id(), process->parent_id(), 1, process->exe_name()});
    }
    return records;
}

EventOpenResult Device::create_event(std::u16string name, ResetMode reset_mode,
                                     bool initially_set) {
    if (!name.empty()) {
        // Looking up a new name leaves an empty entry, which the new event fills below. An event
        // that still exists is returned as it is; the reset mode and initial state asked for are
        // ignored.
        if (auto existing = m_named_events[name].lock())
            return {existing, true};
    }
    auto event = std::make_shared<Event>(name, reset_mode, initially_set);
    if (!name.empty())
        m_named_events[name] = event;
    return {event, false};
}

// An object already signalled is taken at once, without running any of the world's events.
WaitOutcome Device::wait(KernelObject& object, TimeMs timeout) {
    if (object.is_signalled()) {
        object.on_wait_satisfied();
        return WaitOutcome::Signalled;
    }
    // Forever is kept as it is, because adding the present time to it would give a meaningless
    // deadline.
    const TimeMs deadline = timeout == kForever ? kForever : now() + timeout;
    // An object may be released and reset within a single clock event and look unsignalled
    // afterwards; the changed count still ends the wait.
    const std::uint64_t releases = object.releases();
    for (;;) {
        if (!m_clock.run_next(std::min(deadline, m_time_limit))) {
            // What comes while time moves on is the wait's to see.
            if (deadline > m_time_limit) {
                if (m_clock.advance_to(m_time_limit))
                    reach_time_limit();
            } else if (m_clock.advance_to(deadline)) {
                return WaitOutcome::TimedOut;
            }
        }
        if (object.is_signalled()) {
            object.on_wait_satisfied();
            return WaitOutcome::Signalled;
        }
        if (object.releases() != releases)
            return WaitOutcome::Signalled;
    }
}

// The time limit is looked at after every event: the world may bring it closer meanwhile.
void Device::sleep(TimeMs duration) {
    TimeMs until = now() + duration;
    do {
        while (m_clock.run_next(std::min(until, m_time_limit))) {
        }
    } while (!m_clock.advance_to(std::min(until, m_time_limit)));
    // A sleep that ends exactly at the limit returns; only a longer one ends the run.
    if (until > m_time_limit)
        reach_time_limit();
}

// This heeds only its own limit, not the run's time limit, and never throws TimeLimitReached
// itself.
void Device::run_until(TimeMs limit) {
    do {
        while (m_clock.run_next(limit)) {
        }
    } while (!m_clock.advance_to(limit));
}

Message Device::get_message() {
    for (;;) {
        // The queue is looked at again after every single clock event, so a message is handed over
        // before later events run.
        if (auto message = m_windows.take_ready_message())
            return *message;
        TimeMs next_timer = m_messages.next_timer_due();
        if (m_clock.run_next(std::min(next_timer, m_time_limit)))
            continue;
        // Only the time is moved here; the next turn of the loop looks for the timer's message.
        // The result of advance_to can be ignored because the loop looks at everything again
        // either way.
        if (next_timer != kForever && next_timer <= m_time_limit) {
            m_clock.advance_to(next_timer);
            continue;
        }
        // What comes while time moves on to the limit may bring a message.
        if (m_time_limit != kForever && !m_clock.advance_to(m_time_limit))
            continue;
        // Also reached when no limit is set but neither a clock event nor a timer is left: no
        // message could come any more.
        reach_time_limit();
    }
}

void Device::reach_time_limit() {
    // Events that hold the clock up are run until it stands at the limit. Without a limit there is
    // no time to move to.
    if (m_time_limit != kForever)
        while (!m_clock.advance_to(m_time_limit))
            m_clock.run_next(m_time_limit);
    if (m_on_time_limit)
        m_on_time_limit();
    throw TimeLimitReached{m_time_limit};
}

} // namespace device
