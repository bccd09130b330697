// Icons from the system module's icon groups.
#include "DeviceValues.h"
#include "ResourceData.h"
#include "backend/Resources.h"

#include <winbase.h>
#include <winuser.h>

namespace platform::backend {

namespace {

// The directory is a header with the image count at offset 4, followed by fixed-size entries that
// hold the image's resource id at offset 12.
constexpr std::size_t kGroupHeaderSize = 6;
constexpr std::size_t kGroupEntrySize = 14;

const device::Module* module_of(HINSTANCE instance) {
    const device::Module* module = current_device().system_module();
    return module && module->handle() == value_of(instance) ? module : nullptr;
}

// Reads an icon group directory and the images it lists; empty when anything is amiss.
std::vector<device::IconImage> load_icon_images(const device::Module& module,
                                                std::span<const std::uint8_t> group) {
    std::vector<device::IconImage> images;
    // The size test has to come first, since read_u16 does no bounds check of its own.
    if (group.size() < kGroupHeaderSize || read_u16(group, 2) != 1)
        return {};
    std::size_t count = read_u16(group, 4);
    // Checked once for the whole list so that the loop can read freely: 2 entries need 6 + 2 * 14
    // = 34 bytes.
    if (group.size() < kGroupHeaderSize + count * kGroupEntrySize)
        return {};
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t entry = kGroupHeaderSize + i * kGroupEntrySize;
        std::uint16_t image_id = read_u16(group, entry + 12);
        const device::ResourceEntry* image =
            module.find_resource(device::ResourceType::Icon, image_id);
        // One missing or short image discards the whole group, including the images already
        // collected.
        if (!image || image->data.size() < 40)
            return {};
        // The directory stores each side in a single byte, where 256 does not fit and is written
        // as 0.
        int width = group[entry] ? group[entry] : 256;
        int height = group[entry + 1] ? group[entry + 1] : 256;
        images.push_back({width, height, read_u16(group, entry + 6), image->data});
    }
    return images;
}

} // namespace

HICON load_icon(HINSTANCE instance, LPCWSTR name) {
    const device::Module* module = module_of(instance);
    const device::ResourceEntry* group =
        module && IS_INTRESOURCE(name)
            ? module->find_resource(device::ResourceType::GroupIcon, LOWORD(name))
            : nullptr;
    std::vector<device::IconImage> images =
        group ? load_icon_images(*module, group->data) : std::vector<device::IconImage>{};
    // An empty list stands for every failure above: a foreign instance, a string name, a missing
    // group, a malformed directory or one that lists no images. Only the foreign instance, which
    // leaves module null, gets the fixed error code.
    if (images.empty()) {
        set_last_error(module ? module->missing_resource_error(device::ResourceType::GroupIcon)
                              : ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::uint32_t handle =
        current_device().graphics().add(std::make_unique<device::Icon>(std::move(images)));
    return native_from<HICON>(handle);
}

} // namespace platform::backend
