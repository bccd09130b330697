// Compiled resource files: a malformed one is refused with the offset of the fault; the
// entries of one that parses lie wholly inside the bytes it was read from.
#include "device/ResourceFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    std::string error;
    auto file = device::ResourceFile::parse(bytes, &error);
    if (!file) {
        if (!error.starts_with("offset "))
            std::abort();
        return 0;
    }
    unsigned sum = 0;
    for (const device::ResourceEntry& entry : file->entries()) {
        if (!entry.data.empty() &&
            (entry.data.data() < data || entry.data.data() + entry.data.size() > data + size))
            std::abort();
        for (std::uint8_t byte : entry.data)
            sum += byte;
        if (entry.type.ordinal && entry.name.ordinal) {
            const device::ResourceEntry* found =
                file->find(*entry.type.ordinal, *entry.name.ordinal);
            if (!found || found->type != entry.type || found->name != entry.name)
                std::abort();
        }
    }
    // Keeps the reads of every entry's bytes from being optimised away.
    volatile unsigned sink = sum;
    (void)sink;
    return 0;
}
