// What makes two entries of different traces the same entry: handles and process ids are
// names chosen by each system, so each trace's are renamed by the order in which they
// first appear (window#1, event#1, pid#1, ...), and an entry's key is its kind, depth,
// name, arguments, result, out values, error and whether it returned, but not its times.
#pragma once

#include "Trace.h"

#include <set>
#include <string>

namespace differential {

// Renames every handle of the trace to its kind and number, and every process or thread
// id (the fields th32ProcessID, th32ParentProcessID, dwProcessId, dwThreadId, IDProcess
// and pid) to pid#N; 0 stays 0 (no process), a NULL handle becomes "NULL kind".
// Handles of the `unnumbered` kinds are all "kind#".
void rename_identifiers(Trace& trace, const std::set<std::string>& unnumbered = {});

// The entry's key for the comparison: equal for entries that agree.
std::string canonical_key(const Entry& entry);

// What pairs two entries that disagree in their details: kind, depth and name.
std::string shape_key(const Entry& entry);

} // namespace differential
