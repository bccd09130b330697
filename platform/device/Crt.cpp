// What the system prints goes to its process's output on the device.
#include "DeviceValues.h"
#include "backend/Output.h"

namespace platform::backend {

void print(std::string_view text) {
    device::Device& device = current_device();
    device::Process& process = current_process();
    process.write_output(text);
    for (std::string& line : process.take_new_output_lines())
        device.trace().record(trace::TraceKind::Output, device.now(), "stdout",
                              {{"line", trace::Value::string(std::move(line))}});
}

} // namespace platform::backend
