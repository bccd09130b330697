/*
 * Warms up the display connection, and reports the program's start tick to a waiting process
 * through a shared mapping and an event named by an environment variable.
 */
#include "StartSignal.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace win32native {

void prepare_the_display() {
    HDC screen = GetDC(nullptr);
    if (screen)
        ReleaseDC(nullptr, screen);
    LoadIconW(nullptr, MAKEINTRESOURCEW(32512)); // IDI_APPLICATION
}

void announce_start(std::uint64_t start_tick) {
    wchar_t name[256];
    DWORD length = GetEnvironmentVariableW(L"TRELVANE_START_SIGNAL", name, 256);
    // Zero means the variable is unset or empty, and 256 or more that the name did not fit; either
    // way nothing is announced.
    if (length == 0 || length >= 256)
        return;
    HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name);
    HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, (std::wstring(name) + L".set").c_str());
    void* view =
        mapping ? MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof start_tick) : nullptr;
    if (view && event) {
        *static_cast<volatile std::uint64_t*>(view) = start_tick;
        // Set only after the tick is written, so whoever wakes on the event finds the value in
        // place.
        SetEvent(event);
    } else {
        std::fprintf(stderr,
                     "Trelvane: TRELVANE_START_SIGNAL: cannot open the start signal (error %lu)\n",
                     GetLastError());
    }
    if (view)
        UnmapViewOfFile(view);
    if (event)
        CloseHandle(event);
    if (mapping)
        CloseHandle(mapping);
}

} // namespace win32native
