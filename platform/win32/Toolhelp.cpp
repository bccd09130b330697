// Snapshots of the desktop's processes, handed out in the target's 564-byte record.
#include "Win32Context.h"

#include "native/Kernel.h"

#include <tlhelp32.h>
#include <winbase.h>

#include <algorithm>

using namespace platform;

namespace {

void fill_entry(const win32native::ProcessRecord& record, PROCESSENTRY32& entry) {
    DWORD size = entry.dwSize;
    entry = PROCESSENTRY32{};
    entry.dwSize = size;
    entry.cntUsage = 1;
    entry.th32ProcessID = record.process_id;
    entry.cntThreads = record.threads;
    entry.th32ParentProcessID = record.parent_process_id;
    entry.pcPriClassBase = 3;
    const char16_t* name = record.exe_file;
    std::size_t length = std::find(name, name + MAX_PATH - 1, u'\0') - name;
    std::copy_n(name, length, entry.szExeFile);
    entry.szExeFile[length] = 0;
}

Value entry_value(const PROCESSENTRY32& entry) {
    return Value::structure("PROCESSENTRY32",
                            {{"dwSize", number_value(entry.dwSize)},
                             {"szExeFile", string_value(entry.szExeFile)},
                             {"th32ProcessID", number_value(entry.th32ProcessID)}});
}

Value given_entry(const PROCESSENTRY32* entry) {
    if (!entry)
        return pointer_value(nullptr);
    return Value::structure("PROCESSENTRY32", {{"dwSize", number_value(entry->dwSize)}});
}

BOOL walk(TracedCall& call, HANDLE hSnapshot, LPPROCESSENTRY32 lppe, bool first) {
    if (!lppe || lppe->dwSize < sizeof(PROCESSENTRY32))
        return fail(call, ERROR_INVALID_PARAMETER);
    win32native::ProcessRecord record{};
    bool found = first ? win32native::first_process(hSnapshot, &record)
                       : win32native::next_process(hSnapshot, &record);
    if (!found)
        return failed(call);
    fill_entry(record, *lppe);
    call.gives("lppe", entry_value(*lppe));
    return call.returns(TRUE, bool_value(TRUE));
}

} // namespace

HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID) {
    TracedCall call("CreateToolhelp32Snapshot", {{"dwFlags", number_value(dwFlags)},
                                                 {"th32ProcessID", number_value(th32ProcessID)}});
    std::uint32_t processes = 0;
    HANDLE handle = win32native::create_snapshot(dwFlags, th32ProcessID, &processes);
    if (handle == INVALID_HANDLE_VALUE)
        return failed(call, INVALID_HANDLE_VALUE, handle_value(INVALID_HANDLE_VALUE));
    remember_handle(handle, trace::HandleKind::Snapshot);
    call.gives("processes", number_value(processes));
    return call.returns(handle, handle_value(handle));
}

BOOL Process32First(HANDLE hSnapshot, LPPROCESSENTRY32 lppe) {
    TracedCall call("Process32First",
                    {{"hSnapshot", handle_value(hSnapshot)}, {"lppe", given_entry(lppe)}});
    return walk(call, hSnapshot, lppe, true);
}

BOOL Process32Next(HANDLE hSnapshot, LPPROCESSENTRY32 lppe) {
    TracedCall call("Process32Next",
                    {{"hSnapshot", handle_value(hSnapshot)}, {"lppe", given_entry(lppe)}});
    return walk(call, hSnapshot, lppe, false);
}
