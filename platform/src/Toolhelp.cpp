/*
 * Lists processes from a snapshot taken when the handle is opened. CreateToolhelp32Snapshot stores
 * the records in an object in the device's handle table, and Process32First and Process32Next both
 * go through one walk over it. The position is kept in that object, so users of the same handle
 * share it, and a later change in the running processes does not alter the list being walked.
 */
#include "DeviceValues.h"

#include "device/Text.h"

#include <tlhelp32.h>
#include <winbase.h>

#include <algorithm>

using namespace platform;

namespace {

void fill_entry(const device::ProcessRecord& record, PROCESSENTRY32& entry) {
    // The entry is reset as a whole, so the caller's size is saved and put back. Without it,
    // dwSize would be 0 and the next Process32Next with the same entry would fail the size check.
    DWORD size = entry.dwSize;
    entry = PROCESSENTRY32{};
    entry.dwSize = size;
    entry.cntUsage = 1;
    entry.th32ProcessID = record.id;
    entry.cntThreads = record.thread_count;
    entry.th32ParentProcessID = record.parent_id;
    entry.pcPriClassBase = 3;
    // The name is cut to leave room for the terminator: with a MAX_PATH of 260, a 300-character
    // name keeps 259 and the null goes at index 259.
    std::size_t length = std::min<std::size_t>(record.exe_name.size(), MAX_PATH - 1);
    std::copy_n(record.exe_name.begin(), length, entry.szExeFile);
    entry.szExeFile[length] = 0;
}

// The fields of the entry the caller relies on.
Value entry_value(const PROCESSENTRY32& entry) {
    return Value::structure("PROCESSENTRY32",
                            {{"dwSize", number_value(entry.dwSize)},
                             {"szExeFile", string_value(entry.szExeFile)},
                             {"th32ProcessID", number_value(entry.th32ProcessID)}});
}

// What the caller hands in: the size it announces, if it hands in anything.
Value given_entry(const PROCESSENTRY32* entry) {
    if (!entry)
        return pointer_value(nullptr);
    return Value::structure("PROCESSENTRY32", {{"dwSize", number_value(entry->dwSize)}});
}

BOOL walk(TracedCall& call, HANDLE hSnapshot, LPPROCESSENTRY32 lppe, bool first) {
    auto* snapshot = current_device().handles().get_as<device::Snapshot>(
        to_device_handle(hSnapshot), device::ObjectType::Snapshot);
    if (!snapshot)
        return fail(call, ERROR_INVALID_HANDLE);
    if (!lppe || lppe->dwSize < sizeof(PROCESSENTRY32))
        return fail(call, ERROR_INVALID_PARAMETER);
    if (first)
        snapshot->cursor = 0;
    // The cursor moves only when an entry is delivered, so a walk past the end keeps failing the
    // same way. With two processes, the third call gives ERROR_NO_MORE_FILES, and Process32First
    // starts over.
    bool failed = first && current_device().faults().first_entry_fails;
    if (failed || snapshot->cursor >= snapshot->processes().size())
        return fail(call, ERROR_NO_MORE_FILES);
    fill_entry(snapshot->processes()[snapshot->cursor++], *lppe);
    call.gives("lppe", entry_value(*lppe));
    return call.returns(TRUE, bool_value(TRUE));
}

} // namespace

HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID) {
    TracedCall call("CreateToolhelp32Snapshot", {{"dwFlags", number_value(dwFlags)},
                                                 {"th32ProcessID", number_value(th32ProcessID)}});
    device::Device& device = current_device();
    if (device.faults().snapshot_fails)
        return call.fails(INVALID_HANDLE_VALUE, handle_value(INVALID_HANDLE_VALUE),
                          ERROR_NOT_ENOUGH_MEMORY);
    // Without TH32CS_SNAPPROCESS the handle is still valid but its list is empty, so the first
    // walk ends with ERROR_NO_MORE_FILES.
    std::vector<device::ProcessRecord> processes;
    if (dwFlags & TH32CS_SNAPPROCESS)
        processes = device.running_processes();
    HANDLE handle = to_handle(device.handles().open(std::make_shared<device::Snapshot>(processes)));
    call.gives("processes", number_value(static_cast<DWORD>(processes.size())));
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
