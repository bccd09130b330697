/*
 * Keeps the one device that platform calls run against, together with the last-error value those
 * calls share. bind_device must run before any other call here except platform_running and the two
 * last-error functions, because reaching for an unbound device aborts the program. current_process
 * aborts in the same way when the system's process is absent, so callers can use both references
 * without a check.
 */
#include "PlatformContext.h"
#include "TracedCall.h"
#include "WindowProcedures.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace detail {

device::Device* g_device = nullptr;

void no_device_bound() {
    std::fputs("platform: a platform call was made with no device bound\n", stderr);
    std::abort();
}

} // namespace detail

namespace {
DWORD g_last_error = 0;
} // namespace

using detail::g_device;

bool platform_running() {
    return g_device != nullptr;
}

trace::Trace& program_trace() {
    return current_device().trace();
}

trace::TimeMs program_time() {
    return current_device().now();
}

void bind_device(device::Device* device) {
    g_device = device;
    // The call context points into the device's trace and clock, so it has to change together with
    // the device. Binding null leaves an empty context instead of dangling pointers.
    g_call_context =
        device ? CallContext{&device->trace(), device->clock().time_source()} : CallContext{};
    g_last_error = 0;
    forget_stand_ins();
}

device::Process& current_process() {
    device::Process* process = current_device().system_process();
    if (!process) {
        std::fputs("platform: the system's process has not been started\n", stderr);
        std::abort();
    }
    return *process;
}

DWORD last_error() {
    return g_last_error;
}
void set_last_error(DWORD error) {
    g_last_error = error;
}

} // namespace platform
