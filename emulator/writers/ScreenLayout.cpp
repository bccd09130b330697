/*
 * Describes the system's visible windows as a JSON array built in memory. Each top-level window
 * becomes an object with the window itself under "dialog" and its controls under "controls", both
 * written by the same function. Nothing in the device is changed, so the layout matches a picture
 * composed at the same moment.
 */
#include "ScreenLayout.h"

#include "device/Text.h"

#include "trace/JsonValues.h"

namespace emulator {

namespace {

// Edges and not sizes: the last two numbers are the right and bottom coordinates.
void write_rect(trace::JsonWriter& json, const device::Rect& rect) {
    json.StartArray();
    json.Int(rect.x);
    json.Int(rect.y);
    json.Int(rect.right());
    json.Int(rect.bottom());
    json.EndArray();
}

void write_window(trace::JsonWriter& json, const device::WindowManager& windows,
                  const device::Window& window, device::WindowHandle focus) {
    device::Rect rect = windows.screen_rect(window);
    json.StartObject();
    json.Key("class");
    trace::write_string(json, device::to_utf8(window.class_name));
    json.Key("text");
    trace::write_string(json, device::to_utf8(window.text));
    json.Key("id");
    json.Uint(window.id);
    json.Key("window");
    write_rect(json, rect);
    json.Key("client");
    write_rect(json, windows.client_screen_rect(window));
    json.Key("enabled");
    json.Bool(window.is_enabled());
    json.Key("focused");
    json.Bool(window.handle == focus);
    json.EndObject();
}

} // namespace

std::string screen_layout_json(device::Device& device) {
    const device::WindowSystem& system = device.windows();
    const device::WindowManager& windows = system.windows();
    const device::Process* owner = device.system_process();
    trace::JsonBuffer buffer;
    trace::JsonWriter json(buffer);
    json.StartArray();
    for (device::WindowHandle handle : windows.z_order()) {
        const device::Window* top = windows.find(handle);
        // Windows of other processes are skipped even when they cover the system's. Without a
        // system process nothing passes, and the result is an empty array.
        if (!top || !owner || top->owner != owner->id() || !top->is_visible())
            continue;
        json.StartObject();
        json.Key("dialog");
        write_window(json, windows, *top, system.focus());
        json.Key("controls");
        json.StartArray();
        // Only direct children are listed; a control's own children are not followed.
        for (device::WindowHandle child : top->children) {
            const device::Window* control = windows.find(child);
            if (control && control->is_visible())
                write_window(json, windows, *control, system.focus());
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

std::string layout_file_for(const std::string& screenshot) {
    std::string stem = screenshot;
    // The ending must match in lower case and have something before it: "a.PNG" becomes
    // "a.PNG.layout.json", and a bare ".png" keeps its name as the stem.
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0)
        stem.resize(stem.size() - 4);
    return stem + ".layout.json";
}

} // namespace emulator
