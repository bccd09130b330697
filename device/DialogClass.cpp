// The predefined dialog class: its window procedure, and what the dialog manager keeps for
// each of its windows from creation to destruction, as the dialog's messages tell it.
#include "DialogManager.h"

namespace device {

void DialogManager::register_dialog_class() {
    m_windows.register_class(
        kDialogClass,
        {[this](WindowHandle dialog) { return dialog_created(dialog); }, SystemColor::Face});
}

WindowProcedure DialogManager::dialog_created(WindowHandle dialog) {
    m_dialogs.emplace(dialog, DialogState{});
    return
        [this, dialog](const Message& message) { return dialog_class_procedure(dialog, message); };
}

// A dialog keeps the focus it had across activations: it remembers the last of its windows
// to have had the focus, as seen when it loses the activation, when the focus passes between
// it and one of its windows, and when it moves the focus itself.
void DialogManager::keep_focus(WindowHandle dialog, const Message& message) {
    switch (message.id) {
    case MessageId::Activate:
        if (low_word(message.wparam) == ActivateState::Inactive)
            keep_focus_of(dialog, m_windows.focus());
        break;
    case MessageId::SetFocus:  // from the window that loses it
    case MessageId::KillFocus: // to the window that gets it
        keep_focus_of(dialog, static_cast<WindowHandle>(message.wparam));
        break;
    default:
        break;
    }
}

// Remembered when the dialog is the nearest one round the window that has the focus.
void DialogManager::keep_focus_of(WindowHandle dialog, WindowHandle focus) {
    const WindowManager& windows = m_windows.windows();
    const Window* window = windows.find(focus);
    for (const Window* w = window ? windows.find(window->parent) : nullptr; w;
         w = windows.find(w->parent)) {
        if (DialogState* state = find(w->handle)) {
            if (w->handle == dialog)
                state->saved_focus = focus;
            return;
        }
    }
}

void DialogManager::move_focus(WindowHandle dialog, WindowHandle target) {
    m_windows.set_focus(target);
    keep_focus_of(dialog, m_windows.focus());
}

// What the dialog kept goes with its window, at the last message the window gets.
void DialogManager::forget(WindowHandle dialog) {
    auto found = m_dialogs.find(dialog);
    if (found == m_dialogs.end())
        return;
    if (found->second.font)
        m_gdi.delete_object(found->second.font);
    if (&found->second == m_last_state)
        m_last_state = nullptr;
    // The program's procedure may be the one running: it stays where it is until it returns.
    if (m_dialog_procedures.running())
        m_dialog_procedures.keep(
            std::make_shared<decltype(m_dialogs)::node_type>(m_dialogs.extract(found)));
    else
        m_dialogs.erase(found);
}

DialogManager::DialogState* DialogManager::find(WindowHandle dialog) {
    if (dialog == m_last_dialog && m_last_state) [[likely]]
        return m_last_state;
    auto found = m_dialogs.find(dialog);
    if (found == m_dialogs.end())
        return nullptr;
    m_last_dialog = dialog;
    m_last_state = &found->second;
    return m_last_state;
}

const DialogManager::DialogState* DialogManager::find(WindowHandle dialog) const {
    auto found = m_dialogs.find(dialog);
    return found == m_dialogs.end() ? nullptr : &found->second;
}

// The program's dialog procedure first, then the dialog manager's own handling, unless the
// program's procedure handled the message. What the dialog keeps is kept whatever the
// program's procedure answers.
std::int64_t DialogManager::dialog_class_procedure(WindowHandle dialog, const Message& message) {
    DialogState* state = find(dialog);
    if (!state)
        return 0;
    std::int64_t handled = 0;
    if (state->dialog_procedure) {
        {
            DeferredRelease::Running running(m_dialog_procedures);
            handled = state->dialog_procedure(message);
        }
        state = find(dialog);
        if (!state)
            return handled;
    }
    // Only these tell the dialog where the focus was.
    if (message.id == MessageId::Activate || message.id == MessageId::SetFocus ||
        message.id == MessageId::KillFocus)
        keep_focus(dialog, message);
    if (message.id == MessageId::NcDestroy) {
        std::int64_t result = handled ? handled : m_windows.default_procedure(message);
        forget(dialog);
        return result;
    }
    return handled ? handled : dialog_default(*state, dialog, message);
}

// The dialog manager's own handling, which gives the focus back inside the dialog.
std::int64_t DialogManager::dialog_default(DialogState& state, WindowHandle dialog,
                                           const Message& message) {
    const WindowManager& windows = m_windows.windows();
    WindowHandle saved = state.saved_focus;
    // Looked at only by the messages that give the focus back.
    auto saved_usable = [&] {
        const Window* saved_window = windows.find(saved);
        return saved_window && saved_window->is_enabled() && windows.is_descendant(saved, dialog);
    };
    switch (message.id) {
    case MessageId::Activate:
        // An activation gives back the focus the dialog had; it does not choose one.
        if (low_word(message.wparam) != ActivateState::Inactive && saved_usable())
            m_windows.set_focus(saved);
        return 0;
    case MessageId::SetFocus: {
        if (state.ended)
            return 0;
        WindowHandle target = saved_usable() ? saved : next_tab_stop(windows, dialog, 0, false);
        m_windows.set_focus(target ? target : dialog);
        return 0;
    }
    case MessageId::LButtonDown: {
        // A tap on the dialog itself (its background, or a disabled control) closes the
        // drop-down list of the control that has the focus, as the platform's dialog does.
        WindowHandle focus = m_windows.focus();
        if (focus && focus != dialog && windows.is_descendant(focus, dialog))
            m_windows.send(focus, MessageId::ComboShowDropDown, 0);
        return m_windows.default_procedure(message);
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
