/*
 * Runs the system once as a process on an emulated device. The device is bound before the process
 * starts, and then WinMain runs on this same call stack until it returns or the device throws
 * TimeLimitReached. Either way the device is unbound before the outcome is returned.
 */
#include "SystemHost.h"

#include "../device/PlatformContext.h"
#include "device/Text.h"

#include <winbase.h>

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);

namespace platform {

SystemRun run_system(device::Device& device, std::span<const std::uint8_t> resources,
                     std::u16string image_path) {
    bind_device(&device);
    device::Process& process = device.start_system_process(std::move(image_path), resources);
    device.note("process_started",
                {{"exe", trace::Value::string(device::to_utf8(process.exe_name()))},
                 {"pid", trace::Value::number(process.id())}});
    // An array and not a literal, because WinMain takes a pointer to writable text.
    WCHAR command_line[] = u"";
    try {
        int exit_code = WinMain(native_from<HINSTANCE>(device.system_module()->handle()), nullptr,
                                command_line, 5);
        device.end_process(process, static_cast<std::uint32_t>(exit_code), "exited");
        bind_device(nullptr);
        return {RunOutcome::Exited, exit_code};
    } catch (const device::TimeLimitReached&) {
        // Reaching the limit is an expected outcome and not an error. The process is not marked as
        // ended here, and the exit code of 0 carries no meaning.
        device.note("time_limit_reached", {{"limit_ms", trace::Value::number(device.now())}});
        bind_device(nullptr);
        return {RunOutcome::TimeLimit, 0};
    }
}

} // namespace platform
