/*
 * Carries the program's message loop, its timers and its simulated key presses to the back end,
 * which owns the queue and the windows. Messages are fetched, translated and dispatched one by
 * one, and window procedures are reached by sending, dispatching or calling them directly. Each
 * call is recorded except DefWindowProcW. What a call hands back through a pointer is added to the
 * record once the back end has filled it in.
 */
#include "Face.h"
#include "backend/Windows.h"

#include <winbase.h>
#include <winuser.h>

using namespace platform;

namespace {

// Reads the message through a reference, so callers must have ruled out a null pointer before.
Value message_value(const MSG& msg) {
    return Value::message(msg.message, value_of(msg.hwnd), msg.wParam, msg.lParam);
}

} // namespace

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    TracedCall call{"SendMessageW",
                    {{"hWnd", window_value(hWnd)},
                     {"Msg", message_id_value(Msg)},
                     {"wParam", hex_value(static_cast<DWORD>(wParam))},
                     {"lParam", message_lparam_value(Msg, lParam)}}};
    LRESULT result = backend::send_message(hWnd, Msg, wParam, lParam);
    // Must follow the send: what a message writes through its parameters is only there once the
    // window has handled it.
    give_message_output(call, Msg, wParam, lParam);
    return call.returns(result, int_value(result));
}

void PostQuitMessage(int nExitCode) {
    TracedCall call{"PostQuitMessage", {{"nExitCode", int_value(nExitCode)}}};
    backend::post_quit_message(nExitCode);
    call.returns_nothing();
}

// Waits for the next message of the program's thread; FALSE for the quit message.
BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    TracedCall call{"GetMessageW",
                    {{"lpMsg", pointer_value(lpMsg)},
                     {"hWnd", window_value(hWnd)},
                     {"wMsgFilterMin", number_value(wMsgFilterMin)},
                     {"wMsgFilterMax", number_value(wMsgFilterMax)}}};
    // Failure is -1 and not FALSE, because FALSE already means the quit message. A loop that only
    // tests for nonzero would therefore go on after an error.
    if (!lpMsg)
        return call.fails<BOOL>(-1, int_value(-1), ERROR_INVALID_PARAMETER);
    int result = backend::get_message(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax);
    if (result == -1)
        return failed<BOOL>(call, -1, int_value(-1));
    // The quit message is recorded here like other messages; only the result of 0 sets it apart.
    call.gives("lpMsg", message_value(*lpMsg));
    return call.returns<BOOL>(result, bool_value(result));
}

BOOL TranslateMessage(const MSG* lpMsg) {
    TracedCall call{"TranslateMessage", {{"lpMsg", pointer_value(lpMsg)}}};
    // A null message counts as not translated, and the short circuit keeps it from being
    // dereferenced.
    BOOL translated = lpMsg && backend::translate_message(*lpMsg);
    return call.returns(translated, bool_value(translated));
}

LRESULT DispatchMessageW(const MSG* lpMsg) {
    // Null gets a record of its own, because the usual one below shows the message's contents and
    // would have to read through the pointer.
    if (!lpMsg) {
        TracedCall call{"DispatchMessageW", {{"lpMsg", pointer_value(nullptr)}}};
        return call.fails<LRESULT>(0, int_value(0), ERROR_INVALID_PARAMETER);
    }
    TracedCall call{"DispatchMessageW", {{"lpMsg", message_value(*lpMsg)}}};
    LRESULT result = backend::dispatch_message(*lpMsg);
    return call.returns(result, int_value(result));
}

LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    // Passes straight through without a record, so default handling does not appear in the trace
    // as a call.
    return backend::default_window_procedure(hWnd, Msg, wParam, lParam);
}

LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    TracedCall call{"CallWindowProcW",
                    {{"lpPrevWndFunc", pointer_value(reinterpret_cast<const void*>(lpPrevWndFunc))},
                     {"hWnd", window_value(hWnd)},
                     {"Msg", message_id_value(Msg)},
                     {"wParam", hex_value(static_cast<DWORD>(wParam))},
                     {"lParam", message_lparam_value(Msg, lParam)}}};
    LRESULT result = backend::call_window_procedure(lpPrevWndFunc, hWnd, Msg, wParam, lParam);
    // As with SendMessageW, the output parameters are read only after the procedure has returned.
    give_message_output(call, Msg, wParam, lParam);
    return call.returns(result, int_value(result));
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    TracedCall call{"SetTimer",
                    {{"hWnd", window_value(hWnd)},
                     {"nIDEvent", int_value(static_cast<long long>(nIDEvent))},
                     {"uElapse", number_value(uElapse)},
                     {"lpTimerFunc", Value::pointer(lpTimerFunc != nullptr)}}};
    // The window and callback are checked before the fault is asked for, since asking counts
    // towards the faults it matches; a timer the back end refuses anyway does not use one up.
    if (!backend::accepts_timer(hWnd, lpTimerFunc))
        return failed<UINT_PTR>(call, 0, int_value(0));
    if (call_fails("SetTimer", static_cast<std::int64_t>(nIDEvent)))
        return call.fails<UINT_PTR>(0, int_value(0), ERROR_NOT_ENOUGH_MEMORY);
    // The result is optional so that a failure is told by its absence and not by a particular
    // timer id.
    std::optional<UINT_PTR> timer = backend::set_timer(hWnd, nIDEvent, uElapse, lpTimerFunc);
    if (!timer)
        return failed<UINT_PTR>(call, 0, int_value(0));
    return call.returns(*timer, int_value(static_cast<long long>(*timer)));
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    TracedCall call{
        "KillTimer",
        {{"hWnd", window_value(hWnd)}, {"uIDEvent", int_value(static_cast<long long>(uIDEvent))}}};
    // FALSE for a timer that could not be killed is an ordinary result here, not a recorded
    // failure.
    BOOL killed = backend::kill_timer(hWnd, uIDEvent);
    return call.returns(killed, bool_value(killed));
}

void keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, DWORD dwExtraInfo) {
    // A key press takes two calls, the second with KEYEVENTF_KEYUP; the trace names that flag so
    // the release can be told from the press.
    TracedCall call{
        "keybd_event",
        {{"bVk", byte_value(bVk)},
         {"bScan", byte_value(bScan)},
         {"dwFlags", dwFlags & KEYEVENTF_KEYUP ? Value::symbol("KEYEVENTF_KEYUP", dwFlags)
                                               : number_value(dwFlags)},
         {"dwExtraInfo", number_value(dwExtraInfo)}}};
    backend::keybd_event(bVk, bScan, dwFlags, dwExtraInfo);
    call.returns_nothing();
}
