// Dialog templates: every input is parsed or refused with a message saying what is wrong, and
// a parsed one has as many controls as its header counts.
#include "device/DialogTemplate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto dialog = device::parse_dialog_template(std::span<const std::uint8_t>(data, size), &error);
    if (!dialog) {
        if (error.empty())
            std::abort();
        return 0;
    }
    // The count of controls is the word after the style and the extended style.
    const std::size_t count = static_cast<std::size_t>(data[8] | data[9] << 8);
    if (dialog->items.size() != count)
        std::abort();
    return 0;
}
