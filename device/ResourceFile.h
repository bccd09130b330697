// The resources of a compiled 32-bit resource file (.res), as a program's module carries them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace device {

// Type ordinals of the predefined resource types.
namespace ResourceType {
inline constexpr std::uint16_t Bitmap = 2;
inline constexpr std::uint16_t Icon = 3;
inline constexpr std::uint16_t Dialog = 5;
inline constexpr std::uint16_t String = 6;
inline constexpr std::uint16_t GroupIcon = 14;
inline constexpr std::uint16_t Version = 16;
} // namespace ResourceType

// A resource type or name: a 16-bit ordinal or, when there is none, a string.
struct ResourceId {
    std::optional<std::uint16_t> ordinal;
    std::u16string name;

    bool is_ordinal() const { return ordinal.has_value(); }
    bool operator==(const ResourceId&) const = default;
};

struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    std::uint16_t language{};
    std::uint16_t memory_flags{};
    std::span<const std::uint8_t> data;
};

// The entries of a resource file in file order. Their data views point into the bytes given to
// parse(), which must outlive the ResourceFile.
class ResourceFile {
public:
    // Returns nullopt and sets *error to "offset N: what is wrong" on a malformed file.
    static std::optional<ResourceFile> parse(std::span<const std::uint8_t> bytes,
                                             std::string* error);

    const std::vector<ResourceEntry>& entries() const { return m_entries; }

    // The first entry with that type and name ordinal, in any language.
    const ResourceEntry* find(std::uint16_t type, std::uint16_t id) const;

private:
    explicit ResourceFile(std::vector<ResourceEntry> entries) : m_entries(std::move(entries)) {}

    std::vector<ResourceEntry> m_entries;
};

} // namespace device
