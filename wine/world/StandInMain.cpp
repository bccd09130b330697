// StandIn.exe: every installed program of the device, as the plan that TRELVANE_WORLD_PLAN
// names says it behaves. Which program it is follows from where it is installed.
#include "ActLog.h"
#include "DataEvent.h"
#include "PlanFile.h"
#include "SharedNames.h"
#include "StandInWindow.h"
#include "SystemStart.h"
#include "WideText.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace world;

namespace {

// The exit code Windows gives a process that dies of an unhandled access violation, so that
// whoever reads the code sees a crash.
constexpr DWORD kAccessViolation = 0xC0000005;

std::wstring own_module_path() {
    wchar_t path[MAX_PATH * 2];
    DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    return std::wstring(path, length);
}

// The tick count at which the process was created, so that "after start" counts from the
// moment its creator started it and not from when this code first ran.
std::uint64_t process_start_tick() {
    FILETIME creation, exit, kernel, user, now;
    std::uint64_t tick = GetTickCount64();
    if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user))
        return tick;
    GetSystemTimeAsFileTime(&now);
    // A FILETIME is two 32-bit halves counting units of 100 ns, so dividing a difference by 10000
    // gives milliseconds.
    auto as_100ns = [](const FILETIME& time) {
        return static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
    };
    // The wall clock may have been set back since the creation; the unsigned difference would then
    // wrap to a huge age, so it counts as zero.
    std::uint64_t since =
        as_100ns(now) > as_100ns(creation) ? (as_100ns(now) - as_100ns(creation)) / 10000 : 0;
    // The age is capped at ten seconds and at the tick count itself, so a clock set forward cannot
    // move the start far back or below zero. With tick 500000, an age of 120 gives 499880 and an
    // age of 3600000 gives 490000.
    return tick - std::min<std::uint64_t>(since, std::min<std::uint64_t>(tick, 10000));
}

// Logs first, since neither branch comes back. A crash uses TerminateProcess, which skips the exit
// handlers and DLL notifications that ExitProcess runs.
[[noreturn]] void end(ActLog& log, bool crash, std::uint32_t code, const std::string& why) {
    if (crash) {
        log.act("crashes" + why);
        TerminateProcess(GetCurrentProcess(), kAccessViolation);
    }
    log.act("exits with code " + std::to_string(code) + why);
    ExitProcess(code);
}

// The world's exit line that `number` (from 1) names among its exit lines.
const PlanExit* exit_number(const WorldPlan& plan, std::uint32_t number) {
    std::uint32_t count = 0;
    for (const PlanAct& act : plan.acts) {
        // The count rises only for exit acts, as && stops at any other kind. In the order send,
        // exit, activate, exit, number 2 names the fourth act; 0 or a number past the last exit
        // gives nullptr.
        if (auto* exit = std::get_if<PlanExit>(&act.what); exit && ++count == number)
            return exit;
    }
    return nullptr;
}

[[noreturn]] void run_message_loop() {
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 for an error; comparing with > 0 ends the loop on
    // both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    ExitProcess(static_cast<UINT>(message.wParam));
}

// Empties the whole queue: MsgWaitForMultipleObjects wakes only for input that is new since the
// queue was last looked at, so a message left behind could wait unseen.
void dispatch_waiting_messages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

std::int64_t ms_since(std::uint64_t tick) {
    return static_cast<std::int64_t>(GetTickCount64()) - static_cast<std::int64_t>(tick);
}

} // namespace

// Finds its own entry in the plan by the path it runs from, reports its start, then loops: do what
// is due, sleep until the next due time, the exit event or a window message.
int main() {
    std::uint64_t start = process_start_tick();
    // Its lines count from the system's start, as the world's do, once the system has started.
    std::uint64_t origin = start;
    // Leaves `origin` alone when the system's start is not known yet, so the process's own start
    // serves instead.
    read_system_start(&origin);
    std::wstring module = own_module_path();
    ActLog log(narrow(file_name_of(module)), origin);
    HANDLE started =
        CreateEventW(nullptr, TRUE, FALSE, started_event_name(GetCurrentProcessId()).c_str());

    const wchar_t* plan_path = _wgetenv(L"TRELVANE_WORLD_PLAN");
    std::string error;
    std::optional<WorldPlan> plan;
    if (!plan_path || !*plan_path)
        error = "TRELVANE_WORLD_PLAN is not set";
    else
        plan = load_plan(plan_path, &error);
    std::optional<std::size_t> index;
    if (plan) {
        index = find_program(*plan, narrow(without_drive(module)));
        if (!index)
            error = narrow(module) + " is none of the plan's programs";
    }
    // Covers a missing plan, a failed load and a program the plan does not list. The start is
    // reported here too, or the creator would wait until its timeout.
    if (!index) {
        log.warning(error + "; running without a window until terminated");
        if (started)
            SetEvent(started);
        run_message_loop();
    }
    const PlanProgram& program = plan->programs[*index];
    log.act("started as " + program.path + " pid " + std::to_string(GetCurrentProcessId()));

    // Set up before the start is reported, so that it is in place when the creator goes on.
    DataEvent exit_event;
    if (!exit_event.create(exit_event_name(*index), true, false))
        log.warning("cannot open the world's exit event (error " + std::to_string(GetLastError()) +
                    ")");
    if (started)
        SetEvent(started);

    bool window_due = program.window.has_value();
    for (;;) {
        std::int64_t now = ms_since(start);
        // Checked before the exit, so when both are due in one pass the window is still created
        // and logged first.
        if (window_due && now >= static_cast<std::int64_t>(program.window->after)) {
            window_due = false;
            create_main_window(*program.window, log);
        }
        if (program.exits_after && now >= static_cast<std::int64_t>(*program.exits_after))
            end(log, program.crashes, program.exit_code, "");
        // INFINITE is the largest 32-bit value, so in 64 bits a shorter delay wins the minimum
        // below. With the window due at 500, the exit at 2000 and `now` at 120, the wait is 380
        // ms.
        std::int64_t next = INFINITE;
        if (window_due)
            next = static_cast<std::int64_t>(program.window->after);
        if (program.exits_after)
            next = std::min<std::int64_t>(next, static_cast<std::int64_t>(*program.exits_after));
        DWORD wait =
            next == INFINITE ? INFINITE : static_cast<DWORD>(std::max<std::int64_t>(next - now, 0));
        HANDLE handle = exit_event.handle();
        // Without an exit event the handle count is 0 and messages are reported at WAIT_OBJECT_0
        // itself; with one they come at WAIT_OBJECT_0 + 1, which the last branch allows for.
        DWORD woken = MsgWaitForMultipleObjects(handle ? 1 : 0, &handle, FALSE, wait, QS_ALLINPUT);
        if (handle && woken == WAIT_OBJECT_0) {
            const PlanExit* exit = exit_number(*plan, exit_event.data());
            if (exit)
                end(log, exit->crash, exit->exit_code, " (the world's exit)");
            log.warning("the world's exit event names exit " + std::to_string(exit_event.data()) +
                        ", which the plan does not have");
            // The event is still set, so without a pause the loop would wake at once and log the
            // same warning over and over.
            Sleep(600); // until the world resets the event
        } else if (woken == WAIT_OBJECT_0 + (handle ? 1 : 0)) {
            dispatch_waiting_messages();
        }
    }
}
