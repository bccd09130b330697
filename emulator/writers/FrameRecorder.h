#pragma once

#include "device/Bitmap.h"
#include "device/Device.h"

#include <optional>
#include <string>

namespace emulator {

// Writes a PNG picture of the screen into a folder whenever the screen has changed, once
// everything due at a device time has happened, named by that time: 000006040ms.png.
class FrameRecorder {
public:
    // The folder is made if it is missing; check `error`.
    FrameRecorder(device::Device& device, std::string folder);
    // The screen as the run left it.
    void finish() { look(); }

    std::size_t written() const { return m_written; }
    const std::string& folder() const { return m_folder; }
    // Why a frame could not be written; recording stops at the first failure.
    const std::optional<std::string>& error() const { return m_error; }

private:
    void look();

    device::Device& m_device;
    std::string m_folder;
    std::optional<device::Bitmap> m_last;
    std::size_t m_written = 0;
    std::optional<std::string> m_error;
};

} // namespace emulator
