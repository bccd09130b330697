#include "TracedCall.h"

#include "device/Text.h"

#include <tlhelp32.h>
#include <winbase.h>

#include <algorithm>

using namespace platform;

namespace {

void fill_entry(const device::ProcessRecord& record, PROCESSENTRY32& entry) {
    DWORD size = entry.dwSize;
    entry = PROCESSENTRY32{};
    entry.dwSize = size;
    entry.cntUsage = 1;
    entry.th32ProcessID = record.id;
    entry.cntThreads = record.thread_count;
    entry.th32ParentProcessID = record.parent_id;
    entry.pcPriClassBase = 3;
    std::size_t length = std::min<std::size_t>(record.exe_name.size(), MAX_PATH - 1);
    std::copy_n(record.exe_name.begin(), length, entry.szExeFile);
    entry.szExeFile[length] = 0;
}

std::string show_entry(const PROCESSENTRY32& entry) {
    return "TRUE (" + show_string(entry.szExeFile) + ", pid " +
           std::to_string(entry.th32ProcessID) + ")";
}

BOOL walk(TracedCall& call, HANDLE hSnapshot, LPPROCESSENTRY32 lppe, bool first) {
    auto* snapshot = current_device().handles().get_as<device::Snapshot>(
        to_device_handle(hSnapshot), device::ObjectType::Snapshot);
    if (!snapshot) {
        set_last_error(ERROR_INVALID_HANDLE);
        return call.returns(FALSE, with_error("FALSE"));
    }
    if (!lppe || lppe->dwSize < sizeof(PROCESSENTRY32)) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return call.returns(FALSE, with_error("FALSE"));
    }
    if (first)
        snapshot->cursor = 0;
    bool failed = first && current_device().faults().first_entry_fails;
    if (failed || snapshot->cursor >= snapshot->processes().size()) {
        set_last_error(ERROR_NO_MORE_FILES);
        return call.returns(FALSE, with_error("FALSE"));
    }
    fill_entry(snapshot->processes()[snapshot->cursor++], *lppe);
    return call.returns(TRUE, show_entry(*lppe));
}

} // namespace

HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID) {
    TracedCall call("CreateToolhelp32Snapshot", {show_dword(dwFlags), show_dword(th32ProcessID)});
    device::Device& device = current_device();
    if (device.faults().snapshot_fails) {
        set_last_error(ERROR_NOT_ENOUGH_MEMORY);
        return call.returns(INVALID_HANDLE_VALUE, with_error("INVALID_HANDLE_VALUE"));
    }
    std::vector<device::ProcessRecord> processes;
    if (dwFlags & TH32CS_SNAPPROCESS)
        processes = device.running_processes();
    HANDLE handle = to_handle(device.handles().open(std::make_shared<device::Snapshot>(processes)));
    return call.returns(handle, show_handle(handle) + " (" + std::to_string(processes.size()) +
                                    " processes)");
}

BOOL Process32First(HANDLE hSnapshot, LPPROCESSENTRY32 lppe) {
    TracedCall call("Process32First", {show_handle(hSnapshot), show_pointer(lppe)});
    return walk(call, hSnapshot, lppe, true);
}

BOOL Process32Next(HANDLE hSnapshot, LPPROCESSENTRY32 lppe) {
    TracedCall call("Process32Next", {show_handle(hSnapshot), show_pointer(lppe)});
    return walk(call, hSnapshot, lppe, false);
}
