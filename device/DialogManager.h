#pragma once

#include "DialogTemplate.h"
#include "GraphicsObject.h"
#include "WindowSystem.h"

#include <span>
#include <string>

namespace device {

// Dialogs from templates: the dialog window and its controls, the dialog keys, the tab
// order and the end of a dialog.
class DialogManager {
public:
    struct BaseUnits {
        int x = 0;
        int y = 0;
    };

    DialogManager(WindowSystem& windows, GraphicsObjectTable& graphics);

    // The dialog base units a template's font gives.
    static BaseUnits base_units(const DialogTemplate& dialog);
    static Rect to_pixels(BaseUnits units, int x, int y, int width, int height);

    // Creates the dialog with its controls, initialises it and shows it as its template
    // asks; 0 with the reason in `error` when the template is unusable.
    WindowHandle create(ProcessId owner, std::span<const std::uint8_t> data, WindowHandle parent,
                        WindowProcedure dialog_procedure, std::int64_t init_param,
                        std::string* error);
    // Handles the dialog keys for a message meant for the dialog or one of its controls,
    // and delivers the others; false when the message is not the dialog's.
    bool is_dialog_message(WindowHandle dialog, const Message& message);
    bool end_dialog(WindowHandle dialog, std::int64_t result);
    WindowHandle item(WindowHandle dialog, std::uint32_t id) const;

private:
    WindowSystem& m_windows;
    GraphicsObjectTable& m_graphics;
};

// The next enabled, visible tab-stop control after `from` in creation order (before it
// when going backwards), wrapping round; 0 when there is none.
WindowHandle next_tab_stop(const WindowManager& windows, WindowHandle dialog, WindowHandle from,
                           bool backwards);

} // namespace device
