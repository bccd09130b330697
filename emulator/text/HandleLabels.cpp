/*
 * Makes a readable label for a window or kernel handle from the device's present state, and
 * remembers it for when the handle no longer resolves. `label` asks look_up first, so a handle
 * value that now names something else gets the new label, and turns to m_seen only when look_up
 * finds nothing.
 */
#include "HandleLabels.h"

#include "ValueText.h"

#include "device/Text.h"

namespace emulator {

namespace {

// Changes ASCII letters only; the bytes of multi-byte UTF-8 characters lie outside A to Z and pass
// unchanged.
std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string process_label(const device::Process& process) {
    std::string label = device::to_utf8(process.exe_name()) + " pid ";
    append_number(label, process.id());
    return label;
}

} // namespace

std::string HandleLabels::look_up(trace::HandleKind kind, std::uint32_t value) const {
    using trace::HandleKind;
    if (kind == HandleKind::Window) {
        const device::Window* window = m_device.windows().windows().find(value);
        if (!window)
            return {};
        // A child window is told apart by its id; a top-level one goes by its class, followed by
        // its owner's exe name unless the system owns it, or by "?" when the owner is not found.
        if (window->parent) {
            std::string label = lower(device::to_utf8(window->class_name)) + " ";
            append_number(label, window->id);
            return label;
        }
        auto owner = m_device.find_process(window->owner);
        if (owner && owner.get() == m_device.system_process())
            return lower(device::to_utf8(window->class_name));
        return device::to_utf8(window->class_name) + " (" +
               (owner ? device::to_utf8(owner->exe_name()) : std::string("?")) + ")";
    }
    // The label follows the type of the object found; `kind` is not compared with it.
    const device::KernelObject* object = m_device.handles().get(value);
    if (!object)
        return {};
    switch (object->type()) {
    case device::ObjectType::Process:
        return process_label(static_cast<const device::Process&>(*object));
    case device::ObjectType::Thread:
        return "thread of " + process_label(static_cast<const device::Thread&>(*object).process());
    case device::ObjectType::Event: {
        const auto& event = static_cast<const device::Event&>(*object);
        if (event.name().empty())
            return "event";
        return "event \"" + device::to_utf8(event.name()) + "\"";
    }
    case device::ObjectType::Snapshot:
        return "snapshot";
    }
    return {};
}

std::string HandleLabels::label(const trace::Value& handle) {
    switch (handle.handle_kind()) {
    case trace::HandleKind::Window:
    case trace::HandleKind::Process:
    case trace::HandleKind::Thread:
    case trace::HandleKind::Event:
    case trace::HandleKind::Snapshot:
        break;
    default:
        return {};
    }
    // The kind is part of the key, so a window and a kernel object with the same number keep
    // separate labels.
    auto key = std::pair{handle.handle_kind(), handle.as_handle()};
    std::string label = look_up(key.first, key.second);
    if (label.empty()) {
        auto seen = m_seen.find(key);
        return seen == m_seen.end() ? std::string() : seen->second;
    }
    // Checked before the insertion, so the map never grows past kMaxRemembered; a label dropped
    // here comes back when its handle is looked up again and still resolves.
    if (m_seen.size() >= kMaxRemembered)
        m_seen.clear();
    m_seen[key] = label;
    return label;
}

} // namespace emulator
