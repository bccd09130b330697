#pragma once

#include "ActLog.h"
#include "DataEvent.h"
#include "Processes.h"
#include "StorySchedule.h"
#include "SystemStart.h"
#include "WorldPlan.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace world {

inline constexpr int kExitDone = 0;
inline constexpr int kExitNoSupervisor = 3;
inline constexpr int kExitNotStarted = 4; // the supervisor ran but gave no sign of its start

// Acts out a plan around the supervisor: the device's drivers, the programs running at boot,
// and at their times the keypad, the user's hand, program exits and captures.
class Conductor {
public:
    Conductor(const WorldPlan& plan, std::wstring supervisor, std::wstring drive,
              std::wstring out_dir);
    ~Conductor();

    int run();

private:
    using Action = std::function<void()>;

    void create_drivers();
    void watch_power_off();
    void start_running_copies();
    bool start_supervisor();
    bool wait_for_the_system_start();
    std::int64_t story_now() const { return m_schedule.story_time(m_log.now()); }
    void schedule_plan();
    void at(std::int64_t time, Action action) { m_schedule.at(time, std::move(action)); }
    void act_out_until_the_end();
    void finish();

    void press(std::int64_t at, const PlanPress& press);
    void pulse(const PlanPulse& pulse);
    void change_keypad_data(const PlanKeypadData& change);
    void tap(std::int64_t at, const PlanTap& tap);
    void key(std::int64_t at, const PlanKey& key);
    void exit(std::int64_t at, const PlanExit& exit, std::uint32_t number);
    void capture(std::int64_t at, const PlanCapture& capture);
    // The acts on windows of the world's other programs and of the caption's OK button
    // (WindowActs.cpp).
    void press_caption_ok(std::int64_t at);
    void send(std::int64_t at, const PlanSend& send);
    void activate(std::int64_t at, const PlanActivate& activate);
    HWND supervisor_window() const;

    const WorldPlan& m_plan;
    std::wstring m_supervisor_path;
    std::wstring m_drive;
    std::wstring m_out_dir;
    ActLog m_log{"world"};

    SystemStart m_system_start;
    std::uint64_t m_launch = 0;
    std::unique_ptr<DataEvent> m_keypad;
    std::unique_ptr<DataEvent> m_power_off;
    std::vector<std::unique_ptr<DataEvent>> m_exit_events; // by program index
    HANDLE m_stop_watching = nullptr;
    std::thread m_power_off_watcher;
    std::atomic<bool> m_screen_on{true}; // the power-off handler switches it off

    StartedProcess m_supervisor;
    std::int64_t m_end = 0;
    bool m_supervisor_running = false;
    StorySchedule m_schedule;
};

} // namespace world
