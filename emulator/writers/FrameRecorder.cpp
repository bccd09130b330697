/*
 * Compares the composed screen with the last one saved at each notice from the device's time
 * observer, and writes a PNG only when they differ. The first error is kept and turns every later
 * look into a no-op. The observer holds a pointer to the recorder, which must therefore stay in
 * place while the device runs.
 */
#include "FrameRecorder.h"

#include "ScreenPicture.h"
#include "files/PngWriter.h"

#include <cstdio>
#include <filesystem>

namespace emulator {

FrameRecorder::FrameRecorder(device::Device& device, std::string folder)
    : m_device(device), m_folder(std::move(folder)) {
    std::error_code failed;
    std::filesystem::create_directories(m_folder, failed);
    if (failed) {
        m_error = m_folder + ": cannot make the folder for the frames: " + failed.message();
        return;
    }
    device.add_time_observer([this] { look(); });
}

void FrameRecorder::look() {
    if (m_error)
        return;
    device::Bitmap screen = m_device.windows().compose_screen();
    if (m_last && *m_last == screen)
        return;
    char name[32];
    // Padding to nine digits makes the names sort by time.
    std::snprintf(name, sizeof name, "%09llums.png",
                  static_cast<unsigned long long>(m_device.now()));
    std::string error;
    if (!files::write_png((std::filesystem::path(m_folder) / name).string(), picture_of(screen),
                          &error)) {
        m_error = error;
        return;
    }
    ++m_written;
    m_last = std::move(screen);
}

} // namespace emulator
