#pragma once

#include "DeferredRelease.h"
#include "DialogTemplate.h"
#include "Gdi.h"
#include "GraphicsObject.h"
#include "WindowSystem.h"

#include <span>
#include <string>
#include <unordered_map>

namespace device {

// Dialogs from templates: the dialog window and its controls, the dialog keys, the tab
// order and the end of a dialog. It registers the dialog class, and keeps what each dialog
// has (the program's dialog procedure, the focus it had, its end and the font made for its
// template) from the dialog's creation to its destruction, as the dialog's messages tell it.
class DialogManager final {
public:
    struct BaseUnits {
        int x = 0;
        int y = 0;
    };

    DialogManager(WindowSystem& windows, Gdi& gdi, GraphicsObjectTable& graphics);
    // The dialog class's procedures hold on to it.
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

    // The dialog base units a template's font gives.
    BaseUnits base_units(const DialogTemplate& dialog) const;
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

    // A dialog's end as EndDialog left it; false and 0 for any other window.
    bool ended(WindowHandle dialog) const;
    std::int64_t result(WindowHandle dialog) const;
    // The font made for the dialog's template, 0 when it asks for none.
    std::uint32_t font(WindowHandle dialog) const;

private:
    // The high word of a DM_GETDEFID answer that carries an id.
    static constexpr std::uint32_t kHasDefaultId = 0x534B;
    static constexpr char16_t kDialogClass[] = u"Dialog";

    struct DialogState {
        WindowProcedure dialog_procedure; // the program's dialog procedure, asked first
        WindowHandle saved_focus = 0;
        bool ended = false;
        std::int64_t result = 0;
        std::uint32_t font = 0;
    };

    void register_dialog_class();
    WindowProcedure dialog_created(WindowHandle dialog);
    std::int64_t dialog_class_procedure(WindowHandle dialog, const Message& message);
    std::int64_t dialog_default(DialogState& state, WindowHandle dialog, const Message& message);
    void keep_focus(WindowHandle dialog, const Message& message);
    void keep_focus_of(WindowHandle dialog, WindowHandle focus);
    void move_focus(WindowHandle dialog, WindowHandle target);
    void forget(WindowHandle dialog);
    // A dialog's messages come in runs: the state found last is kept at hand.
    DialogState* find(WindowHandle dialog);
    const DialogState* find(WindowHandle dialog) const;

    WindowSystem& m_windows;
    Gdi& m_gdi;
    GraphicsObjectTable& m_graphics;
    std::unordered_map<WindowHandle, DialogState> m_dialogs;
    WindowHandle m_last_dialog = 0;
    DialogState* m_last_state = nullptr;
    // The program's procedures of dialogs destroyed while such a procedure runs.
    DeferredRelease m_dialog_procedures;
};

// The next enabled, visible tab-stop control after `from` in creation order (before it
// when going backwards), wrapping round; 0 when there is none.
WindowHandle next_tab_stop(const WindowManager& windows, WindowHandle dialog, WindowHandle from,
                           bool backwards);

// The next visible, enabled control after `from` in creation order (before it when going
// backwards) within the group of controls that `from` belongs to, wrapping round in the
// group, as the arrow keys move the focus. A group begins at the first control or at one
// with WS_GROUP and runs up to the next with WS_GROUP. `from` when no other control of its
// group can take the focus; 0 when `from` is none of the dialog's controls.
WindowHandle next_group_item(const WindowManager& windows, WindowHandle dialog, WindowHandle from,
                             bool backwards);

} // namespace device
