// What each back end does for the Toolhelp calls.
#pragma once

#include <windef.h>

#include <string>

namespace platform::backend {

// One process of a snapshot: its id, its parent, its threads and its executable's name.
struct ProcessEntry {
    DWORD process_id = 0;
    DWORD parent_process_id = 0;
    DWORD threads = 0;
    std::u16string exe_name;
};

// A snapshot of the processes running, and how many it lists; INVALID_HANDLE_VALUE with the
// last error set when it fails.
HANDLE create_snapshot(DWORD flags, DWORD process_id, DWORD* processes);
// Whether the handle names a snapshot, checked before the entry the caller hands in.
bool is_snapshot(HANDLE snapshot);
// The snapshot's first or next process; false with the last error set when there is none.
bool snapshot_entry(HANDLE snapshot, bool first, ProcessEntry& entry);

} // namespace platform::backend
