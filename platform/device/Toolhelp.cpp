// Snapshots of the device's processes.
#include "backend/Toolhelp.h"
#include "DeviceValues.h"

#include <tlhelp32.h>
#include <winbase.h>

namespace platform::backend {

namespace {

device::Snapshot* snapshot_of(HANDLE handle) {
    return current_device().handles().get_as<device::Snapshot>(to_device_handle(handle),
                                                               device::ObjectType::Snapshot);
}

} // namespace

// Without TH32CS_SNAPPROCESS the caller still gets a valid snapshot, but an empty one with a count
// of 0.
HANDLE create_snapshot(DWORD flags, DWORD, DWORD* processes) {
    device::Device& device = current_device();
    std::vector<device::ProcessRecord> running;
    if (flags & TH32CS_SNAPPROCESS)
        running = device.running_processes();
    *processes = static_cast<DWORD>(running.size());
    return to_handle(device.handles().open(std::make_shared<device::Snapshot>(running)));
}

bool is_snapshot(HANDLE snapshot) {
    return snapshot_of(snapshot) != nullptr;
}

bool snapshot_entry(HANDLE handle, bool first, ProcessEntry& entry) {
    // The result is used without a null test, so the handle must already be known to be a
    // snapshot, which is what is_snapshot answers.
    device::Snapshot* snapshot = snapshot_of(handle);
    if (first)
        snapshot->cursor = 0;
    // The cursor stays at the end once it gets there, so further calls keep failing until one with
    // first set rewinds it. With 2 records, the third call in a row reports ERROR_NO_MORE_FILES.
    if (snapshot->cursor >= snapshot->processes().size()) {
        set_last_error(ERROR_NO_MORE_FILES);
        return false;
    }
    const device::ProcessRecord& record = snapshot->processes()[snapshot->cursor++];
    entry = {record.id, record.parent_id, record.thread_count, record.exe_name};
    return true;
}

} // namespace platform::backend
