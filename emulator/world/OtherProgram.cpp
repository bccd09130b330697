/*
 * Plays the scenario's messages and activations against the device's windows. The constructor only
 * puts them on the device's clock; when one falls due, its window is looked up, the act is noted
 * in the trace and then carried out. A window that is not found leads to a warning, and the run
 * goes on.
 */
#include "OtherProgram.h"

#include "SystemControls.h"

#include "device/Text.h"
#include "trace/MessageNames.h"

namespace emulator {

namespace {

std::string target_text(const WindowTarget& target) {
    // A target needs a class or a control id: without a class the id is read unchecked, here and
    // in find. When both are set, the class wins.
    return target.window_class ? "window of class \"" + device::to_utf8(*target.window_class) + "\""
                               : "control " + std::to_string(*target.control_id);
}

} // namespace

OtherProgram::OtherProgram(device::Device& device, const Scenario& scenario, Warn warn)
    : m_device(device), m_warn(std::move(warn)) {
    // Each callback holds its own copy of the entry but also `this`, so the object must still
    // exist when the clock runs it.
    for (const SentMessage& sent : scenario.sends)
        device.clock().schedule_at(sent.at, [this, sent] { send(sent); });
    for (const Activation& activation : scenario.activations)
        device.clock().schedule_at(activation.at, [this, activation] { activate(activation); });
}

// Looked for when the program acts: the system's windows exist only then.
device::Window* OtherProgram::find(const WindowTarget& target) const {
    const device::WindowManager& windows = m_device.windows().windows();
    if (target.window_class)
        return windows.find_by_class(*target.window_class);
    return find_system_control(
        m_device, [&](const device::Window& control) { return control.id == *target.control_id; });
}

void OtherProgram::send(const SentMessage& sent) {
    device::Window* window = find(sent.target);
    if (!window) {
        m_warn("the [[send]] at " + std::to_string(sent.at) + " ms found no " +
               target_text(sent.target));
        return;
    }
    // Noted before the message goes out, so that what the window does in answer comes later in the
    // trace.
    m_device.note("message_sent",
                  {{"message", trace::Value::string(trace::message_name(sent.message))},
                   {"window", trace::Value::handle(window->handle, trace::HandleKind::Window)}});
    m_device.windows().send(window->handle, sent.message, sent.wparam, sent.lparam);
}

void OtherProgram::activate(const Activation& activation) {
    // Only the class is filled in, so find never looks among the system's controls for an
    // activation.
    WindowTarget target{activation.window_class, std::nullopt};
    device::Window* window = find(target);
    if (!window) {
        m_warn("the [[activate]] at " + std::to_string(activation.at) + " ms found no " +
               target_text(target));
        return;
    }
    m_device.note("window_activated",
                  {{"window", trace::Value::handle(window->handle, trace::HandleKind::Window)}});
    m_device.windows().set_foreground(window->handle);
}

} // namespace emulator
