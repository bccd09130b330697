/*
 * Answers resource look-ups for a loaded image with a set of changes laid over it. The constructor
 * parses the image and builds one entry for each replacement; after that nothing is modified, so
 * the entry pointers handed out stay valid as long as the module. A look-up by type and id goes
 * through the removals, then the replacements, then the image itself.
 */
#include "Module.h"

#include <algorithm>

namespace device {

namespace {

// The language of the entries that a change adds: German (Germany), as every resource of
// the system has it.
constexpr std::uint16_t kAddedLanguage = 0x0407;
// Movable, pure, discardable: what a resource compiler gives a bitmap.
constexpr std::uint16_t kAddedMemoryFlags = 0x1030;
constexpr std::uint32_t kErrorResourceTypeNotFound = 1813;
constexpr std::uint32_t kErrorResourceNameNotFound = 1814;

} // namespace

Module::Module(std::uint32_t handle, std::span<const std::uint8_t> resource_image,
               ResourceChanges changes)
    : m_handle(handle), m_resources(ResourceFile::parse(resource_image, &m_resource_error)),
      m_changes(std::move(changes)) {
    // Reads m_changes, as the parameter has been moved from and the entries must refer to data the
    // module keeps.
    for (const ResourceReplacement& replacement : m_changes.replaced) {
        ResourceEntry entry;
        entry.type.ordinal = replacement.key.type;
        entry.name.ordinal = replacement.key.id;
        entry.language = kAddedLanguage;
        entry.memory_flags = kAddedMemoryFlags;
        if (const ResourceEntry* original =
                m_resources ? m_resources->find(replacement.key.type, replacement.key.id)
                            : nullptr) {
            // A replacement takes over the language and flags of the entry it hides; the defaults
            // above remain when the image has no such entry.
            entry.language = original->language;
            entry.memory_flags = original->memory_flags;
        }
        entry.data = replacement.data;
        m_replaced.push_back(entry);
    }
}

bool Module::has_resources_of_type(std::uint16_t type) const {
    for (const ResourceEntry& entry : m_replaced) {
        if (entry.type.ordinal == type)
            return true;
    }
    if (!m_resources)
        return false;
    return std::any_of(m_resources->entries().begin(), m_resources->entries().end(),
                       [&](const ResourceEntry& entry) {
                           // An entry with a numeric id counts only if find_resource() still
                           // yields it, so a type whose sole entry was removed is reported as
                           // missing. Removals are keyed by number and cannot touch a named entry,
                           // which therefore counts at once.
                           return entry.type.ordinal == type &&
                                  (!entry.name.is_ordinal() ||
                                   find_resource(type, *entry.name.ordinal) != nullptr);
                       });
}

std::uint32_t Module::missing_resource_error(std::uint16_t type) const {
    return has_resources_of_type(type) ? kErrorResourceNameNotFound : kErrorResourceTypeNotFound;
}

const ResourceEntry* Module::find_resource(std::uint16_t type, std::uint16_t id) const {
    if (!m_resources)
        return nullptr;
    const ResourceKey key{type, id};
    if (std::find(m_changes.removed.begin(), m_changes.removed.end(), key) !=
        m_changes.removed.end())
        return nullptr;
    for (const ResourceEntry& entry : m_replaced) {
        if (entry.type.ordinal == type && entry.name.ordinal == id)
            return &entry;
    }
    return m_resources->find(type, id);
}

const ResourceEntry* Module::resource_at(const void* data) const {
    if (!m_resources)
        return nullptr;
    for (const ResourceEntry& entry : m_replaced) {
        if (entry.data.data() == data)
            return &entry;
    }
    // The image's entries are compared without regard to the changes, so the address of a replaced
    // or removed entry's original data is still resolved.
    for (const ResourceEntry& entry : m_resources->entries()) {
        if (entry.data.data() == data)
            return &entry;
    }
    return nullptr;
}

} // namespace device
