#pragma once

#include "WorldPlan.h"

#include <windows.h>

#include <string>
#include <vector>

namespace world {

struct StartedProcess {
    HANDLE process = nullptr;
    DWORD id = 0;
};

// CreateProcessW of `path` with World's environment and current directory; false with
// `error` set when it could not be started.
bool start_process(const std::wstring& path, StartedProcess* started, std::string* error);

// Starts a stand-in and waits until it reports that it has read its plan.
bool start_stand_in(const std::wstring& path, StartedProcess* started, std::string* error);

struct EndedProcess {
    std::wstring exe_name;
    DWORD id;
};

// Terminates every process whose image is one of the plan's programs on `drive` ("D:"),
// other than `spare`. Only the device's drive counts: Wine has processes of its own under
// the same file names elsewhere.
std::vector<EndedProcess> terminate_stand_ins(const WorldPlan& plan, const std::wstring& drive,
                                              DWORD spare);

} // namespace world
