/*
 * Counts the kernel handles and graphics objects that exist on the device at the moment of the
 * call, and puts such counts into words. The kernel side comes from the handle table, the graphics
 * side from the GDI. The two steps are separate, so counts can be kept and described later.
 */
#include "SystemResources.h"

#include <vector>

namespace emulator {

namespace {

struct Count {
    std::size_t number;
    const char* one;
    const char* many;
};

// Only 1 takes the singular: "1 event", but "0 events".
std::string counted(std::size_t number, const char* one, const char* many) {
    return std::to_string(number) + " " + (number == 1 ? one : many);
}

// The total comes from the caller and is not added up here. A total of 3 with 2 events and 1
// process reads "3 kernel handles (2 events, 1 process)". Kinds with none are left out, and when
// that leaves no kind the brackets go too.
std::string with_kinds(std::size_t total, const char* one, const char* many,
                       const std::vector<Count>& kinds) {
    std::string text = counted(total, one, many);
    std::string parts;
    for (const Count& kind : kinds) {
        if (kind.number == 0)
            continue;
        parts += (parts.empty() ? "" : ", ") + counted(kind.number, kind.one, kind.many);
    }
    return parts.empty() ? text : text + " (" + parts + ")";
}

} // namespace

SystemResources system_resources(device::Device& device) {
    using device::GraphicsKind;
    using device::ObjectType;
    const device::HandleTable& handles = device.handles();
    const device::Gdi& gdi = device.gdi();
    SystemResources resources;
    resources.events = handles.open_count(ObjectType::Event);
    resources.processes = handles.open_count(ObjectType::Process);
    resources.threads = handles.open_count(ObjectType::Thread);
    resources.snapshots = handles.open_count(ObjectType::Snapshot);
    resources.icons = gdi.live_objects(GraphicsKind::Icon);
    resources.fonts = gdi.live_objects(GraphicsKind::Font);
    resources.bitmaps = gdi.live_objects(GraphicsKind::Bitmap);
    resources.contexts = gdi.live_objects(GraphicsKind::Context);
    return resources;
}

// Both halves are always written, so a device with nothing open reads "0 kernel handles and 0
// graphics objects".
std::string describe(const SystemResources& resources) {
    return with_kinds(resources.kernel_handles(), "kernel handle", "kernel handles",
                      {{resources.events, "event", "events"},
                       {resources.processes, "process", "processes"},
                       {resources.threads, "thread", "threads"},
                       {resources.snapshots, "snapshot", "snapshots"}}) +
           " and " +
           with_kinds(resources.graphics_objects(), "graphics object", "graphics objects",
                      {{resources.icons, "icon", "icons"},
                       {resources.fonts, "font", "fonts"},
                       {resources.bitmaps, "bitmap", "bitmaps"},
                       {resources.contexts, "device context", "device contexts"}});
}

} // namespace emulator
