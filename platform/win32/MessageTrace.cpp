/*
 * Puts a trace entry around the handling of each watched message: it opens before the handler runs
 * and closes with the handler's result.
 */
#include "MessageTrace.h"

#include "Win32Context.h"

#include "native/WindowWatch.h"

#include "trace/MessageNames.h"

#include <cstdio>

namespace platform {

namespace {

std::intptr_t record_message(void* window, std::uint32_t message, std::uintptr_t wparam,
                             std::intptr_t lparam, win32native::HandleMessage handle,
                             void* context) {
    trace::Trace& trace = program_trace();
    // This reference is held while the handler runs, which may open further entries, so the trace
    // must not move an open entry.
    trace::TraceEntry& entry =
        trace.open_message(program_time(), {message, value_of(window), wparam, lparam});
    std::intptr_t result = handle(context);
    entry.result = Value::integer(result);
    trace.finish(entry, program_time());
    return result;
}

} // namespace

void trace_messages() {
    if (!win32native::watch_windows(record_message))
        std::fputs("Trelvane: cannot watch the program's windows; messages are not traced\n",
                   stderr);
}

} // namespace platform
