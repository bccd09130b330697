/*
 * Saves the composed screen as a PNG and, if asked, its window layout beside it.
 */
#include "Screenshots.h"

#include "OutputStream.h"
#include "ScreenLayout.h"
#include "ScreenPicture.h"
#include "files/PngWriter.h"

namespace emulator {

bool Screenshots::take(const std::string& file) {
    std::string error;
    if (!files::write_png(file, picture_of(m_device.windows().compose_screen()), &error)) {
        m_errors.push_back(error);
        return false;
    }
    // Listed before the layout is tried, so a picture whose layout fails still counts as written
    // although the call returns false.
    m_written.push_back(file);
    if (m_write_layouts) {
        std::string layout = layout_file_for(file);
        OutputStream out(layout);
        out.write(screen_layout_json(m_device));
        // is_open has to be asked before close, which clears the file pointer.
        if (!out.is_open() || !out.close()) {
            m_errors.push_back(layout + ": " + out.error());
            return false;
        }
    }
    return true;
}

} // namespace emulator
