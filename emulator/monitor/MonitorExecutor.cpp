/*
 * Carries out one monitor line on the device at the desk and returns its one-line answer, which
 * begins with "ok" or "error:". A line is parsed first, and the command's type then picks the
 * operator that handles it. Input goes through the desk's LiveInput, while pausing and ending the
 * run go to the desk itself. Most answers end with the device time, read after the command has
 * been passed on.
 */
#include "MonitorExecutor.h"

#include "DeviceStateText.h"
#include "ScreenPicture.h"
#include "SystemControls.h"
#include "files/PngWriter.h"

#include <algorithm>

namespace emulator::monitor {

namespace {

std::string hex(std::uint32_t value) {
    std::string text;
    append_hex(text, value, 8);
    return text;
}

std::string point_text(device::Point point) {
    return std::to_string(point.x) + ", " + std::to_string(point.y);
}

} // namespace

std::string Executor::run(const std::string& line) {
    std::variant<Command, std::string> parsed = parse_command(line);
    if (const std::string* error = std::get_if<std::string>(&parsed))
        return "error: " + *error;
    // The overload is chosen by the type the variant holds, so a command added to the variant
    // without an operator here does not compile.
    return std::visit([this](const auto& command) { return (*this)(command); },
                      std::get<Command>(parsed));
}

// The later of the two clocks, so an answer is never dated before the device's own time: 6040 and
// 6035 give 6040.
device::TimeMs Executor::shown_time() {
    device::Device& device = m_desk.session().device();
    return std::max(device.now(), device.clock().wall_now());
}

std::string Executor::at_now() {
    return " at " + std::to_string(shown_time()) + " ms";
}

std::string Executor::operator()(const Press& press) {
    LiveInput& input = m_desk.input();
    // Asked first so that the two failures get different answers; after this, a refused press is
    // reported as a key still on the device.
    if (!input.has_keypad())
        return "error: press: the scenario has no keypad driver";
    if (!input.keypad_press(press.code, press.hold))
        return "error: press: a keypad key is still on the device (one at a time, until the "
               "supervisor has seen it)";
    return "ok press " + hex(press.code) + " for " + std::to_string(press.hold) + " ms" + at_now();
}

std::string Executor::operator()(const Key& key) {
    // The command has no hold of its own, so the default of KeyStroke is used, as Tap's is for the
    // taps below.
    if (!m_desk.input().key_press(*key.key, KeyStroke{}.hold))
        return "error: key: " + std::string(key.key->name) + " is down already";
    return "ok key " + std::string(key.key->name) + at_now();
}

std::string Executor::operator()(const TapPoint& tap) {
    if (!m_desk.input().tap(tap.point, Tap{}.hold))
        return "error: tap: the finger is on the screen already";
    return "ok tap at " + point_text(tap.point) + at_now();
}

// The control is looked for as a scenario's tap looks for it, on the screen as it is now.
std::string Executor::operator()(const TapControl& tap) {
    device::Device& device = m_desk.session().device();
    // The ids seen during the search. The list is used only when no control matched, to tell the
    // user which ones could be tapped.
    std::vector<std::uint32_t> there;
    device::Window* control = find_system_control(device, [&](const device::Window& window) {
        there.push_back(window.id);
        return window.id == tap.id;
    });
    if (!control) {
        std::string ids;
        for (std::uint32_t id : there)
            ids += (ids.empty() ? "" : ", ") + std::to_string(id);
        return "error: tap: the system has no control " + std::to_string(tap.id) +
               (ids.empty() ? " (it has no controls now)" : " (its controls: " + ids + ")");
    }
    // The finger works in screen coordinates, so the control's rectangle is taken on the screen,
    // not within its parent.
    device::Point centre = device.windows().windows().screen_rect(*control).centre();
    if (!m_desk.input().tap(centre, Tap{}.hold))
        return "error: tap: the finger is on the screen already";
    return "ok tap at " + point_text(centre) + " (control " + std::to_string(tap.id) + ")" +
           at_now();
}

std::string Executor::operator()(const Screenshot& shot) {
    std::string error;
    // The file is written before the event is noted, so a failed write leaves no screenshot in the
    // trace.
    if (!files::write_png(shot.file, picture_of(m_desk.session().screen()), &error))
        return "error: screenshot: " + error;
    device::Device& device = m_desk.session().device();
    device.note("screenshot", {{"file", trace::Value::string(shot.file)}});
    // What the screen shows is what the device did up to its last event.
    return "ok screenshot " + shot.file + ": the screen as of " + std::to_string(device.now()) +
           " ms";
}

std::string Executor::operator()(const Pause&) {
    m_desk.set_paused(true);
    return "ok paused" + at_now();
}

std::string Executor::operator()(const Resume&) {
    m_desk.set_paused(false);
    return "ok running" + at_now();
}

// Uses the same time as the other answers, so a state line can be compared with them.
std::string Executor::operator()(const State&) {
    return "ok " +
           device_state_text(m_desk.session().device(), shown_time(), m_desk.paused(), m_values);
}

std::string Executor::operator()(const Help&) {
    return "ok commands: " + std::string(command_summary());
}

std::string Executor::operator()(const Quit&) {
    // The answer is put together after this call, so the desk and its session must still be there
    // when it returns.
    m_desk.end_run(RunEnding::MonitorQuit);
    return "ok quit" + at_now();
}

} // namespace emulator::monitor
