#include "Processes.h"

#include "SharedNames.h"
#include "WideText.h"

#include <tlhelp32.h>

namespace world {

namespace {

constexpr DWORD kStartTimeoutMs = 15000;

// `size` goes in as the buffer's capacity in characters and comes back as the path's length
// without the terminator. A failed query, for instance because the process may not be read, gives
// an empty string.
std::wstring image_path_of(HANDLE process) {
    wchar_t path[MAX_PATH * 2];
    DWORD size = static_cast<DWORD>(std::size(path));
    if (!QueryFullProcessImageNameW(process, 0, path, &size))
        return {};
    return std::wstring(path, size);
}

} // namespace

bool start_process(const std::wstring& path, StartedProcess* started, std::string* error) {
    // CreateProcessW may write into its command line, so it gets a mutable string. The quotes keep
    // a path with spaces together as one argument.
    std::wstring command_line = L"\"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &info)) {
        *error = "CreateProcessW failed with error " + std::to_string(GetLastError());
        return false;
    }
    CloseHandle(info.hThread);
    started->process = info.hProcess;
    started->id = info.dwProcessId;
    return true;
}

// The process is created suspended because its id is part of the event's name: the event can only
// be made once the id is known, and must exist before the program runs.
bool start_stand_in(const std::wstring& path, StartedProcess* started, std::string* error) {
    std::wstring command_line = L"\"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED, nullptr, nullptr, &startup, &info)) {
        *error = "CreateProcessW failed with error " + std::to_string(GetLastError());
        return false;
    }
    // Created before the stand-in runs, so that its start cannot be missed.
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, started_event_name(info.dwProcessId).c_str());
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    // The caller owns the process handle from here on, also when a later step returns false.
    started->process = info.hProcess;
    started->id = info.dwProcessId;
    if (!ready) {
        *error = "cannot create its start event (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    HANDLE waits[] = {ready, info.hProcess};
    DWORD woken = WaitForMultipleObjects(2, waits, FALSE, kStartTimeoutMs);
    CloseHandle(ready);
    if (woken == WAIT_OBJECT_0)
        return true;
    if (woken == WAIT_OBJECT_0 + 1) {
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        *error = "it ended with code " + std::to_string(code) + " before it had started";
    } else {
        *error = "it did not report its start within " + std::to_string(kStartTimeoutMs) +
                 " ms; is the stand-in installed there?";
    }
    return false;
}

std::vector<EndedProcess> terminate_stand_ins(const WorldPlan& plan, const std::wstring& drive,
                                              DWORD spare) {
    std::vector<EndedProcess> ended;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return ended;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == spare || entry.th32ProcessID == GetCurrentProcessId())
            continue;
        // The snapshot gives only a file name, which is enough to pass over unrelated processes
        // without opening them.
        bool candidate = false;
        for (const PlanProgram& program : plan.programs)
            candidate |=
                same_path(file_name_of(widen(program.path)), file_name_of(entry.szExeFile));
        if (!candidate)
            continue;
        HANDLE process =
            OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE,
                        entry.th32ProcessID);
        if (!process)
            continue;
        std::wstring image = image_path_of(process);
        // The full path decides: drive "D:" and plan path "\SDMMC\A.exe" match only the image
        // "D:\SDMMC\A.exe", in either case of letters.
        bool ours = false;
        for (const PlanProgram& program : plan.programs)
            ours |= same_path(image, drive + widen(program.path));
        if (ours && TerminateProcess(process, 1)) {
            // TerminateProcess returns before the process is gone, so this gives it up to two
            // seconds. It is listed as ended even if that time runs out.
            WaitForSingleObject(process, 2000);
            ended.push_back({file_name_of(image), entry.th32ProcessID});
        }
        CloseHandle(process);
    }
    CloseHandle(snapshot);
    return ended;
}

} // namespace world
