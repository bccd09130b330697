// Snapshots of the processes, handed out in the target's 564-byte record.
#include "backend/Toolhelp.h"
#include "Face.h"

#include <tlhelp32.h>
#include <winbase.h>

#include <algorithm>

using namespace platform;

namespace {

// Overwrites the whole record, so nothing the caller left in it survives except dwSize. The size
// is saved first because the reset to zeros would wipe it, and the caller's next Process32Next
// with the same record would then fail the size check in walk.
void fill_entry(const backend::ProcessEntry& process, PROCESSENTRY32& entry) {
    DWORD size = entry.dwSize;
    entry = PROCESSENTRY32{};
    entry.dwSize = size;
    entry.cntUsage = 1;
    entry.th32ProcessID = process.process_id;
    entry.cntThreads = process.threads;
    entry.th32ParentProcessID = process.parent_process_id;
    entry.pcPriClassBase = 3;
    // One place is kept for the terminator. MAX_PATH is 260, so a name of 300 characters is cut to
    // 259 and the zero goes to index 259; a name of 7 is copied whole and ended at index 7.
    std::size_t length = std::min<std::size_t>(process.exe_name.size(), MAX_PATH - 1);
    std::copy_n(process.exe_name.begin(), length, entry.szExeFile);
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
    // Runs while the arguments are being recorded, before walk has checked the pointer, so null
    // must be handled here. Only dwSize is read, as the caller need not have set the other fields
    // yet.
    if (!entry)
        return pointer_value(nullptr);
    return Value::structure("PROCESSENTRY32", {{"dwSize", number_value(entry->dwSize)}});
}

// Shared body of Process32First and Process32Next, which differ only in `first`. The handle is
// judged before the entry, so a bad handle with a null entry gives ERROR_INVALID_HANDLE. The
// caller's record is written only once a process has been found; on the failure paths walk leaves
// it as it was.
BOOL walk(CallRecord& call, HANDLE hSnapshot, LPPROCESSENTRY32 lppe, bool first) {
    if (!backend::is_snapshot(hSnapshot))
        return fail(call, ERROR_INVALID_HANDLE);
    // A size larger than the record is accepted and kept; a smaller one is refused, because
    // fill_entry writes the full structure.
    if (!lppe || lppe->dwSize < sizeof(PROCESSENTRY32))
        return fail(call, ERROR_INVALID_PARAMETER);
    // Comes after the argument checks, so bad arguments still get their own errors, and applies to
    // Process32First alone.
    if (first && first_process_entry_fails())
        return fail(call, ERROR_NO_MORE_FILES);
    backend::ProcessEntry process;
    if (!backend::snapshot_entry(hSnapshot, first, process))
        return failed(call);
    fill_entry(process, *lppe);
    call.gives("lppe", entry_value(*lppe));
    return call.returns(TRUE, bool_value(TRUE));
}

} // namespace

HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID) {
    TracedCall call{
        "CreateToolhelp32Snapshot",
        {{"dwFlags", number_value(dwFlags)}, {"th32ProcessID", number_value(th32ProcessID)}}};
    // Decided before the back end is asked, so no snapshot is left open without a handle for the
    // caller to close.
    if (snapshot_fails())
        return call.fails(INVALID_HANDLE_VALUE, handle_value(INVALID_HANDLE_VALUE),
                          ERROR_NOT_ENOUGH_MEMORY);
    DWORD processes = 0;
    HANDLE handle = backend::create_snapshot(dwFlags, th32ProcessID, &processes);
    if (handle == INVALID_HANDLE_VALUE)
        return failed(call, INVALID_HANDLE_VALUE, handle_value(INVALID_HANDLE_VALUE));
    // The count is no parameter of the call; it goes into the trace only, and the caller learns it
    // by walking the snapshot.
    call.gives("processes", number_value(processes));
    return call.returns(handle, handle_value(handle));
}

BOOL Process32First(HANDLE hSnapshot, LPPROCESSENTRY32 lppe) {
    TracedCall call{"Process32First",
                    {{"hSnapshot", handle_value(hSnapshot)}, {"lppe", given_entry(lppe)}}};
    return walk(call, hSnapshot, lppe, true);
}

BOOL Process32Next(HANDLE hSnapshot, LPPROCESSENTRY32 lppe) {
    TracedCall call{"Process32Next",
                    {{"hSnapshot", handle_value(hSnapshot)}, {"lppe", given_entry(lppe)}}};
    return walk(call, hSnapshot, lppe, false);
}
