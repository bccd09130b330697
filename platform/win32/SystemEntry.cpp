/*
 * Starts the clock, the trace file and the message watch in turn, then enters WinMain on the same
 * thread, whose windows are watched.
 */
#include "SystemEntry.h"
#include "MessageTrace.h"
#include "ProgramClock.h"
#include "TraceFile.h"

#include <windows.h>

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);

namespace platform {

int run_system(void* module) {
    start_program_clock();
    trace_to_file_from_environment();
    trace_messages();
    WCHAR command_line[] = u"";
    return WinMain(static_cast<HINSTANCE>(module), nullptr, command_line, SW_SHOW);
}

} // namespace platform
