/*
 * Searches the windows owned by the system process for its controls, giving either the first that
 * a caller's test accepts or the visible ones together. Both functions walk the top-level windows
 * in z-order and then the direct children of each, and both give an empty answer, null or an empty
 * list, when there is no system process.
 */
#include "SystemControls.h"

namespace emulator {

// Hidden dialogs and hidden controls are offered to `matches` too, unlike in
// shown_system_controls, so a caller that wants a visible one must test for it.
device::Window* find_system_control(device::Device& device,
                                    const std::function<bool(const device::Window&)>& matches) {
    const device::WindowManager& windows = device.windows().windows();
    const device::Process* system = device.system_process();
    if (!system)
        return nullptr;
    for (device::WindowHandle top : windows.z_order()) {
        const device::Window* dialog = windows.find(top);
        if (dialog->owner != system->id())
            continue;
        for (device::WindowHandle handle : dialog->children) {
            device::Window* control = windows.find(handle);
            if (matches(*control))
                return control;
        }
    }
    return nullptr;
}

std::vector<const device::Window*> shown_system_controls(device::Device& device) {
    std::vector<const device::Window*> shown;
    const device::WindowManager& windows = device.windows().windows();
    const device::Process* system = device.system_process();
    if (!system)
        return shown;
    for (device::WindowHandle top : windows.z_order()) {
        const device::Window* dialog = windows.find(top);
        if (dialog->owner != system->id() || !dialog->is_visible())
            continue;
        for (device::WindowHandle handle : dialog->children) {
            const device::Window* control = windows.find(handle);
            if (control->is_visible())
                shown.push_back(control);
        }
    }
    return shown;
}

} // namespace emulator
