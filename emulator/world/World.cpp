/*
 * Builds a device from a scenario and puts the outside world around it: programs, drivers, the
 * user, another program, screenshots and forced exits. The constructor only makes the device;
 * start configures it, launches the boot processes and schedules the rest on its clock. finish
 * then adds warnings for screenshots the run never reached. Warnings from all stages gather in one
 * list, and the scheduled actions capture this object, so it must not move after start.
 */
#include "World.h"

#include "device/Text.h"

namespace emulator {

// The scenario is copied, so the caller's may go away. The device is declared before the parts
// that refer to it and is therefore destroyed after them.
World::World(const Scenario& scenario, device::ClockMode mode, const device::FontFace* face)
    : m_scenario(scenario), m_device(std::make_unique<device::Device>(mode, face)) {}

void World::start() {
    const Scenario& scenario = m_scenario;
    device::Device& device = *m_device;
    // The warnings found while reading the scenario come first; this assignment replaces the list,
    // so it has to precede everything that appends.
    m_warnings = scenario.warnings;
    device.faults() = scenario.faults;
    device.set_system_resource_changes(scenario.resources);
    device.set_time_limit(scenario.time_limit);
    for (const auto& program : scenario.programs)
        device.install(program);
    // The programs must be installed by now, because each boot path is looked up among them and
    // the result is used without a null check.
    for (const auto& boot : scenario.running) {
        const device::Program* program = device.find_program(boot.path);
        for (int i = 0; i < boot.count; ++i)
            device.start_process(*program, 0);
    }
    if (scenario.keypad.driver_present)
        m_keypad.emplace(device, scenario.keypad);
    if (scenario.power_off_handler)
        m_power_off.emplace(device);
    m_user.emplace(device, scenario,
                   [this](std::string warning) { m_warnings.push_back(std::move(warning)); });
    m_other_program.emplace(device, scenario, [this](std::string warning) {
        m_warnings.push_back(std::move(warning));
    });
    for (const Screenshot& screenshot : scenario.screenshots)
        device.clock().schedule_at(screenshot.at, [this, file = screenshot.file] {
            // The callback is consulted when the time comes, so it may be set after start. Without
            // one, or when it returns false, no note is made.
            if (m_take_screenshot && m_take_screenshot(file))
                m_device->note("screenshot", {{"file", trace::Value::string(file)}});
        });
    for (const ProgramExit& exit : scenario.exits) {
        device.clock().schedule_at(exit.at, [this, &device, exit] {
            bool ended = false;
            // Ends every running process of that program, not just the first, comparing paths
            // without regard to case. A crash ends with the access violation code and ignores the
            // scenario's exit code.
            for (const auto& process : device.processes()) {
                if (!process->is_running() ||
                    !device::equal_ignoring_case(process->program().path, exit.path))
                    continue;
                ended = true;
                if (exit.crash)
                    device.end_process(*process, device::kAccessViolation, "crashed");
                else
                    device.end_process(*process, exit.exit_code, "exited");
            }
            if (!ended)
                m_warnings.push_back("the exit at " + std::to_string(exit.at) + " ms found no " +
                                     "running process of " + device::to_utf8(exit.path));
        });
    }
}

void World::finish() {
    for (const Screenshot& screenshot : m_scenario.screenshots) {
        // A screenshot due exactly at the end counts as reached: with a run ended at 5000 ms, one
        // at 5000 is passed over and one at 5001 is warned of.
        if (screenshot.at > m_device->now())
            m_warnings.push_back("the screenshot " + screenshot.file + " at " +
                                 std::to_string(screenshot.at) +
                                 " ms comes after the run ended at " +
                                 std::to_string(m_device->now()) + " ms and was not taken");
    }
}

} // namespace emulator
