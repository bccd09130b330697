// Snapshots of the desktop's processes.
#include "backend/Toolhelp.h"
#include "Win32Context.h"

#include "native/Kernel.h"

#include <algorithm>

namespace platform::backend {

HANDLE create_snapshot(DWORD flags, DWORD process_id, DWORD* processes) {
    HANDLE handle = win32native::create_snapshot(flags, process_id, processes);
    remember_handle(handle, trace::HandleKind::Snapshot);
    return handle;
}

// Windows checks the handle itself as it walks.
bool is_snapshot(HANDLE) {
    return true;
}

// The walk starts with first set and goes on with it clear. False ends it and leaves entry
// unchanged.
bool snapshot_entry(HANDLE snapshot, bool first, ProcessEntry& entry) {
    win32native::ProcessRecord record{};
    bool found = first ? win32native::first_process(snapshot, &record)
                       : win32native::next_process(snapshot, &record);
    if (!found)
        return false;
    const char16_t* name = record.exe_file;
    // The search for the terminator stops after MAX_PATH - 1 characters, so a name without one is
    // cut at 259 instead of being read past that point.
    entry = {record.process_id, record.parent_process_id, record.threads,
             std::u16string(name, std::find(name, name + MAX_PATH - 1, u'\0'))};
    return true;
}

} // namespace platform::backend
