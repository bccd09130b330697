// The predefined dialog class: its window procedure, and what the dialog manager keeps for
// each of its windows from creation to destruction.
#include "DialogManager.h"

namespace device {

WindowProcedure DialogManager::dialog_created(WindowHandle dialog) {
    m_dialogs.emplace(dialog, DialogState{});
    return
        [this, dialog](const Message& message) { return dialog_class_procedure(dialog, message); };
}

// The dialog that holds the new focus remembers it, so that it can give it back.
void DialogManager::focus_moved(WindowHandle focus) {
    const WindowManager& windows = m_windows.windows();
    for (const Window* w = windows.find(focus); w; w = windows.find(w->parent)) {
        if (w->handle == focus)
            continue;
        if (DialogState* dialog = find(w->handle)) {
            dialog->saved_focus = focus;
            return;
        }
    }
}

void DialogManager::window_destroyed(WindowHandle window) {
    auto found = m_dialogs.find(window);
    if (found == m_dialogs.end())
        return;
    if (found->second.font)
        m_gdi.delete_object(found->second.font);
    m_dialogs.erase(found);
}

DialogManager::DialogState* DialogManager::find(WindowHandle dialog) {
    auto found = m_dialogs.find(dialog);
    return found == m_dialogs.end() ? nullptr : &found->second;
}

const DialogManager::DialogState* DialogManager::find(WindowHandle dialog) const {
    auto found = m_dialogs.find(dialog);
    return found == m_dialogs.end() ? nullptr : &found->second;
}

// The program's dialog procedure first, then the dialog manager's own handling, which
// keeps the focus inside the dialog across activations.
std::int64_t DialogManager::dialog_class_procedure(WindowHandle dialog, const Message& message) {
    DialogState* state = find(dialog);
    if (!state)
        return 0;
    if (state->dialog_procedure) {
        WindowProcedure procedure = state->dialog_procedure;
        if (std::int64_t handled = procedure(message))
            return handled;
        state = find(dialog);
        if (!state)
            return 0;
    }
    const WindowManager& windows = m_windows.windows();
    WindowHandle saved = state->saved_focus;
    const Window* saved_window = windows.find(saved);
    bool saved_usable =
        saved_window && saved_window->is_enabled() && windows.is_descendant(saved, dialog);
    switch (message.id) {
    case MessageId::Activate:
        // An activation gives back the focus the dialog had; it does not choose one.
        if (low_word(message.wparam) != ActivateState::Inactive && saved_usable)
            m_windows.set_focus(saved);
        return 0;
    case MessageId::SetFocus: {
        if (state->ended)
            return 0;
        WindowHandle target = saved_usable ? saved : next_tab_stop(windows, dialog, 0, false);
        m_windows.set_focus(target ? target : dialog);
        return 0;
    }
    case MessageId::DialogGetDefId:
        return static_cast<std::int64_t>((kHasDefaultId << 16) | kIdOk);
    case MessageId::Close:
        m_windows.send(dialog, MessageId::Command,
                       make_wparam(kIdCancel, ButtonNotification::Clicked), 0);
        return 0;
    default:
        return m_windows.default_procedure(message);
    }
}

} // namespace device
