/*
 * Runs a plan's world around the supervisor: creates the named events, starts the programs running
 * at boot and then the supervisor, waits for its start signal and acts out the timed acts before
 * ending what still runs. The start tick becomes the log's origin, from which m_log.now() counts.
 * The acts are taken from m_schedule and run one after another on the thread that called run();
 * they may schedule follow-ups such as a release. The power-off watcher has a thread of its own
 * and shares m_screen_on with the captures.
 */
#include "Conductor.h"

#include "Capture.h"
#include "Hand.h"
#include "SharedNames.h"
#include "SupervisorWindows.h"
#include "WideText.h"
#include "WindowLayout.h"

#include <algorithm>

namespace world {

namespace {

constexpr std::int64_t kAfterTheSupervisorMs = 1000;
// How long a busy machine may take from starting the supervisor to its first platform call.
constexpr DWORD kStartWaitMs = 30000;
// Beyond the story's end, the time a Wine side that runs behind the device has to reach the
// same point; the comparison cuts Wine's trace where it reached the device's end.
constexpr std::int64_t kGraceMs = 1500;
// Long enough for every stand-in waiting on the exit event to wake; copies started later
// must not find it still set.
constexpr std::int64_t kExitSignalMs = 500;
constexpr std::uint32_t kSwitchOff = 1;

std::string tap_target(const PlanTap& tap) {
    if (auto* control = std::get_if<TapControl>(&tap.target))
        return "control " + std::to_string(control->id);
    if (auto* text = std::get_if<TapText>(&tap.target))
        return "text \"" + text->text + "\"";
    return "point";
}

std::string rect_text(const RECT& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

} // namespace

// Only a reference to the plan is kept, so the plan has to outlive the Conductor.
Conductor::Conductor(const WorldPlan& plan, std::wstring supervisor, std::wstring drive,
                     std::wstring out_dir)
    : m_plan(plan), m_supervisor_path(std::move(supervisor)), m_drive(std::move(drive)),
      m_out_dir(std::move(out_dir)) {}

Conductor::~Conductor() {
    // The watcher waits without a timeout, so it has to be woken before the join; the stop event
    // is closed only after that, since the thread waits on it until then.
    if (m_power_off_watcher.joinable()) {
        SetEvent(m_stop_watching);
        m_power_off_watcher.join();
    }
    if (m_stop_watching)
        CloseHandle(m_stop_watching);
    if (m_supervisor.process)
        CloseHandle(m_supervisor.process);
}

int Conductor::run() {
    create_drivers();
    start_running_copies();
    if (!start_supervisor()) {
        finish();
        return kExitNoSupervisor;
    }
    if (!wait_for_the_system_start()) {
        finish();
        return kExitNotStarted;
    }
    schedule_plan();
    act_out_until_the_end();
    finish();
    return kExitDone;
}

// Runs before any program is started, so that one opening these events by name finds them there. A
// failed creation is only a warning, and the run goes on.
void Conductor::create_drivers() {
    if (!m_system_start.create())
        m_log.warning("cannot create the system's start signal (error " +
                      std::to_string(GetLastError()) +
                      "); the story is timed from the supervisor's launch");
    if (m_plan.keypad) {
        m_keypad = std::make_unique<DataEvent>();
        if (m_keypad->create(kKeypadEventName, m_plan.keypad->manual_reset,
                             m_plan.keypad->initially_set))
            m_log.act(std::string("keypad event created (") +
                      (m_plan.keypad->manual_reset ? "manual" : "auto") + " reset, " +
                      (m_plan.keypad->initially_set ? "set" : "not set") + ")");
        else
            m_log.warning("cannot create the keypad event (error " +
                          std::to_string(GetLastError()) + ")");
    }
    if (m_plan.power_off_handler) {
        m_power_off = std::make_unique<DataEvent>();
        if (m_power_off->create(kPowerOffEventName, true, false)) {
            m_log.act("power-off event created");
            m_stop_watching = CreateEventW(nullptr, TRUE, FALSE, nullptr);
            m_power_off_watcher = std::thread([this] { watch_power_off(); });
        } else {
            m_log.warning("cannot create the power-off event (error " +
                          std::to_string(GetLastError()) + ")");
        }
    }
    // A failed event keeps its slot, because exit() uses a program's index in the plan as the
    // index here. Manual reset lets one signal wake every copy of the program that waits.
    for (std::size_t i = 0; i < m_plan.programs.size(); ++i) {
        m_exit_events.push_back(std::make_unique<DataEvent>());
        if (!m_exit_events.back()->create(exit_event_name(i), true, false))
            m_log.warning("cannot create the exit event of " + m_plan.programs[i].path);
    }
}

// The power-off handler's thread.
void Conductor::watch_power_off() {
    HANDLE waits[] = {m_stop_watching, m_power_off->handle()};
    // Index 1 is a power-off request; the stop event at index 0 wins when both are set, and it or
    // a failed wait ends the loop.
    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        std::uint32_t data = m_power_off->data();
        // The event is manual-reset: left set, it would make the next wait return at once and the
        // loop spin.
        m_power_off->reset();
        if (data != kSwitchOff) {
            m_log.act("power-off request ignored: data " + hex8(data));
            continue;
        }
        m_log.act("switch-off requested: data " + hex8(data));
        // As the device's handler does: the screen goes dark, the windows stay as they are.
        if (m_screen_on.exchange(false))
            m_log.act("screen switched off");
    }
}

void Conductor::start_running_copies() {
    for (const PlanRunning& running : m_plan.running) {
        for (int copy = 0; copy < running.count; ++copy) {
            StartedProcess started;
            std::string error;
            if (start_stand_in(widen(running.path), &started, &error))
                m_log.act("started " + running.path + " pid " + std::to_string(started.id));
            else
                m_log.warning("cannot start " + running.path + ": " + error);
            if (started.process)
                CloseHandle(started.process);
        }
    }
}

bool Conductor::start_supervisor() {
    m_launch = GetTickCount64();
    std::string error;
    if (!start_process(m_supervisor_path, &m_supervisor, &error)) {
        // Lines logged so far are still waiting for an origin; setting one here prints them ahead
        // of the warning.
        m_log.set_origin(m_launch);
        m_log.warning("cannot start the supervisor " + narrow(m_supervisor_path) + ": " + error);
        return false;
    }
    m_supervisor_running = true;
    m_log.act("started the supervisor " + narrow(m_supervisor_path) + " pid " +
              std::to_string(m_supervisor.id));
    return true;
}

// The story counts from the system's start as the system sees it (its trace's 0), as on the
// device, not from the launch: starting a process on Wine takes from a tenth of a second to
// seconds on a busy machine.
bool Conductor::wait_for_the_system_start() {
    if (!m_system_start.event()) {
        m_log.set_origin(m_launch);
        return true;
    }
    // With both handles set, the wait reports the lower index, so a supervisor that started and
    // exited quickly still counts as started; act_out_until_the_end() then notices the exit.
    HANDLE waits[] = {m_system_start.event(), m_supervisor.process};
    DWORD woke = WaitForMultipleObjects(2, waits, FALSE, kStartWaitMs);
    // Tick 0 is not accepted as an origin, because ActLog takes 0 to mean none is set yet.
    if (woke == WAIT_OBJECT_0 && m_system_start.tick() != 0) {
        m_log.set_origin(m_system_start.tick());
        m_log.act("the system started, " +
                  std::to_string(static_cast<std::int64_t>(m_system_start.tick() - m_launch)) +
                  " ms after its launch");
        return true;
    }
    m_log.set_origin(m_launch);
    if (woke == WAIT_OBJECT_0 + 1) {
        DWORD code = 0;
        GetExitCodeProcess(m_supervisor.process, &code);
        // Keeps finish() from terminating a process that has already ended. After a timeout the
        // flag stays true and finish() does terminate it.
        m_supervisor_running = false;
        m_log.warning("the system did not get going: the supervisor exited with code " +
                      std::to_string(code) + " before it started");
    } else {
        m_log.warning("the system did not get going: no sign of its start within " +
                      std::to_string(kStartWaitMs) + " ms of its launch");
    }
    return false;
}

void Conductor::schedule_plan() {
    m_end = static_cast<std::int64_t>(m_plan.time_limit) + kGraceMs;
    // Counts exits in plan order from 1, fixed while scheduling rather than when the exit happens;
    // exit() puts the number in the event's data word.
    std::uint32_t exits = 0;
    // Each act's details are copied into its action. The last branch takes whatever is left as a
    // PlanCapture, so a new kind of act needs a branch of its own before it, or std::get throws
    // std::bad_variant_access.
    for (const PlanAct& planned : m_plan.acts) {
        auto time = static_cast<std::int64_t>(planned.at);
        if (auto* press = std::get_if<PlanPress>(&planned.what))
            at(time, [this, time, p = *press] { this->press(time, p); });
        else if (auto* tap = std::get_if<PlanTap>(&planned.what))
            at(time, [this, time, t = *tap] { this->tap(time, t); });
        else if (auto* key = std::get_if<PlanKey>(&planned.what))
            at(time, [this, time, k = *key] { this->key(time, k); });
        else if (auto* pulse = std::get_if<PlanPulse>(&planned.what))
            at(time, [this, p = *pulse] { this->pulse(p); });
        else if (auto* change = std::get_if<PlanKeypadData>(&planned.what))
            at(time, [this, c = *change] { change_keypad_data(c); });
        else if (std::holds_alternative<PlanCaptionOk>(planned.what))
            at(time, [this, time] { press_caption_ok(time); });
        else if (auto* send = std::get_if<PlanSend>(&planned.what))
            at(time, [this, time, s = *send] { this->send(time, s); });
        else if (auto* activate = std::get_if<PlanActivate>(&planned.what))
            at(time, [this, time, a = *activate] { this->activate(time, a); });
        else if (auto* exit = std::get_if<PlanExit>(&planned.what))
            at(time, [this, time, e = *exit, n = ++exits] { this->exit(time, e, n); });
        else
            at(time, [this, time, c = std::get<PlanCapture>(planned.what)] { capture(time, c); });
    }
}

void Conductor::act_out_until_the_end() {
    for (;;) {
        // Runs all that is due before looking at the end; an action may add others, which this
        // loop also picks up once due.
        while (auto action = m_schedule.take_due(m_log.now(), m_end))
            (*action)();
        if (story_now() >= m_end)
            return;
        auto wait = static_cast<DWORD>(m_schedule.wait_from(m_log.now(), m_end));
        // An ended process's handle stays set, so waiting on it again would return at once and
        // turn the loop into a spin; Sleep takes over.
        if (!m_supervisor_running) {
            Sleep(wait);
            continue;
        }
        if (WaitForSingleObject(m_supervisor.process, wait) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(m_supervisor.process, &code);
            m_supervisor_running = false;
            m_log.act("the supervisor exited with code " + std::to_string(code));
            // The story is cut to 1000 ms after the exit but never lengthened: with an end of
            // 11500, an exit at 4000 moves it to 5000, and one at 11000 leaves it at 11500.
            m_end = std::min(m_end, story_now() + kAfterTheSupervisorMs);
        }
    }
}

void Conductor::finish() {
    if (m_supervisor_running) {
        m_log.act("time limit of " + std::to_string(m_plan.time_limit) + " ms reached, " +
                  std::to_string(m_schedule.behind()) + " ms behind the plan, and " +
                  std::to_string(kGraceMs) + " ms of grace; the supervisor is terminated");
        TerminateProcess(m_supervisor.process, 1);
        WaitForSingleObject(m_supervisor.process, 5000);
        m_supervisor_running = false;
    }
    for (const EndedProcess& ended : terminate_stand_ins(m_plan, m_drive, 0))
        m_log.act("terminated " + narrow(ended.exe_name) + " pid " + std::to_string(ended.id));
    m_log.act("the world ends");
}

void Conductor::press(std::int64_t, const PlanPress& press) {
    if (!m_keypad || !m_keypad->handle()) {
        m_log.warning("keypad press data " + hex8(press.data) + ": there is no keypad event");
        return;
    }
    // The data goes in before the event is set, so a program woken by the press reads this press's
    // data and not the last one's.
    m_keypad->set_data(press.data);
    m_keypad->set();
    m_log.act("keypad press data " + hex8(press.data));
    // An auto-reset event resets itself when it releases a waiter, so only a manual-reset one gets
    // a release. The hold counts from the actual press: pressed at 2030 with a hold of 100, it is
    // released at 2130, even if planned for 2000.
    if (press.hold && m_plan.keypad->manual_reset)
        at(story_now() + static_cast<std::int64_t>(*press.hold), [this] {
            m_keypad->reset();
            m_log.act("keypad release");
        });
}

void Conductor::pulse(const PlanPulse& pulse) {
    if (!m_keypad || !m_keypad->handle()) {
        m_log.warning("keypad pulse data " + hex8(pulse.data) + ": there is no keypad event");
        return;
    }
    m_keypad->set_data(pulse.data);
    // No release is scheduled, as a pulse leaves the event reset; a program not waiting at this
    // moment misses it.
    m_keypad->pulse();
    m_log.act("keypad pulse data " + hex8(pulse.data));
}

void Conductor::change_keypad_data(const PlanKeypadData& change) {
    if (!m_keypad || !m_keypad->handle()) {
        m_log.warning("keypad data " + hex8(change.data) + ": there is no keypad event");
        return;
    }
    m_keypad->set_data(change.data);
    m_log.act("keypad data changed to " + hex8(change.data));
}

HWND Conductor::supervisor_window() const {
    return visible_window_of(m_supervisor.id);
}

void Conductor::tap(std::int64_t time, const PlanTap& tap) {
    POINT point{};
    if (auto* place = std::get_if<TapPoint>(&tap.target)) {
        point = {place->x, place->y};
    } else {
        HWND top = supervisor_window();
        HWND control = nullptr;
        if (top) {
            if (auto* id = std::get_if<TapControl>(&tap.target))
                control = control_by_id(top, id->id);
            else
                control = control_by_text(top, widen(std::get<TapText>(tap.target).text));
        }
        if (!control) {
            m_log.warning("the tap at " + std::to_string(time) + " ms found no " + tap_target(tap) +
                          (top ? "" : " (the supervisor shows no window)"));
            return;
        }
        point = centre_of(control);
    }
    bool there = finger_down(point);
    m_log.act("tap at " + std::to_string(point.x) + "," + std::to_string(point.y) + " on " +
              tap_target(tap));
    if (!there)
        m_log.warning("the pointer did not reach " + std::to_string(point.x) + "," +
                      std::to_string(point.y) + " by SendInput; it was put there");
    at(story_now() + static_cast<std::int64_t>(tap.hold), [this] {
        finger_up();
        m_log.act("finger lifted");
    });
}

void Conductor::key(std::int64_t, const PlanKey& key) {
    key_down(key.virtual_key, key.scan_code, key.shift, key.extended);
    m_log.act("key down vk " + hex8(key.virtual_key) + " scan " + hex8(key.scan_code) +
              (key.shift ? " with shift" : "") + (key.extended ? " (extended)" : ""));
    // The key is captured by copy: the reference belongs to the action now running, which may be
    // gone by the time of the release.
    at(story_now() + static_cast<std::int64_t>(key.hold), [this, key] {
        key_up(key.virtual_key, key.scan_code, key.shift, key.extended);
        m_log.act("key up vk " + hex8(key.virtual_key));
    });
}

void Conductor::exit(std::int64_t, const PlanExit& exit, std::uint32_t number) {
    // Precondition: exit.path names one of the plan's programs; its index there is also the index
    // of its exit event.
    std::size_t index = *find_program(m_plan, exit.path);
    DataEvent& event = *m_exit_events[index];
    if (!event.handle()) {
        m_log.warning("the exit of " + exit.path + " cannot be signalled");
        return;
    }
    event.set_data(number);
    event.set();
    m_log.act(exit.crash
                  ? "crash of " + exit.path + " asked"
                  : "exit of " + exit.path + " asked with code " + std::to_string(exit.exit_code));
    // The reference stays valid because m_exit_events owns each event through a pointer and is
    // filled in create_drivers(), before any act runs. An exit signalled at 3000 is reset at 3500.
    at(story_now() + kExitSignalMs, [&event] { event.reset(); });
}

void Conductor::capture(std::int64_t time, const PlanCapture& capture) {
    RECT rect{};
    HWND window = supervisor_window();
    if (window) {
        GetWindowRect(window, &rect);
    } else {
        rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        m_log.warning("the capture at " + std::to_string(time) +
                      " ms finds no window of the supervisor; the whole screen is taken");
    }
    std::wstring file = m_out_dir + L"\\" + widen(capture.file);
    std::string error;
    // Read once, as the watcher's thread may change it at any time; the picture and the log line
    // then agree.
    bool screen_on = m_screen_on;
    if (screen_on ? capture_screen_rect(rect, file, &error) : capture_dark_rect(rect, file, &error))
        m_log.act("capture " + capture.file + " of " + rect_text(rect) +
                  (screen_on ? "" : ", dark: the screen is switched off"));
    else
        m_log.warning("the capture " + capture.file + " failed: " + error);
    // Where the windows were, for comparing the capture with the device's screenshot part by
    // part; taken after the picture, as the device takes its layout after its screenshot.
    std::wstring layout = layout_file_for(file);
    // The layout is written even when the picture failed, and a failure of either is only logged,
    // so the story goes on.
    if (!write_window_layout(m_supervisor.id, layout, &error))
        m_log.warning("the layout of the capture " + capture.file + " failed: " + error);
}

} // namespace world
