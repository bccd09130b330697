// The device on the desk: its screen in a window, with the keypad, the keyboard and the
// mouse as the user's hand, while the device runs in real time.
#pragma once

#include "LiveInput.h"
#include "Session.h"
#include "Skin.h"
#include "ValueText.h"

#include "device/Font.h"

#include <memory>
#include <optional>
#include <string>

namespace emulator {

class LiveWindow {
public:
    struct Settings {
        std::string name; // the scenario, for the title
        int scale = 0;    // window pixels for one of the screen's; 0: 2 if the display has room
        Skin skin;
        const device::FontFace* font = nullptr;
        ValueText values;
    };

    virtual ~LiveWindow() = default;
    // The run is over: the window shows the screen as the run left it, and the input still
    // held is recorded as held beyond the end.
    virtual void finish() = 0;
    // When the user closed the window, or its display went away, which ends the run.
    virtual std::optional<device::TimeMs> closed_at() const = 0;
    // What went away, where the window's display did: the run ended there, or at its end.
    virtual std::optional<std::string> display_lost() const = 0;
    virtual const std::vector<RecordedInput>& recorded() const = 0;
};

// Opens the window over the session's device, which must run in real time, and takes over its
// waits for the wall clock; null, with the reason in `error`, where there is no display or
// this build has no window.
std::unique_ptr<LiveWindow> open_live_window(Session& session, LiveWindow::Settings settings,
                                             std::string* error);

} // namespace emulator
