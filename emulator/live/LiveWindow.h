// The device on the desk: its screen in a window, with the keypad, the keyboard and the
// mouse as the user's hand, while the device runs in real time.
#pragma once

#include "LiveDesk.h"
#include "Skin.h"
#include "ValueText.h"

#include "device/Font.h"

#include <memory>
#include <optional>
#include <string>

namespace emulator {

class LiveWindow : public LiveDesk {
public:
    struct Settings {
        std::string name; // the scenario, for the title
        int scale = 0;    // window pixels for one of the screen's; 0: 2 if the display has room
        Skin skin;
        const device::FontFace* font = nullptr;
        ValueText values;
    };

    using LiveDesk::LiveDesk;
};

// Opens the window over the session's device, which must run in real time, and takes over its
// waits for the wall clock; null, with the reason in `error`, where there is no display or
// this build has no window.
std::unique_ptr<LiveWindow> open_live_window(Session& session, LiveWindow::Settings settings,
                                             std::string* error);

} // namespace emulator
