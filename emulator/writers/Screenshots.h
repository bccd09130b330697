#pragma once

#include "device/Device.h"

#include <string>
#include <vector>

namespace emulator {

// The screen written as PNG files when a run asks for it, and beside each, where asked,
// where the system's windows are on it.
class Screenshots {
public:
    explicit Screenshots(device::Device& device) : m_device(device) {}

    void write_layouts() { m_write_layouts = true; }
    // Writes the screen as it is now; false, with the reason kept in `errors`, on failure.
    bool take(const std::string& file);

    const std::vector<std::string>& written() const { return m_written; }
    const std::vector<std::string>& errors() const { return m_errors; }

private:
    device::Device& m_device;
    std::vector<std::string> m_written;
    std::vector<std::string> m_errors;
    bool m_write_layouts = false;
};

} // namespace emulator
