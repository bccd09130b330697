/*
 * Builds the monitor's one-line answer about the device from its clock time, its windows and the
 * keypad driver's event. Windows are named by their timeline label, or by their class without one.
 */
#include "DeviceStateText.h"

#include "KeypadDriver.h"

#include "device/Text.h"

namespace emulator::monitor {

namespace {

// The window as the timeline names it, or by its class where it has no label.
std::string window_text(device::Device& device, device::WindowHandle handle,
                        const ValueText& values) {
    std::string label = values.text(trace::Value::handle(handle, trace::HandleKind::Window));
    if (!label.empty())
        return label;
    const device::Window* window = device.windows().windows().find(handle);
    return window ? device::to_utf8(window->class_name) : "window";
}

} // namespace

std::string device_state_text(device::Device& device, device::TimeMs time, bool paused,
                              const ValueText& values) {
    std::string text = "time " + std::to_string(time) + " ms; " + (paused ? "paused" : "running");
    const device::WindowManager& windows = device.windows().windows();
    device::WindowHandle front = device.windows().active();
    text += "; in front: ";
    // The handle is looked up first, so one that names no window reads as "nothing" instead of
    // getting a made-up name.
    text += windows.find(front) ? window_text(device, front, values) : "nothing";
    std::string shown;
    for (device::WindowHandle handle : windows.z_order()) {
        // The z order holds hidden windows too, and these are skipped. The comma depends on what
        // has been written so far, so a skipped window leaves no stray one.
        const device::Window* window = windows.find(handle);
        if (!window || !window->is_visible())
            continue;
        shown += (shown.empty() ? "" : ", ") + window_text(device, handle, values);
    }
    text += "; shown: " + (shown.empty() ? std::string("nothing") : shown);
    text += "; keypad event: ";
    std::shared_ptr<device::Event> keypad = device.find_event(kKeypadEventName);
    // No event of that name gives "none", which differs from an event that exists but is reset.
    if (!keypad) {
        text += "none";
    } else {
        text += keypad->is_signalled() ? "set" : "reset";
        text += ", data ";
        append_hex(text, keypad->data(), 8);
    }
    return text;
}

} // namespace emulator::monitor
