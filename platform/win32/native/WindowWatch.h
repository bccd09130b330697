// The messages the program's windows handle, as they reach them: every dialog the program's
// thread creates, and every control in it, gets a procedure of ours from its birth, which
// hands each message to an observer around the window's own procedure.
#pragma once

#include <cstdint>

namespace win32native {

// Has the message handled by the window's procedure, and gives its result.
using HandleMessage = std::intptr_t (*)(void* context);
using MessageObserver = std::intptr_t (*)(void* window, std::uint32_t message,
                                          std::uintptr_t wparam, std::intptr_t lparam,
                                          HandleMessage handle, void* context);

// Watches the windows the calling thread creates from now on; calling it again changes only
// the observer.
bool watch_windows(MessageObserver observer);

// A watched window's procedure is the one the program set, kept behind ours: setting it
// replaces that one and gives the one before. False for a window that is not watched.
bool replace_watched_procedure(void* window, std::intptr_t procedure, std::intptr_t* previous);

} // namespace win32native
